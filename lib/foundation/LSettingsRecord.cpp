/*
 * Keeps settings records as groups of flat keys that share a path prefix such as 'FTPAccounts/My
 * Site/', with path-level helpers and a record object built on them. A record shows in the store
 * through marker keys: for each level of its path, a key ending in '/' whose value is that level's
 * name. Setting a field adds the absent markers in the same call as the value. Passwords are
 * stored enciphered under a twin key, "__" before the field name. SetKeyPath must have succeeded
 * before a record's field methods reach the store.
 */
#include "foundation/LSettingsRecord.h"

#include "foundation/LSettingPassword.h"
#include "foundation/LSettingsStoreAccess.h"
#include "foundation/LUnicode.h"

#include "LPreferencesStore.h"

#include <string.h>

#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> RecordValues;

// Refuses text over 259 bytes instead of cutting it, because a shortened path would address a
// different record.
bool RecordCopyFits(char* out, const std::string& text)
{
    if (text.size() > LSETTINGS_VALUE_SIZE - 1) {
        out[0] = 0;
        return false;
    }
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// A '/' in a field name would make the key fall inside a sub-record, so such names are refused.
bool RecordValidField(const char* field) { return field && *field && !strchr(field, '/'); }

// The result ends in '/', so a prefix match on 'a/bob/' does not also take in 'a/bobby/'. A null
// or empty path gives "/".
std::string RecordWithSlash(const char* path)
{
    std::string p = path ? path : "";
    if (p.empty() || p.back() != '/')
        p += '/';
    return p;
}

// Adds to values the marker keys of path that the store lacks.
void RecordAddMissingMarkers(LPreferencesStore* store, const char* path, RecordValues& values)
{
    // For 'FTPAccounts/My Site/' the loop checks 'FTPAccounts/' (value 'FTPAccounts') and then
    // 'FTPAccounts/My Site/' (value 'My Site'). Text after the last '/' gets no marker, and
    // repeated slashes count as one.
    std::string prefix;
    const char* p = path;
    while (*p == '/')
        p++;
    while (*p) {
        const char* slash = strchr(p, '/');
        if (!slash)
            break;
        std::string component(p, slash);
        prefix += component;
        prefix += '/';
        if (!store->TestKeyExists(prefix.c_str()))
            values.emplace_back(prefix, component);
        p = slash;
        while (*p == '/')
            p++;
    }
}

std::string RecordTwin(const char* field) { return std::string("__") + field; }

}  // namespace

// Key helpers ----------------------------------------------------------------------------------

bool _LSettingTestRecordName(const char* name)
{
    return name && *name && !strchr(name, '/') && strlen(name) <= LSETTINGS_VALUE_SIZE - 1;
}

// Joins 'FTPAccounts' and 'bob' to 'FTPAccounts/bob/'. A name that passes the name test can still
// be refused here when the whole path exceeds 259 bytes. out is cleared first, so it must not be
// the buffer of parentPath or name.
bool _LSettingMakeRecordPath(char* out, const char* parentPath, const char* name)
{
    out[0] = 0;
    if (!_LSettingTestRecordName(name) || !parentPath || !*parentPath)
        return false;
    return RecordCopyFits(out, RecordWithSlash(parentPath) + name + "/");
}

// Drops one trailing '/' and takes what follows the last remaining one: 'FTPAccounts/My Site/bob/'
// gives 'bob'. A path without any other '/' is returned whole.
bool _LSettingMakePrimaryKeyFromPath(char* out, const char* path)
{
    std::string p = path ? path : "";
    if (!p.empty() && p.back() == '/')
        p.pop_back();
    size_t slash = p.rfind('/');
    return RecordCopyFits(out, slash == std::string::npos ? p : p.substr(slash + 1));
}

bool _LSettingMakeParentKeyPath(LSettingsScope scope, const char* path)
{
    LPreferencesStore* store = _LSettingsGetStore(scope);
    if (!store || !path)
        return false;
    RecordValues markers;
    RecordAddMissingMarkers(store, path, markers);
    // Markers that are all present already count as success, without a write.
    return markers.empty() || store->SetValues(markers);
}

bool _LSettingPlistGetNextKey(LSettingsScope scope, const char* listPath, const char* previous,
                              LStringLongTemplate<char>& out)
{
    out = "";
    LPreferencesStore* store = _LSettingsGetStore(scope);
    if (!store)
        return false;
    std::string name;
    if (!store->GetNextChildName(RecordWithSlash(listPath).c_str(), previous ? previous : "", name))
        return false;
    out = name.c_str();
    return true;
}

bool _LSettingPlistGetNextKey(LSettingsScope scope, const char* listPath, const char* previous, char* out)
{
    out[0] = 0;
    LStringLongTemplate<char> prev(previous ? previous : ""), name;
    while (_LSettingPlistGetNextKey(scope, listPath, prev.c_str(), name)) {
        if (name.GetLength() <= LSETTINGS_VALUE_SIZE - 1) {
            memcpy(out, name.c_str(), name.GetLength() + 1);
            return true;
        }
        // A name too long for the buffer becomes the new starting point, so the walk goes on
        // behind it instead of ending there.
        prev = name;
    }
    return false;
}

// Scans the store's key list from index and sets index to the position of the match; it is
// unchanged when nothing is found. To continue, the caller must pass index + 1, or the same key is
// found again. The list is copied afresh on each call, so a position holds only while the set of
// keys stays the same.
bool _LSettingFindRecord(LSettingsScope scope, char* out, size_t& index, const char* section, const char* name)
{
    out[0] = 0;
    LPreferencesStore* store = _LSettingsGetStore(scope);
    if (!store)
        return false;
    std::string full = section ? section : "";
    if (name && *name) {
        full += '/';
        full += name;
    }
    full += '/';
    std::vector<std::string> keys;
    store->CopyKeyList(keys);
    for (size_t i = index; i < keys.size(); i++) {
        const std::string& key = keys[i];
        // The second test passes over the section's own marker, which equals the prefix.
        if (key.compare(0, full.size(), full) != 0 || key.size() == full.size())
            continue;
        std::string rest = key.substr(full.size());
        size_t slash = rest.find('/');
        // Accepts direct children only. Under 'FTPAccounts/', the key 'FTPAccounts/bob/' gives
        // 'bob' and 'FTPAccounts/count' gives 'count', while 'FTPAccounts/bob/Host' is skipped
        // because its '/' is not the last character.
        if (slash != std::string::npos && slash != rest.size() - 1)
            continue;
        if (slash == 0)
            continue;
        if (slash != std::string::npos)
            rest.pop_back();
        if (!RecordCopyFits(out, rest))
            continue;
        index = i;
        return true;
    }
    return false;
}

bool _LSettingTestAnyKeyWithPrefix(LSettingsScope scope, const char* prefix)
{
    LPreferencesStore* store = _LSettingsGetStore(scope);
    return store && prefix && store->TestKeyWithPrefixExists(prefix);
}

// Renames the last component: 'FTPAccounts/My Site/' with 'Work' becomes 'FTPAccounts/Work/'. A
// path of a single component, such as 'bob/', has no parent and is refused. out is cleared before
// recordPath is read, so the two must be different buffers.
bool _LSettingChangePrimaryKey(LSettingsScope scope, const char* recordPath, const char* newName, char* out)
{
    out[0] = 0;
    if (!_LSettingTestRecordName(newName) || !recordPath)
        return false;
    std::string from = RecordWithSlash(recordPath);
    if (from.size() < 2)
        return false;
    // The search starts before the trailing '/', at size - 2, which would wrap around for a path
    // shorter than two characters.
    size_t slash = from.rfind('/', from.size() - 2);
    if (slash == std::string::npos)
        return false;
    std::string to = from.substr(0, slash + 1) + newName + "/";
    // Checked before the move, so that the final copy into out cannot fail once the keys have
    // their new names.
    if (to.size() > LSETTINGS_VALUE_SIZE - 1)
        return false;
    LPreferencesStore* store = _LSettingsGetStore(scope);
    if (!store || !store->TestKeyWithPrefixExists(from.c_str()))
        return false;
    // Renaming to the present name succeeds without touching the store.
    if (to != from && !store->MoveKeysWithPrefix(from.c_str(), to.c_str(), newName))
        return false;
    return RecordCopyFits(out, to);
}

// Records --------------------------------------------------------------------------------------

LSharedSettingsRecord::LSharedSettingsRecord() : scope(kLSettingsCurrentUser)
{
    primaryKey[0] = 0;
    keyPath[0] = 0;
}

// A path that is refused leaves keyPath empty, and the record then counts as invalid.
LSharedSettingsRecord::LSharedSettingsRecord(const char* path, LSettingsScope recordScope) : scope(recordScope)
{
    SetKeyPath(path);
}

// Clears the record first, so a failure leaves it invalid instead of on its former path; the list
// iterator passes null to mark the end of its walk. For the same reason path must not be the
// record's own keyPath, which would already read as empty.
bool LSharedSettingsRecord::SetKeyPath(const char* path)
{
    primaryKey[0] = 0;
    keyPath[0] = 0;
    if (!path || !*path || !RecordCopyFits(keyPath, RecordWithSlash(path)))
        return false;
    _LSettingMakePrimaryKeyFromPath(primaryKey, keyPath);
    return true;
}

bool LSharedSettingsRecord::SetKeyPath(const char* parentPath, const char* name)
{
    primaryKey[0] = 0;
    if (!_LSettingMakeRecordPath(keyPath, parentPath, name))
        return false;
    // The accepted path of at most 259 bytes holds this name and at least two slashes, so the name
    // is at most 257 bytes.
    strcpy(primaryKey, name);
    return true;
}

bool LSharedSettingsRecord::GetString(const char* field, char* out) const
{
    return GetString(field, "", out);
}

bool LSharedSettingsRecord::GetString(const char* field, const char* defaultValue, char* out) const
{
    if (IsValid() && RecordValidField(field))
        return _LSettingGetString(scope, keyPath, field, defaultValue, out);
    // An invalid record or field name still fills out, with the default cut at 259 bytes, so
    // callers may use out whatever is returned.
    utf8strlcpy(out, defaultValue ? defaultValue : "", LSETTINGS_VALUE_SIZE);
    return false;
}

bool LSharedSettingsRecord::GetString(const char* field, const char* defaultValue,
                                      LStringLongTemplate<char>& out) const
{
    if (IsValid() && RecordValidField(field))
        return _LSettingGetString(scope, keyPath, field, defaultValue, out);
    out = defaultValue ? defaultValue : "";
    return false;
}

bool LSharedSettingsRecord::SetString(const char* field, const char* value)
{
    char key[LSETTINGS_FULL_KEY_SIZE];
    LPreferencesStore* store = _LSettingsGetStore(scope);
    if (!IsValid() || !RecordValidField(field) || !store || !_LSettingGetFullKeyName(key, keyPath, field))
        return false;
    // Markers and value go into one SetValues call, so setting a field on a record not stored yet
    // also makes it visible to list walks.
    RecordValues values;
    RecordAddMissingMarkers(store, keyPath, values);
    values.emplace_back(key, value ? value : "");
    return store->SetValues(values);
}

bool LSharedSettingsRecord::SetPassword(const char* field, const char* password)
{
    char plainKey[LSETTINGS_FULL_KEY_SIZE], twinKey[LSETTINGS_FULL_KEY_SIZE];
    LPreferencesStore* store = _LSettingsGetStore(scope);
    // Both keys must fit; the twin is two characters longer and can be refused where the plain key
    // is not.
    if (!IsValid() || !RecordValidField(field) || !store || !_LSettingGetFullKeyName(plainKey, keyPath, field) ||
        !_LSettingGetFullKeyName(twinKey, keyPath, RecordTwin(field).c_str()))
        return false;
    // GetPassword rejects a deciphered text above this limit, so a longer password is refused
    // before anything is stored.
    if (password && strlen(password) > LSETTING_PASSWORD_MAX_BYTES)
        return false;
    LStringLongTemplate<char> stored;
    if (!LSettingEncrypt(stored, password))
        return false;
    RecordValues values;
    RecordAddMissingMarkers(store, keyPath, values);
    values.emplace_back(twinKey, stored.c_str());
    // One Update stores the twin and removes the plain key, so no older clear value stays beside
    // the enciphered one.
    bool ok = store->Update(values, {plainKey});
    // The local copies of the stored text are overwritten with zeros before their memory is
    // released.
    for (auto& item : values)
        item.second.assign(item.second.size(), '\0');
    if (stored.data)
        memset(stored.data, 0, stored.capacity);
    return ok;
}

// Not const in effect either: a read may rewrite the stored form. The twin is looked up first,
// then the plain key, then the default is used.
bool LSharedSettingsRecord::GetPassword(const char* field, const char* defaultValue, char* out)
{
    out[0] = 0;
    char plainKey[LSETTINGS_FULL_KEY_SIZE], twinKey[LSETTINGS_FULL_KEY_SIZE];
    LPreferencesStore* store = _LSettingsGetStore(scope);
    if (!IsValid() || !RecordValidField(field) || !store || !_LSettingGetFullKeyName(plainKey, keyPath, field) ||
        !_LSettingGetFullKeyName(twinKey, keyPath, RecordTwin(field).c_str())) {
        utf8strlcpy(out, defaultValue ? defaultValue : "", LSETTINGS_VALUE_SIZE);
        return false;
    }
    std::string value;
    // A twin that exists decides the result alone. When it cannot be deciphered or is too long,
    // out stays "" and the call returns false, with neither the plain key nor the default
    // consulted.
    if (store->GetValue(twinKey, value)) {
        LStringLongTemplate<char> text(value.c_str());
        value.assign(value.size(), '\0');
        bool legacy = false;
        bool ok = LSettingDecrypt(text, &legacy) && text.GetLength() <= LSETTING_PASSWORD_MAX_BYTES;
        if (ok) {
            memcpy(out, text.c_str(), text.GetLength() + 1);
            // A value deciphered from the legacy form is enciphered again under the same key. The
            // outcome is not reported, as the password is already in out and a later read can try
            // again.
            if (legacy) {
                LStringLongTemplate<char> stored;
                if (LSettingEncrypt(stored, text.c_str()))
                    store->SetValue(twinKey, stored.c_str());
                if (stored.data)
                    memset(stored.data, 0, stored.capacity);
            }
        }
        if (text.data)
            memset(text.data, 0, text.capacity);
        return ok;
    }
    if (store->GetValue(plainKey, value)) {
        // Written in clear by an earlier version: encipher it now.
        utf8strlcpy(out, value.c_str(), LSETTINGS_VALUE_SIZE);
        // Only a value within the limit moves to the twin, because a longer one would be rejected
        // on the next read.
        if (value.size() <= LSETTING_PASSWORD_MAX_BYTES) {
            LStringLongTemplate<char> stored;
            if (LSettingEncrypt(stored, value.c_str()))
                store->Update({{twinKey, stored.c_str()}}, {plainKey});
            if (stored.data)
                memset(stored.data, 0, stored.capacity);
        }
        value.assign(value.size(), '\0');
        return true;
    }
    utf8strlcpy(out, defaultValue ? defaultValue : "", LSETTINGS_VALUE_SIZE);
    return false;
}

// Looks for exactly this key. A field stored by SetPassword is under "__" + field and is not found
// by its plain name.
bool LSharedSettingsRecord::TestFieldExists(const char* field) const
{
    char key[LSETTINGS_FULL_KEY_SIZE];
    return IsValid() && RecordValidField(field) && _LSettingGetFullKeyName(key, keyPath, field) &&
           _LSettingTestKeyExists(scope, key);
}

bool LSharedSettingsRecord::DeleteField(const char* field)
{
    return IsValid() && RecordValidField(field) && _LSettingDeleteItem(scope, keyPath, field);
}

// True when the sub-record holds a field or a sub-record marker directly beneath it; its own
// marker alone is not enough.
bool LSharedSettingsRecord::TestSubRecordExists(const char* name) const
{
    if (!IsValid() || !_LSettingTestRecordName(name))
        return false;
    LPreferencesStore* store = _LSettingsGetStore(scope);
    if (!store)
        return false;
    std::string prefix = std::string(keyPath) + name + "/";
    std::vector<std::string> keys;
    store->CopyKeysWithPrefix(prefix.c_str(), keys);
    for (const std::string& key : keys) {
        if (key.size() == prefix.size())
            continue;  // its own marker
        size_t slash = key.find('/', prefix.size());
        // With prefix 'FTPAccounts/My Site/', both 'FTPAccounts/My Site/Host' and 'FTPAccounts/My
        // Site/bob/' count. 'FTPAccounts/My Site/bob/Host' does not, being one level deeper.
        if (slash == std::string::npos || (slash == key.size() - 1 && slash > prefix.size()))
            return true;
    }
    return false;
}

// Removes every key under keyPath, markers and sub-records included. The object keeps its path and
// stays valid, which the list's Delete relies on when it calls Next afterwards.
bool LSharedSettingsRecord::DeleteRecord()
{
    return IsValid() && _LSettingDeleteSection(scope, keyPath);
}

bool LSharedSettingsRecord::DeleteSubRecord(const char* name)
{
    char path[LSETTINGS_VALUE_SIZE];
    return IsValid() && _LSettingMakeRecordPath(path, keyPath, name) && _LSettingDeleteSection(scope, path);
}

bool LSharedSettingsRecord::SetPrimaryKey(const char* newName)
{
    if (!_LSettingTestRecordName(newName))
        return false;
    // Without a path there is nothing to rename, so only the name in memory changes.
    if (!IsValid()) {
        strcpy(primaryKey, newName);
        return true;
    }
    char path[LSETTINGS_VALUE_SIZE];
    // A record with stored keys has them moved; one that is only in memory just gets a new path.
    if (_LSettingTestAnyKeyWithPrefix(scope, keyPath)) {
        if (!_LSettingChangePrimaryKey(scope, keyPath, newName, path))
            return false;
    } else {
        // Not stored yet: nothing to move, but the new name must be free.
        std::string from = keyPath;
        if (from.size() < 2)
            return false;
        size_t slash = from.rfind('/', from.size() - 2);
        if (slash == std::string::npos)
            return false;
        std::string to = from.substr(0, slash + 1) + newName + "/";
        if (to != from && _LSettingTestAnyKeyWithPrefix(scope, to.c_str()))
            return false;
        if (!RecordCopyFits(path, to))
            return false;
    }
    // Reached only after success, so a refused rename leaves the record on its old path and name.
    strcpy(keyPath, path);
    strcpy(primaryKey, newName);
    return true;
}
