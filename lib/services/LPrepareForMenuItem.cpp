/*
 * Copies the caption byte by byte while dropping markers, then removes a character left incomplete
 * at the 259-byte limit and ends the text at its first tab.
 */
#include "services/LPrepareForMenuItem.h"

#include <string.h>

void LPrepareForMenuItem(char* out, const char* caption)
{
    size_t n = 0;
    if (caption != nullptr) {
        for (const char* p = caption; *p && n < 259; p++) {
            if (*p == '&') {
                if (p[1] != '&') continue;
                p++;
            }
            out[n++] = *p;
        }
    }
    // A cut inside a character drops its lead bytes.
    if (n == 259) {
        size_t start = n;
        while (start > 0 && ((unsigned char)out[start - 1] & 0xC0) == 0x80)
            start--;
        if (start > 0) {
            unsigned char lead = (unsigned char)out[start - 1];
            size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3
                                         : lead >= 0xC0   ? 2
                                                          : 1;
            // With a three-byte lead at index 257 and n at 259, just two of its bytes are present,
            // so n becomes 257.
            if (need > 1 && n - (start - 1) < need) n = start - 1;
        }
    }
    out[n] = 0;
    char* tab = strchr(out, '\t');
    if (tab != nullptr) *tab = 0;
}
