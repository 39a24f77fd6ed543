/*
 * Lower-cases bytes in place, reads hexadecimal numbers and seeds rand(). The three functions work
 * independently, and only the seeding leaves a lasting mark, the global flag.
 */
#include "foundation/LStringHelpers.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <sys/time.h>
#include <unistd.h>

bool gbLRandomizeCalled = false;

char* strlwr(char* text)
{
    // tolower is defined only for unsigned char values and EOF, so a negative char has to be cast
    // first.
    if (text)
        for (char* p = text; *p; ++p)
            *p = (char)tolower((unsigned char)*p);
    return text;
}

int atoh(const char* text)
{
    uint32_t value = 0;
    if (!text)
        return 0;
    for (;; ++text) {
        const char c = *text;
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = (uint32_t)(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = (uint32_t)(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = (uint32_t)(c - 'A' + 10);
        else
            break;
        // "1F" gives 1, then 1 * 16 + 15 = 31; a ninth digit pushes the first one out.
        value = value * 16 + digit;  // wraps, in unsigned arithmetic
    }
    return (int)value;
}

void randomize()
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    const uint32_t seconds = (uint32_t)time(nullptr);
    const uint32_t milliseconds = (uint32_t)now.tv_sec * 1000u + (uint32_t)(now.tv_usec / 1000);
    srand((unsigned)((uint32_t)getpid() ^ seconds ^ milliseconds));
    gbLRandomizeCalled = true;
}
