/*
 * Sorts a received file name into one problem code and words each code for messages.
 */
#include "net/LFtpNameCheck.h"

#include <cstring>

LFtpNameProblem LFtpCheckName(const char* name, size_t length)
{
    // Content is tested before length, so a 300-byte name with a slash reports the slash. memchr
    // works by length because a NUL may stand inside the name.
    if (length > 0 && memchr(name, 0, length))
        return kLFTPNameNul;
    if (length > 0 && memchr(name, '/', length))
        return kLFTPNameSlash;
    if (length > 259)
        return kLFTPNameTooLong;
    if (length == 1 && name[0] == '.')
        return kLFTPNameDot;
    if (length == 2 && name[0] == '.' && name[1] == '.')
        return kLFTPNameDotDot;
    if (length == 0)
        return kLFTPNameEmpty;
    return kLFTPNameOk;
}

const char* LFtpNameProblemText(uint8_t problem)
{
    switch (problem) {
    case kLFTPNameOk:
        return "valid";
    case kLFTPNameEmpty:
        return "empty";
    case kLFTPNameDot:
        return "the current folder";
    case kLFTPNameDotDot:
        return "the parent folder";
    case kLFTPNameSlash:
        return "contains a slash";
    case kLFTPNameNul:
        return "contains a NUL byte";
    case kLFTPNameTooLong:
        return "longer than 259 bytes";
    }
    // Reached by numbers outside the enum, which the uint8_t parameter allows.
    return "invalid";
}
