// MLSD lines (RFC 3659 7.2): "fact=value;fact=value; name". The facts end at the first blank;
// the name is everything after that one blank.
#pragma once

#include "net/LFtpNameCheck.h"

#include <cstddef>
#include <cstdint>
#include <ctime>

// Copies the value of the first "mode=" among the facts of line (a terminated line, which callers
// pass lower-cased, so that "UNIX.mode=0755" gives "0755") up to ";", the end of the facts or the
// end of the line, at most 259 bytes, into out (260 bytes). False, with out empty, when there is no
// "mode=" fact or nothing follows it. The name after the facts is never searched.
bool LFTPGetMLSDAttributesFromLine(const char* line, char* out);

// What the type fact says.
enum LFtpMLSDType : uint8_t {
    kLFTPMLSDTypeNone = 0,    // no type fact
    kLFTPMLSDTypeFile,        // "file"
    kLFTPMLSDTypeDir,         // "dir"
    kLFTPMLSDTypeCurrentDir,  // "cdir": the listed folder itself
    kLFTPMLSDTypeParentDir,   // "pdir": its parent
    kLFTPMLSDTypeOther,       // "OS.name=..." and anything else; counted as a folder
};

// The facts of one MLSD line.
struct LFtpMLSDFacts {
    char name[260];       // as received, cut at 259 bytes
    uint8_t nameProblem;  // LFtpNameProblem of the name as received

    bool hasModified;                            // "modify=YYYYMMDDHHMMSS[.sss]", a UTC time
    time_t modified;                             // the instant
    int year, month, day, hour, minute, second;  // the UTC fields as sent

    uint8_t type;  // LFtpMLSDType
    bool isDir;    // every type except "file" ("dir", "cdir", "pdir", "OS.unix=slink:...")
    bool isLink;   // an "OS.name=slink..." type

    bool hasSize;  // "size=" digits
    uint64_t size;

    bool hasPermissions;  // the first fact whose name ends in "mode" ("UNIX.mode=0755")
    char permissions[260];

    void Clear();
};

// Reads one MLSD line of length bytes (no terminator needed; a trailing CR LF is dropped). Fact
// names are compared without case and as whole names ("media-type=" is not "type="). A line
// without a blank is all name. False only for an empty line.
bool LFtpParseMLSDLine(const char* line, size_t length, LFtpMLSDFacts& facts);
