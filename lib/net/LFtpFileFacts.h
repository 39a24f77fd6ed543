// Facts of one remote item (modification time, size, folder or not), asked by the methods the
// server announced in FEAT (the flag word of LFileTransferProtocol) in a fixed order, falling
// back to a listing. Each returns 0 done, 1 stopped, 2 failed; a path is a name in the current
// remote folder or a path, at most 259 bytes; an argument holding CR, LF or NUL fails with 2
// before anything is sent.
//
// Times are true instants (seconds since 1970): MDTM and MLST/MLSD values are UTC and are
// converted as such; a LIST date is the server's wall clock read as local time (seconds 0).
// A time that no method could give stays 0 (unset) and the result is 2: it is never replaced by
// the current time.
#pragma once

#include "foundation/LProcessInterface.h"

#include <cstddef>
#include <cstdint>

class LFileTransferProtocol;

// Whether MLSD may be used on a connection with these flags: offered (RFC 3659 7.8: a server that
// announces MLST supports MLSD too, whether or not it names MLSD in FEAT) and not failed on it.
bool LFtpCanUseMLSD(uint32_t flags);

// Folder test results.
enum : signed char {
    kLFTPIsDirectoryUnknown = -1,
    kLFTPIsDirectoryFile = 0,
    kLFTPIsDirectoryFolder = 1,
    kLFTPIsDirectoryLink = 2,
};

// MDTM, MLST, MLSD of the parent, then the first line of a LIST. time starts at 0.
int ProcessFtpGetFileModifiedTime(LProcessInterface& job, LFileTransferProtocol& protocol, const char* path,
                                  int64_t& time);
// MLST (a "550 " line: missing, 0 with size 0), TYPE I + SIZE, MLSD of the parent, LIST. size
// starts at 0; no size found: 2.
int ProcessFtpGetFileSize(LProcessInterface& job, LFileTransferProtocol& protocol, const char* path,
                          uint64_t& size);
// MLST type fact, then MLSD of the path (a folder can be listed), then the LIST of the current
// folder. result: kLFTPIsDirectory...; unknown with 2 when nothing answered.
int ProcessFtpIsDirectory(LProcessInterface& job, LFileTransferProtocol& protocol, const char* path,
                          signed char& result);

// Parent and base name of a remote path: the parent is the text before the last "/" or "\"
// ("/" when that separator is the first character, "" when there is none); the base name is the
// text after it. Outputs of 260 bytes; false when the path does not fit.
bool LFtpSplitRemotePath(const char* path, char* parent, char* baseName);

// A UTC time value "YYYYMMDDHHMMSS[.fff]" (MDTM reply text, MLST/MLSD "modify" fact): the
// instant, or false when it is not fourteen digits (optionally followed by a fraction) or not a
// real date and time.
bool LFtpParseUTCTimeValue(const char* text, size_t length, int64_t& time);
