// The Internet settings session: no counterpart on this platform.
#include "foundation/LInternetConfig.h"

bool LInternetConfig::Open()
{
    Close();
    return false;
}

void LInternetConfig::Close()
{
    session = nullptr;
}
