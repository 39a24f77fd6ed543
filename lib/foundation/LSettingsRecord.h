// Settings records: a named group of string fields under one key path in the settings store
// (LSettings.h), such as 'FTPAccounts/My Site/bob/3/' with the field key
// 'FTPAccounts/My Site/bob/3/Server'.
//
// Marker keys: for every '/'-ended prefix of a stored record's path ('FTPAccounts/',
// 'FTPAccounts/My Site/', ...) the store holds a key named exactly that prefix whose value is the
// prefix's last component, so that a record without fields can still be found.
//
// Rules every operation here keeps:
// - A record's keyPath always ends in '/', so prefix operations take whole components: record
//   '5' never reaches record '50'.
// - Names are compared exactly, letter case included, as the list walk yields them
//   (LSettingsList.h): 'My Site' and 'my site' are two records; deleting one never touches the
//   other.
// - A record name given to these operations is one component: empty names and names containing
//   '/' are refused, so a name can never create or reach another record. Code that builds a key
//   path from user text builds it with SetKeyPath(parent, name) or _LSettingMakeRecordPath.
// - Renaming onto an existing record is refused, never merged.
//
// LSharedSettingsRecord and LUserSettingsRecord are the same record over the preferences store of
// their scope (the current user).
#pragma once

#include <stddef.h>

#include "foundation/LSettings.h"
#include "foundation/LStringLongTemplate.h"

class LSharedSettingsRecord {
public:
    LSettingsScope scope;
    char primaryKey[LSETTINGS_VALUE_SIZE];  // the record's own name, e.g. '3'
    char keyPath[LSETTINGS_VALUE_SIZE];     // e.g. 'FTPAccounts/My Site/bob/3/'; "" = no record

    LSharedSettingsRecord();
    // SetKeyPath(path).
    explicit LSharedSettingsRecord(const char* path, LSettingsScope recordScope = kLSettingsCurrentUser);

    // keyPath = path with a '/' appended when missing, primaryKey = its last component. False (no
    // record) for an empty path or one that does not fit in 259 characters.
    bool SetKeyPath(const char* path);
    // keyPath = parentPath ('/' appended when missing) + name + '/'. False (no record) when name is
    // not a valid record name or the path does not fit.
    bool SetKeyPath(const char* parentPath, const char* name);
    bool IsValid() const { return keyPath[0] != 0; }

    // The field's value (cut at 259 bytes on a character boundary) and true, or "" / default and
    // false when it is missing.
    bool GetString(const char* field, char* out) const;
    bool GetString(const char* field, const char* defaultValue, char* out) const;
    // The value uncut.
    bool GetString(const char* field, const char* defaultValue, LStringLongTemplate<char>& out) const;
    // Stores the field, creating every missing marker key of keyPath in the same write. False
    // (nothing stored) for no record, an empty field name or one containing '/'.
    bool SetString(const char* field, const char* value);

    // Stores the password enciphered (LSettingPassword.h) under "__" + field and removes a plain
    // field of that name, in one write. An empty password is stored as "". False (nothing changed)
    // for a password longer than 259 bytes or when the installation has no cipher key.
    bool SetPassword(const char* field, const char* password);
    // The password of "__" + field when that key exists ("" for a stored "" or a damaged value;
    // a value of an earlier version is re-enciphered under the installation's key at once).
    // Otherwise the plain field written by earlier versions, which is enciphered into "__" + field
    // and removed at once. Otherwise default (false).
    bool GetPassword(const char* field, const char* defaultValue, char* out);

    bool TestFieldExists(const char* field) const;
    bool DeleteField(const char* field);
    // True when keyPath + name + '/' has a field, or the marker of a record of its own, directly
    // below it (its own marker alone does not count).
    bool TestSubRecordExists(const char* name) const;
    // Removes every key under keyPath, the record's own marker included.
    bool DeleteRecord();
    // Removes every key under keyPath + name + '/'.
    bool DeleteSubRecord(const char* name);
    // Renames the record within its parent. When keys exist under keyPath they all move to the new
    // path in one write (the marker's value becomes newName); otherwise only the path changes.
    // keyPath becomes parent + newName + '/'. False, changing nothing, when newName is not a valid
    // name, the record has no parent, or any key already exists under the new path.
    bool SetPrimaryKey(const char* newName);
};

class LUserSettingsRecord : public LSharedSettingsRecord {
public:
    using LSharedSettingsRecord::LSharedSettingsRecord;
};

// Key helpers ----------------------------------------------------------------------------------

// True for a name that can be one path component: not empty, no '/', at most 259 bytes.
bool _LSettingTestRecordName(const char* name);
// out (260 bytes) = parentPath ('/' appended when missing) + name + '/'. False (out "") when name is
// not valid or the path does not fit.
bool _LSettingMakeRecordPath(char* out, const char* parentPath, const char* name);
// out (260 bytes) = the last component of path, one trailing '/' ignored.
bool _LSettingMakePrimaryKeyFromPath(char* out, const char* path);
// Stores the missing marker keys of path ('/'-ended prefixes; leading '/' skipped and runs of '/'
// taken as one) in one write. True when they all exist afterwards.
bool _LSettingMakeParentKeyPath(LSettingsScope scope, const char* path);
// The first record name under listPath ('/' appended when missing) after previous in the walk
// order (ASCII letters compared without case, names equal that way by their bytes), the first of
// all for an empty previous. False when there is none.
bool _LSettingPlistGetNextKey(LSettingsScope scope, const char* listPath, const char* previous,
                              LStringLongTemplate<char>& out);
// The same into a 260-byte out; names that do not fit are passed over.
bool _LSettingPlistGetNextKey(LSettingsScope scope, const char* listPath, const char* previous, char* out);
// Scans the store's keys (in byte order) from position index for the first key that begins with
// section + '/' + name + '/' (section + '/' when name is empty) and whose rest is one non-empty
// component, optionally ended by '/'; out = that component, index = its position. Compared exactly.
bool _LSettingFindRecord(LSettingsScope scope, char* out, size_t& index, const char* section, const char* name);
// Renames the record at recordPath ('/' appended when missing) to newName as SetPrimaryKey does;
// out (260 bytes) = the new path, '/'-ended. Fails when no key exists under recordPath.
bool _LSettingChangePrimaryKey(LSettingsScope scope, const char* recordPath, const char* newName, char* out);
// True when some key begins with prefix (compared exactly).
bool _LSettingTestAnyKeyWithPrefix(LSettingsScope scope, const char* prefix);
