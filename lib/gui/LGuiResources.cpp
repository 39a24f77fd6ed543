/*
 * Builds picture file paths under a root, which is the override when one is set and otherwise
 * comes from the installed application's folder.
 */
#include "gui/LGuiResources.h"

#include <stdio.h>
#include <string.h>

#include "foundation/LFile.h"
#include "services/LApplicationResources.h"

namespace {
char gRootOverride[260];
}

void LGuiSetResourcesRoot(const char* folder)
{
    // Clearing first means null, or a folder of 260 or more characters, leaves no override.
    gRootOverride[0] = 0;
    if (folder && strlen(folder) < sizeof gRootOverride) memcpy(gRootOverride, folder, strlen(folder) + 1);
}

bool LGuiGetResourcesRoot(char* out)
{
    out[0] = 0;
    if (gRootOverride[0]) {
        memcpy(out, gRootOverride, strlen(gRootOverride) + 1);
        return true;
    }
    char folder[260];
    LGetInstalledApplicationResourcesFolder(folder, sizeof folder);
    if (!folder[0]) return false;
    return LFile::_MakeFilePath(out, folder, "resources", "") >= 0;
}

bool LGuiMakeResourcePath(char* out, const char* kind, const char* name)
{
    char root[260];
    out[0] = 0;
    if (!LGuiGetResourcesRoot(root)) return false;
    int n = snprintf(out, 260, "%s/%s/%s.%s", root, kind, name, kind);
    // snprintf returns the full length it needed, so 260 or more means a cut path.
    if (n < 0 || n >= 260) {
        out[0] = 0;
        return false;
    }
    return true;
}
