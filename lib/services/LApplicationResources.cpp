/*
 * Derives the resources folder from the bundle path's suffix and a folder test, leaving an empty
 * string on failure.
 */
#include "services/LApplicationResources.h"

#include <stdio.h>
#include <string.h>

#include "LPlatformBundle.h"
#include "foundation/LFile.h"

void LGetInstalledApplicationResourcesFolder(char* buffer, size_t size)
{
    if (!buffer || size == 0) return;
    buffer[0] = 0;
    char bundle[4096];
    if (!LPlatformGetApplicationBundlePath(bundle, sizeof bundle)) return;
    size_t n = strlen(bundle);
    bool app = n > 4 && strcmp(bundle + n - 4, ".app") == 0;
    // The longest suffix has 19 characters, so the 32 extra bytes keep snprintf from cutting the
    // path.
    char path[4096 + 32];
    if (app) {
        snprintf(path, sizeof path, "%s/Contents/Resources", bundle);
        if (!LFile::TestFolderExists(path)) snprintf(path, sizeof path, "%s/Resources", bundle);
    } else {
        snprintf(path, sizeof path, "%s", bundle);
    }
    // A length equal to size is refused too: the terminator needs a byte.
    if (strlen(path) >= size) return;
    memcpy(buffer, path, strlen(path) + 1);
}
