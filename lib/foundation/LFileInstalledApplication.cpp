// Where an installed application bundle is: the user's Applications folder when a bundle there has
// an identifier, else the system's.
#include "foundation/LFile.h"

#include "LPlatformBundle.h"

bool LFile::GetInstalledApplicationExePath(char* out, const char* bundleName)
{
    if (!out) return false;
    char identifier[PathBufferSize];
    if (GetUserApplicationsFolder(out) && _MakeFilePath(out, out, bundleName, "") >= 0 && TestFileExists(out) &&
        LPlatformReadBundleIdentifier(out, identifier, sizeof identifier))
        return true;
    if (!GetApplicationsFolder(out) || _MakeFilePath(out, out, bundleName, "") < 0) return false;
    return TestFileExists(out);
}
