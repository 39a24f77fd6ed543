// Whether a name sent by an FTP server may become a local file name. A remote name is only ever
// one path component: a later step (download, synchronise, tree walk) joins it to a local folder,
// so a name that is empty, "." or "..", holds a "/" or a NUL, or had to be cut to fit a record,
// must never be used that way.
#pragma once

#include <cstddef>
#include <cstdint>

enum LFtpNameProblem : uint8_t {
    kLFTPNameOk = 0,
    kLFTPNameEmpty,
    kLFTPNameDot,      // "."
    kLFTPNameDotDot,   // ".."
    kLFTPNameSlash,    // contains "/"
    kLFTPNameNul,      // contains a NUL byte
    kLFTPNameTooLong,  // longer than 259 bytes: a record holds a cut name, not the server's
};

// The problem of the length bytes at name (which need no terminator); the first that applies of
// NUL, "/", too long, ".", "..", empty.
LFtpNameProblem LFtpCheckName(const char* name, size_t length);

// A short English text for the problem ("contains a slash", ...), for logs and messages.
const char* LFtpNameProblemText(uint8_t problem);
