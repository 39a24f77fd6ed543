/*
 * Joins a section and a name into one full key and reads, writes or deletes the value under it in
 * a preferences store. The user functions either pass kLSettingsCurrentUser to the scoped
 * functions or go to the user store directly; the scope is not examined, so both ways reach the
 * same store. Each operation asks for its store anew and fails when it gets none. The numeric
 * getters parse the string form, and the last function writes to the store of another program.
 */
#include "foundation/LSettings.h"
#include "foundation/LSettingsStoreAccess.h"

#include "foundation/LLog.h"
#include "foundation/LStringHelpers.h"
#include "foundation/LUnicode.h"

#include "LPreferencesStore.h"

#include <locale.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

const LSettingsScope kLSettingsCurrentUser = "CurrentUser";

namespace {

void SettingsReportStoreProblem(const char* message) { LOGERROR(message); }

LPreferencesStore* SettingsUserStore()
{
    // The comma expression installs the handler once, on the first call, and before the Open
    // below, so that problems met while opening can reach the log too.
    static const bool reporterSet = (LPreferencesStore::SetReportHandler(SettingsReportStoreProblem), true);
    (void)reporterSet;
    return LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier);
}

LPreferencesStore* SettingsStoreOf(LSettingsScope)
{
    // One preferences user: the current one.
    return SettingsUserStore();
}

// out must have room for LSETTINGS_VALUE_SIZE bytes, and a longer text is cut to fit. A null out
// is ignored, so a caller may want only the getter's result.
void SettingsCopyCut(char* out, const char* text)
{
    if (!out)
        return;
    utf8strlcpy(out, text ? text : "", LSETTINGS_VALUE_SIZE);
}

}  // namespace

LPreferencesStore* _LSettingsGetStore(LSettingsScope scope) { return SettingsStoreOf(scope); }

// Adds a slash only where the section does not end in one: "A" and "A/" with name "B" both give
// "A/B". An empty or null section gives "/B".
bool _LSettingGetFullKeyName(char* out, const char* section, const char* name)
{
    if (!out)
        return false;
    out[0] = 0;
    const char* s = section ? section : "";
    const char* n = name ? name : "";
    size_t ls = strlen(s), ln = strlen(n);
    bool slash = ls == 0 || s[ls - 1] != '/';
    size_t total = ls + (slash ? 1 : 0) + ln;
    // total leaves out the terminator, hence the - 1. A key that is too long is refused, not cut,
    // because a shortened key could name a different setting.
    if (total > LSETTINGS_FULL_KEY_SIZE - 1)
        return false;
    memcpy(out, s, ls);
    size_t at = ls;
    if (slash)
        out[at++] = '/';
    memcpy(out + at, n, ln);
    out[total] = 0;
    return true;
}

// Gives the value uncut. The default is used when the key is too long, there is no store or the
// lookup fails; the result is then false, which tells a default from a stored value that happens
// to be equal.
bool _LSettingGetString(LSettingsScope scope, const char* section, const char* name, const char* defaultValue,
                        LStringLongTemplate<char>& out)
{
    char key[LSETTINGS_FULL_KEY_SIZE];
    std::string value;
    LPreferencesStore* store = SettingsStoreOf(scope);
    if (_LSettingGetFullKeyName(key, section, name) && store && store->GetValue(key, value)) {
        out = value.c_str();
        return true;
    }
    out = defaultValue ? defaultValue : "";
    return false;
}

// Differs from the overload above in cutting both the value and the default to
// LSETTINGS_VALUE_SIZE; the result does not tell whether anything was cut.
bool _LSettingGetString(LSettingsScope scope, const char* section, const char* name, const char* defaultValue,
                        char* out)
{
    char key[LSETTINGS_FULL_KEY_SIZE];
    std::string value;
    LPreferencesStore* store = SettingsStoreOf(scope);
    if (_LSettingGetFullKeyName(key, section, name) && store && store->GetValue(key, value)) {
        SettingsCopyCut(out, value.c_str());
        return true;
    }
    SettingsCopyCut(out, defaultValue);
    return false;
}

// A null value is written as an empty string; it does not delete the entry.
bool _LSettingSetString(LSettingsScope scope, const char* section, const char* name, const char* value)
{
    char key[LSETTINGS_FULL_KEY_SIZE];
    LPreferencesStore* store = SettingsStoreOf(scope);
    return _LSettingGetFullKeyName(key, section, name) && store && store->SetValue(key, value ? value : "");
}

bool _LSettingDeleteItem(LSettingsScope scope, const char* section, const char* name)
{
    char key[LSETTINGS_FULL_KEY_SIZE];
    LPreferencesStore* store = SettingsStoreOf(scope);
    return _LSettingGetFullKeyName(key, section, name) && store && store->RemoveValue(key);
}

bool _LSettingDeleteSection(LSettingsScope scope, const char* section)
{
    std::string prefix = section ? section : "";
    // The closing slash limits the removal to whole section names: "Users" becomes "Users/", which
    // matches "Users/x" but not "UsersOld/x". An empty section becomes "/", the same start that
    // _LSettingGetFullKeyName gives its keys.
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    LPreferencesStore* store = SettingsStoreOf(scope);
    return store && store->RemoveKeysWithPrefix(prefix.c_str(), nullptr);
}

bool _LSettingTestKeyExists(LSettingsScope scope, const char* fullKey)
{
    LPreferencesStore* store = SettingsStoreOf(scope);
    return fullKey && store && store->TestKeyExists(fullKey);
}

bool LUserSettingTestKeyFullPathExists(LSettingsScope scope, const char* fullKey)
{
    return _LSettingTestKeyExists(scope, fullKey);
}

bool _LUserSettingGetString(const char* section, const char* name, const char* defaultValue, char* out)
{
    return _LSettingGetString(kLSettingsCurrentUser, section, name, defaultValue, out);
}

bool _LUserSettingGetString(const char* section, const char* name, const char* defaultValue,
                            LStringLongTemplate<char>& out)
{
    return _LSettingGetString(kLSettingsCurrentUser, section, name, defaultValue, out);
}

bool LUserSettingSetString(const char* section, const char* name, const char* value)
{
    return _LSettingSetString(kLSettingsCurrentUser, section, name, value);
}

// Removes the plain entry and its "__" twin, under which the password functions keep an enciphered
// field, so that a caller need not know which kind the name is.
bool LUserSettingDeleteItem(const char* section, const char* name)
{
    std::string twin = std::string("__") + (name ? name : "");
    char key[LSETTINGS_FULL_KEY_SIZE], twinKey[LSETTINGS_FULL_KEY_SIZE];
    LPreferencesStore* store = SettingsUserStore();
    // The twin's key is two bytes longer, so it sets the length limit; if it does not fit, neither
    // entry is removed.
    if (!store || !_LSettingGetFullKeyName(key, section, name) ||
        !_LSettingGetFullKeyName(twinKey, section, twin.c_str()))
        return false;
    // Both removals go into a single Update call instead of two separate changes to the store.
    return store->Update({}, {key, twinKey});
}

// Takes a finished key, with no joining, and does not touch a "__" twin.
bool LSettingDeleteItem(const char* fullKey)
{
    LPreferencesStore* store = SettingsUserStore();
    return fullKey && store && store->RemoveValue(fullKey);
}

bool LUserSettingDeleteSection(const char* section)
{
    return _LSettingDeleteSection(kLSettingsCurrentUser, section);
}

template <>
long LUserSettingGet<long>(const char* section, const char* name, long defaultValue)
{
    LStringLongTemplate<char> value;
    // An empty stored string counts as not set and gives the default. Any other text goes to the
    // parser, even when it is not a number.
    if (!_LUserSettingGetString(section, name, "", value) || value.IsEmpty())
        return defaultValue;
    return static_cast<long>(ttoi64template(value.c_str()));
}

template <>
int LUserSettingGet<int>(const char* section, const char* name, int defaultValue)
{
    LStringLongTemplate<char> value;
    if (!_LUserSettingGetString(section, name, "", value) || value.IsEmpty())
        return defaultValue;
    // Keeps the low 32 bits instead of clamping: a stored 4294967295 reads as -1, and 4294967297
    // as 1.
    uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(ttoi64template(value.c_str())));
    return static_cast<int>(static_cast<int32_t>(low));
}

template <>
double LUserSettingGet<double>(const char* section, const char* name, double defaultValue)
{
    LStringLongTemplate<char> value;
    if (!_LUserSettingGetString(section, name, "", value) || value.IsEmpty())
        return defaultValue;
    // The "C" locale fixes the decimal point as '.'; under a locale with a decimal comma, plain
    // strtod would read "1.5" as 1. The object is created once and kept for the life of the
    // process.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    if (!cLocale)
        return strtod(value.c_str(), nullptr);
    return strtod_l(value.c_str(), nullptr, cLocale);
}

// Lowers only the ASCII letters A to Z and copies other bytes unchanged, so "MyApp" is appended as
// "myapp". With a null or empty name out still holds the bare prefix, so callers must go by the
// result.
bool LSettingGetCFPreferencesApplicationKeyLongForApplication(LStringLongTemplate<char>& out, const char* programName)
{
    out = "com.tarvosoftware.";
    if (!programName)
        return false;
    for (const char* p = programName; *p; p++) {
        char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        out.Append(c);
    }
    return *programName != 0;
}

// Identifier and key are both checked before the other store is opened, so a missing program name
// or an overlong key leaves it untouched.
bool LSettingForApplicationSetString(const char* programName, const char* section, const char* name,
                                     const char* value)
{
    LStringLongTemplate<char> identifier;
    if (!LSettingGetCFPreferencesApplicationKeyLongForApplication(identifier, programName))
        return false;
    char key[LSETTINGS_FULL_KEY_SIZE];
    if (!_LSettingGetFullKeyName(key, section, name))
        return false;
    SettingsUserStore();  // reports of other stores go to the log too
    LPreferencesStore* store = LPreferencesStore::Open(identifier.c_str());
    return store && store->SetValue(key, value ? value : "");
}
