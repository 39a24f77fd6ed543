// Enciphered password fields: a password field N of a section or record is stored under the key
// name "__N" as Base64 text (flags 0) of the password, its terminating zero and zero bytes up to
// a multiple of 8, enciphered block by block with Blowfish (each block's bytes 0-3 the left word,
// 4-7 the right word, both little-endian).
//
// Keys: values written here are enciphered under the installation's key (LSettingCipherKey.h)
// and carry the mark '~' in front of the Base64 text (outside the Base64 alphabet). A value
// without the mark was written by an earlier version under its key; it is deciphered with that
// key only to read it, and the field getters re-encipher it under the installation's key at once.
//
// A stored value that does not decipher to a password (not Base64, a decoded length that is not a
// whole number of blocks, padding that is not zero, text that is not UTF-8) reads as "", never as
// garbage. Passwords longer than 259 bytes are refused by the setters (they could not be read back
// into a 260-byte buffer); shorter ones always round-trip. Nothing here logs a value or a key.
#pragma once

#include <stddef.h>

#include "foundation/LStringLongTemplate.h"

enum { LSETTING_PASSWORD_MAX_BYTES = 259 };

// The mark in front of values enciphered under the installation's key.
extern const char kLSettingCipherMark;

// The stored form under key, without the mark. A null or empty text gives "".
void _LSettingEncryptWithKey(LStringLongTemplate<char>& out, const char* text, const char* key);
// Deciphers a stored form (no mark) under key into out. False (out "") when it is not one.
// An empty stored text gives "" and true.
bool _LSettingDecryptWithKey(const char* stored, const char* key, LStringLongTemplate<char>& out);

// out = the stored form of text under the installation's key, with the mark. A null or empty
// text gives "". False (out "") when the installation has no key to be had.
bool LSettingEncrypt(LStringLongTemplate<char>& out, const char* text);

// Replaces the stored form in text (a 260-byte buffer, as read from one setting) by the password
// it holds; "" when it holds none. An empty text stays empty. True when text holds the password.
bool LSettingDecrypt(char* text);
// The same on a long string, uncut. legacy (may be null) tells whether the value was written under
// the key of earlier versions.
bool LSettingDecrypt(LStringLongTemplate<char>& text, bool* legacy);

// Stores LSettingEncrypt(password) under section and "__" + name. False, storing nothing, when the
// password is longer than LSETTING_PASSWORD_MAX_BYTES or there is no installation key.
bool LUserSettingSetPassword(const char* section, const char* name, const char* password);
// Reads section and "__" + name into out (260 bytes) and deciphers it: "" when the key is missing
// (defaultValue is not consulted) or the value is damaged. A value of an earlier version is
// re-enciphered under the installation's key and stored back. True when out holds a stored
// password.
bool LUserSettingGetPassword(const char* section, const char* name, const char* defaultValue, char* out);
