/*
 * Keeps one install identifier per user: the getter returns the stored value, and only when that
 * is empty has one generated and rereads the settings, so the caller sees what was really stored.
 */
#include "services/LInstallIID.h"

#include "services/LServicesSources.h"

#include "foundation/LBase64.h"
#include "foundation/LLog.h"
#include "foundation/LSettings.h"

#include <cstring>

void LInstallIIDFormat(const uint8_t bytes[8], char* out)
{
    char text[260];
    LBase64Encode(bytes, 8, text, LBASE64_NO_PADDING | LBASE64_NO_LINE_BREAKS);
    size_t i = 0;
    // Eight bytes are 64 bits, which Base64 writes as 11 characters without padding: out[0] to
    // out[10] are filled and the terminator goes into out[11].
    for (; text[i] && i < 11; ++i)
        out[i] = (text[i] == '+' || text[i] == '/') ? '0' : text[i];
    out[i] = 0;
}

bool LInstallIIDSet()
{
    uint8_t bytes[8];
    if (!LServicesRandomBytes(bytes, sizeof bytes)) {
        LOGERROR("Install identifier: the system's random source gave nothing");
        return false;
    }
    char iid[12];
    LInstallIIDFormat(bytes, iid);
    return LUserSettingSetString("Software", "IID", iid);
}

void LInstallIIDGet(char* out)
{
    LUserSettingGetString("Software", "IID", "", out);
    if (out[0])
        return;
    if (LInstallIIDSet())
        LUserSettingGetString("Software", "IID", "", out);
}
