// LFtpListingReader: reads the LIST lines of one listing through LFTPListInfoParser and keeps
// account of what could not be used, so that nothing is dropped silently:
// - a line that no reader accepts is counted and (when logging is on) written to the log as a
//   warning with its text (control bytes shown as \xNN);
// - an entry whose name must not become a local file name (see LFtpNameCheck.h) is returned with
//   its nameProblem set, counted, and logged, except "." and "..", which are the listed folder and
//   its parent and are only counted;
// - empty lines and the "total N" line of Unix listings are skipped without comment.
// The date against which recent Unix dates are placed is read once, at construction.
#pragma once

#include "net/LFTPListInfoParser.h"

#include <cstddef>

class LFtpListingReader {
public:
    enum LineResult { kEntry,
                      kSkipped,
                      kRejected };

    explicit LFtpListingReader(bool logProblems = true);
    LFtpListingReader(const LFTPListInfoParser::Today& today, bool logProblems);

    // Parses one line of length bytes (a CR LF at its end is allowed). kEntry: info holds the
    // entry; check info.IsNameSafe() before the name is used for anything local.
    LineResult ParseLine(const char* line, size_t length, LFTPListInfoParser::FTPNativeFileInfo& info);

    size_t GetLineCount() const { return lines; }              // every line given
    size_t GetEntryCount() const { return entries; }           // kEntry results
    size_t GetRejectedCount() const { return rejected; }       // kRejected results
    size_t GetUnsafeNameCount() const { return unsafeNames; }  // entries with a nameProblem

private:
    LFTPListInfoParser::Today today;
    bool logProblems;
    size_t lines = 0;
    size_t entries = 0;
    size_t rejected = 0;
    size_t unsafeNames = 0;
};

// Writes at most size - 1 bytes of a line for a log or a message: control bytes and DEL as \xNN,
// cut (with "...") when longer. Always terminates out (size > 0).
void LFtpListingLineForLog(char* out, size_t size, const char* line, size_t length);
