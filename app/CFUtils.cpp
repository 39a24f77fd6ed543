/*
 * Orders size texts without parsing them and cuts a path to its parent folder, keeping no state
 * between calls.
 */
#include "CFUtils.h"

#include <string.h>

#include "foundation/LFile.h"
#include "foundation/LUnicode.h"

int CFUtils::CompareFileSizes(const char* a, const char* b, bool ascending)
{
    if (!b[0])
        return a[0] ? 1 : 0;
    if (!a[0])
        return -1;
    size_t la = strlen(a), lb = strlen(b);
    // Length stands in for magnitude: "999 KB" (6 characters) sorts before "1,024 KB" (8), which a
    // plain byte comparison would reverse.
    int result = la < lb ? -1 : la > lb ? 1
                                        : strcmp(a, b);
    if (result > 0)
        result = 1;
    else if (result < 0)
        result = -1;
    return ascending ? result : -result;
}

char* CFUtils::GetUpPath(const char* path, char* out, const char* fallback)
{
    char folder[260];
    LFile::_GetFolderFromPath(folder, path);
    size_t n = strlen(path);
    if (n > 0 && (path[n - 1] == '/' || path[n - 1] == '\\'))
        LFile::_GetFolderFromPath(folder, folder);
    utf8strlcpy(out, folder[0] ? folder : (fallback ? fallback : ""), 260);
    return out;
}
