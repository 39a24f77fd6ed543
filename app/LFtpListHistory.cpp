#include "LFtpListHistory.h"

#include <string.h>

#include "foundation/LUnicode.h"

void LFtpListHistory::Clear()
{
    for (int i = 0; i < kSize; i++)
        entries[i][0] = 0;
    position = 0;
}

void LFtpListHistory::Add(const char* folder)
{
    if (position > 0) {
        // Entries position ... 9 move to 0 ... 9 - position; the places they leave are emptied, so
        // Back never reaches a folder out of its order.
        memmove(entries[0], entries[position], (size_t)(kSize - position) * sizeof(entries[0]));
        for (int i = kSize - position; i < kSize; i++)
            entries[i][0] = 0;
    }
    memmove(entries[1], entries[0], (size_t)(kSize - 1) * sizeof(entries[0]));
    utf8strlcpy(entries[0], folder ? folder : "", sizeof(entries[0]));
    position = 0;
}

const char* LFtpListHistory::Back()
{
    if (!CanGoBack())
        return nullptr;
    position++;
    return entries[position];
}

const char* LFtpListHistory::Forward()
{
    if (!CanGoForward())
        return nullptr;
    position--;
    return entries[position];
}
