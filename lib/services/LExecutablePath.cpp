/*
 * Reads the running executable's path from its /proc link.
 */
#include "services/LExecutablePath.h"

#include <unistd.h>

bool LGetExecutablePath(char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    ssize_t n = readlink("/proc/self/exe", out, size);
    // readlink adds no terminator and cuts silently, so a result that fills the buffer counts as
    // too long.
    if (n <= 0 || (size_t)n >= size) {
        out[0] = 0;
        return false;
    }
    out[n] = 0;
    return true;
}
