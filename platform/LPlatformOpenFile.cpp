/*
 * Hands an absolute path to the desktop's opener: the PATH search fills a local buffer with the
 * tool's full path, which becomes the first argument of a detached process.
 */
#include "LPlatformOpenFile.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "LPlatformRunWaited.h"

bool LPlatformFindInPath(const char* name, char* out, unsigned long size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    const char* path = getenv("PATH");
    if (!name || !name[0] || strchr(name, '/') || !path) return false;
    for (const char* p = path; *p;) {
        const char* end = strchr(p, ':');
        size_t n = end ? (size_t)(end - p) : strlen(p);
        // Only absolute entries: an empty or relative one would name the current folder.
        if (n > 0 && p[0] == '/') {
            int w = snprintf(out, size, "%.*s/%s", (int)n, p, name);
            // snprintf returns the length it needed, so a cut-off path is skipped:
            // "/usr/bin/xdg-open" needs 17 characters and fails with size 17.
            if (w > 0 && (unsigned long)w < size && access(out, X_OK) == 0) return true;
        }
        p += n;
        if (*p == ':') p++;
    }
    // Wipes the last rejected candidate.
    out[0] = 0;
    return false;
}

bool LPlatformOpenWithDefaultApplication(const char* path)
{
    if (!path || path[0] != '/') return false;
    char tool[4096];
    if (!LPlatformFindInPath("xdg-open", tool, sizeof tool)) return false;
    const char* const argv[] = {tool, path, nullptr};
    return LPlatformSpawnDetached(argv, -1, -1);
}
