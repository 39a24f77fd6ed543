/*
 * Copies and joins paths, checking the length before the caller's 260-byte buffer is written, and
 * finds the last name in a path.
 */
#include "LFtpTransferPaths.h"

#include <stdio.h>
#include <string.h>

bool LFtpCopyPath(char* out, const char* path)
{
    size_t n = strlen(path);
    if (n > 259) return false;
    memcpy(out, path, n + 1);
    return true;
}

bool LFtpJoinPath(char* out, const char* folder, const char* name)
{
    // Joining in a separate buffer leaves out untouched on failure; an empty folder gives "/name".
    char joined[600];
    size_t n = strlen(folder);
    int written = snprintf(joined, sizeof joined, n && folder[n - 1] == '/' ? "%s%s" : "%s/%s", folder, name);
    if (written < 0 || written > 259) return false;
    memcpy(out, joined, (size_t)written + 1);
    return true;
}

const char* LFtpBaseName(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}
