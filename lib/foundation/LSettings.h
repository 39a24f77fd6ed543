// The settings store: string values under "section/name" keys in the platform preferences of the
// application ("com.tarvosoftware.ravelinftp") for the current user (platform/LPreferencesStore.h).
// Every set and delete is written through to the store's file at once.
//
// Keys: _LSettingGetFullKeyName joins section and name with '/' ("%s%s" when the section already
// ends in '/'). A key that would not fit in 519 characters is refused, never cut: a get reads it as
// missing, a set or delete stores nothing and returns false.
// Values read into a char buffer (260 bytes) are cut at 259 bytes on a UTF-8 character boundary;
// the LStringLongTemplate forms read them whole. Numbers are decimal text, flags "1"/"0"; an empty
// or missing value counts as absent for the typed getters.
//
// Letter case: keys are compared exactly everywhere (gets, deletes, section deletes and the
// record operations of LSettingsRecord.h): deleting section "My Site" never touches "my site".
//
// Thread-safe (the store serialises access).
#pragma once

#include <stddef.h>

#include "foundation/LStringLongTemplate.h"

// The preferences user of a call. There is one: the current user.
typedef const char* LSettingsScope;
extern const LSettingsScope kLSettingsCurrentUser;

enum {
    LSETTINGS_VALUE_SIZE = 260,     // buffers for values, names and record paths
    LSETTINGS_FULL_KEY_SIZE = 520,  // buffers for full key names
};

// out (520 bytes) = the full key of section and name. False (out "") when it would not fit in 519
// characters. Null section or name count as "".
bool _LSettingGetFullKeyName(char* out, const char* section, const char* name);

// Raw forms with an explicit scope.
// Copies the value into out (260 bytes) and returns true; a missing key copies default (cut at 259)
// and returns false.
bool _LSettingGetString(LSettingsScope scope, const char* section, const char* name, const char* defaultValue,
                        char* out);
// The same into a long string, uncut.
bool _LSettingGetString(LSettingsScope scope, const char* section, const char* name, const char* defaultValue,
                        LStringLongTemplate<char>& out);
// Stores value (null counts as "") and writes the store through. False when nothing was stored.
bool _LSettingSetString(LSettingsScope scope, const char* section, const char* name, const char* value);
// Removes the key (a missing key is no error) and writes the store through.
bool _LSettingDeleteItem(LSettingsScope scope, const char* section, const char* name);
// Removes every key that begins with section + '/' ('/' added when missing), compared exactly;
// one write at the end, none when nothing matched.
bool _LSettingDeleteSection(LSettingsScope scope, const char* section);
// True when a value is stored under exactly fullKey.
bool _LSettingTestKeyExists(LSettingsScope scope, const char* fullKey);
bool LUserSettingTestKeyFullPathExists(LSettingsScope scope, const char* fullKey);

// Current-user forms.
bool _LUserSettingGetString(const char* section, const char* name, const char* defaultValue, char* out);
bool _LUserSettingGetString(const char* section, const char* name, const char* defaultValue,
                            LStringLongTemplate<char>& out);
inline bool LUserSettingGetString(const char* section, const char* name, const char* defaultValue, char* out)
{
    return _LUserSettingGetString(section, name, defaultValue, out);
}
inline bool LUserSettingGetString(const char* section, const char* name, const char* defaultValue,
                                  LStringLongTemplate<char>& out)
{
    return _LUserSettingGetString(section, name, defaultValue, out);
}
bool LUserSettingSetString(const char* section, const char* name, const char* value);
// Deletes the key and its enciphered twin "__" + name (LSettingPassword.h).
bool LUserSettingDeleteItem(const char* section, const char* name);
// Deletes one full key.
bool LSettingDeleteItem(const char* fullKey);
bool LUserSettingDeleteSection(const char* section);

// Typed getters: default when the value is missing or empty. int: leading blanks and a sign, then
// decimal digits up to the first other character (none give 0), cut to 32 bits. long: the same in
// 64 bits (ttoi64template). double: a decimal floating-point number read in the C locale.
template <class T>
T LUserSettingGet(const char* section, const char* name, T defaultValue);
template <>
int LUserSettingGet<int>(const char* section, const char* name, int defaultValue);
template <>
long LUserSettingGet<long>(const char* section, const char* name, long defaultValue);
template <>
double LUserSettingGet<double>(const char* section, const char* name, double defaultValue);

// Other programs of the maker: the identifier "com.tarvosoftware." + programName, lower-cased in
// full (ASCII letters).
bool LSettingGetCFPreferencesApplicationKeyLongForApplication(LStringLongTemplate<char>& out,
                                                              const char* programName);
// Stores a string in that program's store for the current user and writes it through. False when
// programName cannot name a store (empty, or containing '/') or nothing was stored.
bool LSettingForApplicationSetString(const char* programName, const char* section, const char* name,
                                     const char* value);
