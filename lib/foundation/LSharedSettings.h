// The shared settings file: "SharedSettings.xml" in the "Shared" folder of the per-user data
// folder, shared with the maker's other programs on the same account. Its shape:
//   <Section>
//   \t<Name value="escaped value"/>
//   </Section>
// Every call loads the whole file, and every change writes it back whole.
//
// Readers take the file's shared lock (LLoadText). A change takes the exclusive lock of the
// file first (within 500 ms), reads the file under it, writes the new text to a temporary file
// in the same folder and renames it over the old one, so that the file is never empty or
// partly written, and a change that cannot lock leaves the old file whole. A file that cannot
// be parsed is reported to the log; gets then give their defaults and changes are refused (it
// is never rewritten from what could be read of it).
#pragma once

#include "foundation/LXMLDocument.h"

// The path of "SharedSettings.xml" (260-byte out); the folder tree is created when missing.
// False (out "") when the per-user data folder cannot be named.
bool GetSharedFileWithinSharedFolder(char* out);

// The attribute "value" of the first child element named name of the first top-level element
// named section (both compared exactly), cut at 259 bytes on a character boundary, into out
// (260 bytes). default (null counts as "") when any part is missing, including the file, and
// when the file is malformed. True when the value was found.
bool _LSharedSettingGetString(const char* section, const char* name, const char* defaultValue, char* out);

// Sets the attribute "value" of section/name (appending the section and the entry at the end
// when they are missing) and saves the file. True when the file now holds the value; false
// when the file is in use by another program beyond the lock wait, is malformed, or cannot be
// written (the old file is then left as it was), and for names the file cannot hold: empty,
// beginning with '!' or '?', with control characters, or longer than 259 bytes. Names with
// blanks, '/' and the like are written quoted (see LXMLElement::SaveToBuffer).
bool LSharedSettingSetString(const char* section, const char* name, const char* value);

// Replaces the shared file by document's top-level elements, each written with
// SaveToBuffer(out, 0), under the file's exclusive lock and through a temporary file. True
// when written; false leaves the old file whole.
bool LSharedSettingsSave(const LXMLDocument& document);

// The value of section/name as a decimal number: defaultValue when it is missing or empty;
// leading blanks and a sign are accepted, reading stops at the first non-digit, no digits give
// 0, and the result is cut to 32 bits.
template <class T>
T LSharedSettingGet(const char* section, const char* name, T defaultValue);
template <>
int LSharedSettingGet<int>(const char* section, const char* name, int defaultValue);

// The lock wait of a change, in milliseconds.
enum : unsigned { kLSharedSettingsLockMs = 500 };
