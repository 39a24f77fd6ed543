/*
 * Turns permission texts into three octal digits and back. The read test builds on the first
 * conversion, so a text that cannot be parsed and holds no 'r' counts as 0, 0, 0 and is refused.
 */
#include "RemoteFilePermissions.h"

#include <stdio.h>
#include <string.h>

void ConvertRemoteFileAttributesToValues(const char* text, int& owner, int& group, int& other)
{
    owner = group = other = 0;
    size_t n = text ? strlen(text) : 0;
    if (n >= 10) {
        int* digits[3] = {&owner, &group, &other};
        for (int d = 0; d < 3; d++) {
            // The type character is skipped, then each digit takes three letters: "-rwxr-x---"
            // gives 7, 5, 0. Another letter in a place, such as 's' for execute, adds nothing.
            const char* p = text + 1 + 3 * d;
            *digits[d] = (p[0] == 'r' ? 4 : 0) + (p[1] == 'w' ? 2 : 0) + (p[2] == 'x' ? 1 : 0);
        }
        return;
    }
    if (n < 4)
        return;
    for (size_t i = 0; i < n; i++)
        if (text[i] < '0' || text[i] > '9')
            return;
    owner = text[1] - '0';
    group = text[2] - '0';
    for (size_t i = 3; i < n; i++)
        other = other * 10 + (text[i] - '0');
}

void ConvertValuesToRemoteFileAttributes(char* out, int owner, int group, int other, char first, bool numeric)
{
    if (numeric) {
        sprintf(out, "0%d", owner * 100 + group * 10 + other);
        return;
    }
    out[0] = first;
    const int digits[3] = {owner, group, other};
    for (int d = 0; d < 3; d++) {
        out[1 + 3 * d] = (digits[d] & 4) ? 'r' : '-';
        out[2 + 3 * d] = (digits[d] & 2) ? 'w' : '-';
        out[3 + 3 * d] = (digits[d] & 1) ? 'x' : '-';
    }
    out[10] = 0;
}

bool LFtpPermissionsAllowRead(const char* text)
{
    if (!text || !text[0] || strchr(text, 'r') || strchr(text, 'R'))
        return true;
    int owner, group, other;
    ConvertRemoteFileAttributesToValues(text, owner, group, other);
    // Read is worth 4, so write and execute alone cannot exceed 3: "0311" gives 3 | 1 | 1 = 3 and
    // is refused.
    return (owner | group | other) > 3;
}
