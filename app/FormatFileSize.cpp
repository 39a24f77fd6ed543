/*
 * Turns a byte count into a grouped decimal text with its unit, in integer arithmetic throughout.
 */
#include "FormatFileSize.h"

#include <stdio.h>
#include <string.h>

char* FormatFileSize(char* out, unsigned long long bytes, int unit)
{
    unsigned long long divisor = 1024;
    const char* name = "KB";
    if (unit == LFILESIZE_B) {
        divisor = 1;
        name = "B";
    } else if (unit == LFILESIZE_MB) {
        divisor = 1048576;
        name = "MB";
    }
    // Rounded up without overflow at the top of the range.
    unsigned long long value = bytes / divisor + (bytes % divisor ? 1 : 0);

    // Groups of 1000^6 down to the units.
    unsigned groups[7];
    // The lowest three digits land in groups[6]: the value 1024 gives groups[5] = 1 and groups[6]
    // = 24.
    for (int i = 6; i >= 0; i--) {
        groups[i] = (unsigned)(value % 1000);
        value /= 1000;
    }
    char* p = out;
    bool started = false;
    for (int i = 0; i < 7; i++) {
        // Leading zero groups are skipped, but never the last, so 0 bytes still gives "0 KB".
        if (!started && groups[i] == 0 && i < 6)
            continue;
        p += sprintf(p, started ? "%03u" : "%u", groups[i]);
        if (i < 6)
            *p++ = ',';
        started = true;
    }
    sprintf(p, " %s", name);
    return out;
}
