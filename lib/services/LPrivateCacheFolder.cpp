/*
 * Makes sure the caches folder exists, then lets mkdtemp create a uniquely named folder inside it.
 */
#include "services/LPrivateCacheFolder.h"

#include <stdio.h>
#include <stdlib.h>

#include "LPlatformUserFolders.h"
#include "foundation/LFile.h"

bool LMakePrivateCacheFolder(char* out, const char* pattern)
{
    char caches[LFile::PathBufferSize];
    if (!LPlatformGetUserDirectory(LPlatformDirectoryCaches, caches, sizeof caches) ||
        !LFile::_EnsureFolder(caches, 0700))
        return false;
    int n = snprintf(out, LFile::PathBufferSize, "%s/%s", caches, pattern);
    // mkdtemp replaces the X's in out itself; a path that did not fit is refused first.
    return n > 0 && n < (int)LFile::PathBufferSize && mkdtemp(out) != nullptr;
}
