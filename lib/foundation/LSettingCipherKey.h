// The settings cipher key of this installation: 17 lower-case letters and digits, made from the
// system's random source on first use and kept in the file "SettingsKey" (mode 0600) of the
// per-user data folder. It is never logged or shown, and never stored beside the values it
// protects.
#pragma once

#include <stddef.h>

enum { LSETTING_CIPHER_KEY_LENGTH = 17 };

// out (at least 18 bytes) = the installation's key, creating it when the file does not exist yet.
// When two processes create it at once, both end with the same key. False (out "") when there is
// no key to be had: no per-user data folder, no random source, or a key file that cannot be read
// or does not hold a key (that file is reported and left untouched, never replaced, so that the
// values enciphered under it are not lost).
bool LSettingGetCipherKey(char* out);

// The key of earlier versions, used only to decipher values they wrote; never to encipher.
const char* _LSettingGetLegacyCipherKey();

// The path of the key file (260-byte out); false when the data folder cannot be named.
bool _LSettingGetCipherKeyFilePath(char* out);

// Fills out with length random bytes from the system's random source (getrandom, else
// /dev/urandom). False when neither gives them.
bool _LSettingGetRandomBytes(void* out, size_t length);
