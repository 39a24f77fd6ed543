// The running bundle's path from /proc/self/exe.
#include "LPlatformBundle.h"

#include <limits.h>
#include <string.h>
#include <unistd.h>

namespace {

// out is emptied first, so a text that does not fit leaves it empty and not cut short; size must
// hold length and the closing zero.
bool CopyOut(char* out, size_t size, const char* text, size_t length)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    if (length + 1 > size) return false;
    memcpy(out, text, length);
    out[length] = 0;
    return true;
}

bool EndsWith(const char* text, size_t length, const char* tail)
{
    size_t n = strlen(tail);
    return length >= n && memcmp(text + length - n, tail, n) == 0;
}

}  // namespace

bool LPlatformGetApplicationBundlePath(char* out, size_t size)
{
    char exe[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", exe, PATH_MAX);
    if (out && size) out[0] = 0;
    if (n <= 0) return false;
    exe[n] = 0;
    char* slash = strrchr(exe, '/');
    if (!slash) return false;
    size_t folder = (size_t)(slash - exe);
    if (folder == 0) return CopyOut(out, size, "/", 1);
    const char* tail = ".app/Contents/MacOS";
    // For /opt/X.app/Contents/MacOS/x the folder is /opt/X.app/Contents/MacOS; taking 15
    // characters off its length leaves /opt/X.app. Other folders stay as they are.
    if (EndsWith(exe, folder, tail)) folder -= strlen("/Contents/MacOS");
    return CopyOut(out, size, exe, folder);
}
