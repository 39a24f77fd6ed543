// File URLs of local paths: "file://" and the path with every byte that a URL path does not allow
// percent-encoded; and back.
#pragma once

#include <stddef.h>
#include <string>

// False for an empty or relative path.
bool LFileURLFromPath(const char* path, std::string* url);
// Takes bytes by their length. Accepts "file://localhost/..." and "file:///..."; refuses any other
// host, a bad escape, a NUL (raw or decoded) and a path over 259 characters: false, out "".
// out is a caller's buffer of 260 bytes.
bool LFileURLToPath(const char* bytes, size_t length, char* out);
