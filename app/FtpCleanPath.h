// Upload name cleaning by the options Settings/FtpNoSpaces and Settings/FtpLowerCase.
#pragma once

// out (260 bytes) = path (at most 259 bytes) with every blank made '_' when FtpNoSpaces is set, and
// lower-cased by the platform's Unicode rules when FtpLowerCase is set. An option counts as set
// when its value is neither empty nor "0". Returns out.
char* FtpCleanPath(char* out, const char* path);

// True when the option Settings/<name> is set (neither empty nor "0").
bool LFtpOptionIsSet(const char* name);
