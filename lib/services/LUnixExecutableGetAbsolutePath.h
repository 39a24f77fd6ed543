// Where a named program lives.
#pragma once

// out (260 bytes): name itself when it begins with '/', otherwise the first line of what
// /usr/bin/which answers for it (no shell); "" when it finds nothing or the path is longer than
// 259 characters (never cut).
void LUnixExecutableGetAbsolutePath(char* out, const char* name);
