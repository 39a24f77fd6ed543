/*
 * Trims a typed folder name and refuses it when a forbidden character remains.
 */
#include "NewFolderName.h"

#include <string.h>

const char kNewFolderNameInvalidTip[] =
    "Please enter a valid new folder name.  It must be at least one character, and may not contain any of the "
    "following.  \\, /, :, *, ?, <, >, or |";

bool NewFolderNameClean(const char* text, char* out)
{
    out[0] = 0;
    if (!text) return false;
    // Read as unsigned, the bytes of UTF-8 letters lie above '!'; as negative chars they would be
    // trimmed like blanks.
    const unsigned char* b = (const unsigned char*)text;
    while (*b && *b < '!')
        b++;
    size_t n = strlen((const char*)b);
    while (n > 0 && b[n - 1] < '!')
        n--;
    if (n == 0 || n > 259) return false;
    for (size_t i = 0; i < n; i++)
        if (strchr("\\/:*?<>|", b[i])) return false;
    memcpy(out, b, n);
    out[n] = 0;
    return true;
}
