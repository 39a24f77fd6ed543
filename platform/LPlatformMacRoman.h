// Mac Roman text (one byte per character) to UTF-8.
#pragma once

#include <stddef.h>
#include <string>

void LPlatformMacRomanToUTF8(const char* bytes, size_t length, std::string* utf8);
