#include "services/LInstaller.h"

#include "services/LServicesStubCalls.h"

bool bInstallerShouldRun = false;
char LInstaller::szBundlePath[260] = {0};

bool Install()
{
    LServicesStubRecord("Install");
    return true;
}

void LInstaller::AddToDock(const char*) { LServicesStubRecord("LInstaller::AddToDock"); }
