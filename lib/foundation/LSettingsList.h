// Numbered and named lists of settings records (LSettingsRecord.h): a list is a key path whose
// direct sub-paths are records, such as 'FTPAccounts/' (one record per site label) or
// 'FTPAccounts/My Site/bob/' (records '0', '1', ...).
//
// The walk visits the distinct first components under the list's path in ascending order, ASCII
// letters compared without case and names equal that way ordered by their bytes ('A', 'b', 'c';
// '1', '10', '2'; 'My Site' before 'my site', both visited). Each step asks the store afresh, so
// changes made meanwhile show in later steps; writing fields of the current record does not
// disturb the walk. Names too long to address (path over 259 characters) are passed over.
#pragma once

#include <stdio.h>
#include <string.h>

#include "foundation/LSettingsRecord.h"
#include "foundation/LStringLongTemplate.h"

template <class R>
class LSettingsListIteratorTemplate;

template <class R>
class LSettingsListTemplate {
public:
    LSettingsScope scope;
    char listName[LSETTINGS_VALUE_SIZE];  // e.g. 'FTPAccounts/My Site/bob'
    char listPath[LSETTINGS_VALUE_SIZE];  // listName + '/'; "" when the name does not fit

    explicit LSettingsListTemplate(const char* name, LSettingsScope listScope = kLSettingsCurrentUser)
        : scope(listScope)
    {
        listName[0] = 0;
        listPath[0] = 0;
        size_t n = name ? strlen(name) : 0;
        while (n > 0 && name[n - 1] == '/')
            n--;
        if (n == 0 || n + 1 > LSETTINGS_VALUE_SIZE - 1)
            return;
        memcpy(listName, name, n);
        listName[n] = 0;
        memcpy(listPath, name, n);
        listPath[n] = '/';
        listPath[n + 1] = 0;
    }

    // Deletes the iterator's current record and moves the iterator to the record that followed.
    bool Delete(LSettingsListIteratorTemplate<R>& iterator)
    {
        if (iterator.IsEnded())
            return false;
        bool ok = iterator.record.DeleteRecord();
        iterator.Next();
        return ok;
    }

    // Names the new record '1', '2', ... (the first number under which no key exists yet), fills
    // record's scope, primaryKey and keyPath and creates its marker keys, so that it exists at
    // once. False when the record could not be stored.
    bool CreateNewRecord(R& record)
    {
        if (!listPath[0])
            return false;
        for (unsigned long n = 1; n < 1000000; n++) {
            char name[32];
            snprintf(name, sizeof(name), "%lu", n);
            char path[LSETTINGS_VALUE_SIZE];
            if (!_LSettingMakeRecordPath(path, listPath, name))
                return false;
            if (_LSettingTestAnyKeyWithPrefix(scope, path))
                continue;
            record.scope = scope;
            if (!record.SetKeyPath(path))
                return false;
            return _LSettingMakeParentKeyPath(scope, path);
        }
        return false;
    }
};

template <class R>
class LSettingsListIteratorTemplate {
public:
    char name[LSETTINGS_VALUE_SIZE];  // the current record's name; "" before the first
    char listPath[LSETTINGS_VALUE_SIZE];
    char listName[LSETTINGS_VALUE_SIZE];
    LSettingsScope scope;
    R record;  // keyPath "" once the walk has ended

    // Stands on the first record of list.
    explicit LSettingsListIteratorTemplate(const LSettingsListTemplate<R>& list) : scope(list.scope)
    {
        name[0] = 0;
        memcpy(listPath, list.listPath, sizeof(listPath));
        memcpy(listName, list.listName, sizeof(listName));
        record.scope = scope;
        Step();
    }

    bool IsEnded() const { return !record.IsValid(); }

    // Steps to the next record; false when the walk has ended.
    bool Next()
    {
        if (IsEnded())
            return false;
        return Step();
    }

private:
    bool Step()
    {
        LStringLongTemplate<char> previous(name), next;
        record.SetKeyPath(nullptr);
        if (!listPath[0])
            return false;
        while (_LSettingPlistGetNextKey(scope, listPath, previous.c_str(), next)) {
            if (record.SetKeyPath(listPath, next.c_str())) {
                memcpy(name, next.c_str(), next.GetLength() + 1);
                return true;
            }
            previous = next;
        }
        return false;
    }
};
