// Where a named program lives.
#pragma once

// out (260 bytes): name itself when it begins with '/' (at most 259 characters), otherwise the
// first line of what /usr/bin/which answers for it (no shell), "" when it finds nothing.
void LUnixExecutableGetAbsolutePath(char* out, const char* name);
