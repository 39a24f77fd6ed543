// The options export file: exactly "FtpLowerCase:%i", "FtpNoSpaces:%i" and "FtpRetry:%i", each
// ended by CR LF, from the settings of the same names (1 when set, 0 otherwise).
#pragma once

#include "foundation/LStringLongTemplate.h"

// False when memory ran out.
bool LOptionsExportText(LStringLongTemplate<char>& out);
// Writes the file through LSaveTextAsUTF8: false, with the file exactly as it was, on failure.
bool LOptionsExportFile(const char* path);

// Looks anywhere in line for "FtpLowerCase:", "FtpNoSpaces:" and "FtpRetry:"; each one found sets
// its setting to "1" when the decimal number after it (leading blanks and a sign allowed, 0 when
// there is none) is not zero, else "0". Returns how many it set.
int LOptionsImportLine(const char* line);
// Reads the regular file at path (shared lock, not waiting; lines of at most 259 characters, ended by CR,
// LF or CR LF) line by line. Returns how many settings were set; 0 also for a file that cannot be
// read ("No Ftp settings were found in the file.").
int LOptionsImportFile(const char* path);
