// Converters between UTF-8 (char), UTF-16 (char16_t) and UTF-32 (char32_t) texts.
// Texts are ended by a 0 unit; sizes count units (bytes for UTF-8) and include the terminator.
// Every converter terminates its output when size >= 1; with size 0 it writes nothing and returns 1.
// Results: 0 all converted, 1 the output filled up (the text is cut between characters),
// 2 ill-formed input or a value that cannot be represented (written as U+FFFD or cut, see each).
#pragma once

#include "foundation/LStringLongTemplate.h"

#include <cstddef>

enum { kLUnicodeOK = 0,
       kLUnicodeFull = 1,
       kLUnicodeIllFormed = 2 };

// Decodes UTF-8 by the Unicode table of well-formed byte sequences. An ill-formed sequence (a stray
// continuation byte, C0/C1, an overlong or surrogate form, a truncated sequence, F8-FF) ends the
// output and returns 2. Lead bytes F5-F7 with three continuation bytes give U+FFFD, the result 2,
// and decoding goes on. Returns 1 when size - 1 values were written before the text ended.
int LCopyUTF32FromUTF8Native(char32_t* out, const char* utf8, size_t size);

// Encodes each value in 1 to 4 bytes. Values from 0x110000 up and surrogate values (D800-DFFF) are
// written as U+FFFD and make the result 2. Stops before a character that does not fit in
// size - 1 bytes (result 1).
int LCopyUTF8FromUTF32Native(char* out, const char32_t* utf32, size_t size);

// Joins surrogate pairs. A surrogate followed by the terminator ends the text; an unpaired
// surrogate elsewhere becomes U+FFFD (result 2). At most size - 1 values.
int LCopyUTF32FromUnicode(char32_t* out, const char16_t* utf16, size_t size);

// Splits values above 0xFFFF into surrogate pairs. A character whose pair does not fit ends the
// conversion (result 1). Values from 0x110000 up and surrogate values become U+FFFD (result 2).
int LCopyUnicodeFromUTF32(char16_t* out, const char32_t* utf32, size_t size);

// UTF-16 to UTF-8 through a UTF-32 buffer of size values. out[size - 1] is always 0.
int LCopyUTF8FromUnicode(char* out, const char16_t* utf16, size_t size);

// UTF-8 to UTF-16 through a UTF-32 buffer of size values.
int LCopyUnicodeFromUTF8(char16_t* out, const char* utf8, size_t size);

// The UTF-8 form of a UTF-16 text in out (replacing its text; null utf16 gives "").
// Grows out to 6 * units + 1 bytes first. False when memory runs out.
bool LCopyFromUnicode(LStringLongTemplate<char>& out, const char16_t* utf16);

// The number of units before the terminator (0 for null).
size_t lstrlen(const char16_t* utf16);

// Like strlcpy (out gets at most size - 1 bytes and a terminator when size >= 1), but a text that
// must be cut is cut between characters: every complete character that fits, no part of the next.
// Returns strlen(text), as strlcpy does: a result >= size means the text was cut.
size_t utf8strlcpy(char* out, const char* text, size_t size);
