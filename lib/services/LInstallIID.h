// The install identifier (Software/IID): made once per user, 11 characters of the Base64
// alphabet with '+' and '/' written as '0'. It is made from 8 bytes of the system's random
// source: nothing of the machine or the time goes into it.
#pragma once

#include <cstdint>

// out (260 bytes): the stored identifier, made and stored first when there is none. "" only
// when none could be made.
void LInstallIIDGet(char* out);
// Makes and stores a new identifier; false (nothing stored) when the random source failed.
bool LInstallIIDSet();
// The identifier of 8 bytes (out: 12 bytes).
void LInstallIIDFormat(const uint8_t bytes[8], char* out);
