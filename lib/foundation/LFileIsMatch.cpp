// Wildcard matching: a single pass that remembers the last '*' and retries from there, so the
// cost stays at pattern length x text length whatever the number of stars.
#include "foundation/LFile.h"

bool LFile::IsMatch(const char* pattern, const char* text)
{
    if (!pattern) pattern = "";
    if (!text) text = "";
    const char* star = nullptr;    // position after the last '*' seen
    const char* resume = nullptr;  // text position that star's run reaches so far
    while (*text) {
        if (*pattern == '*') {
            star = ++pattern;
            resume = text;
        } else if (*pattern && (*pattern == '?' || *pattern == *text)) {
            pattern++;
            text++;
        } else if (star) {
            pattern = star;
            text = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        pattern++;
    return *pattern == 0;
}
