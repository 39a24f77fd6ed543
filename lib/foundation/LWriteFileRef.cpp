/*
 * Loops over write, moving text past the accepted bytes, until none remain or a call returns 0 or
 * an error other than EINTR.
 */
#include "foundation/LWriteFileRef.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

bool LWriteFileRef::WriteString(const char* text)
{
    size_t size = text ? strlen(text) : 0;
    if (size == 0) return true;
    if (fd < 0) return false;
    while (size > 0) {
        ssize_t n = write(fd, text, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text += n;
        size -= (size_t)n;
    }
    return true;
}
