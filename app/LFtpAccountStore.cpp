/*
 * Builds the key paths of the site store one component at a time and reads its levels back through
 * the settings list. Each path builder below the label calls the one for the level above, so a
 * label or server that cannot name a key fails the whole path. GetUserKey finds the record number
 * of a user; LFtpAccountFreeNumber finds a number for a new record.
 */
#include "LFtpAccountStore.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "foundation/LSettingsList.h"
#include "foundation/LSettingsRecord.h"

typedef LSettingsListTemplate<LUserSettingsRecord> LUserSettingsList;
typedef LSettingsListIteratorTemplate<LUserSettingsRecord> LUserSettingsIterator;

bool LFtpAccountLabelPath(char* out, const char* label)
{
    return _LSettingMakeRecordPath(out, LFTPACCOUNTS_PATH, label);
}

bool LFtpAccountServerPath(char* out, const char* label, const char* server)
{
    char labelPath[LSETTINGS_VALUE_SIZE];
    if (!LFtpAccountLabelPath(labelPath, label)) {
        out[0] = 0;
        return false;
    }
    return _LSettingMakeRecordPath(out, labelPath, server);
}

bool LFtpAccountRecordPath(char* out, const char* label, const char* server, const char* number)
{
    char serverPath[LSETTINGS_VALUE_SIZE];
    if (!LFtpAccountServerPath(serverPath, label, server)) {
        out[0] = 0;
        return false;
    }
    return _LSettingMakeRecordPath(out, serverPath, number);
}

bool LFtpAccountPathExists(const char* path)
{
    // A record exists as long as some key begins with its path. The path must end in '/', or
    // record "1" would seem to exist because of "10".
    return path && path[0] && _LSettingTestAnyKeyWithPrefix(kLSettingsCurrentUser, path);
}

void LFtpAccountSubRecords(const char* listPath, std::vector<std::string>& names)
{
    names.clear();
    LUserSettingsList list(listPath);
    for (LUserSettingsIterator it(list); !it.IsEnded(); it.Next())
        if (LFtpAccountPathExists(it.record.keyPath))
            names.push_back(it.name);
}

void LFtpAccountFields(const char* listPath, std::vector<std::string>& names)
{
    names.clear();
    LUserSettingsList list(listPath);
    for (LUserSettingsIterator it(list); !it.IsEnded(); it.Next()) {
        // The mirror of LFtpAccountSubRecords: here the key itself must hold a value, there
        // something must lie below it.
        std::string key = std::string(list.listPath) + it.name;
        if (_LSettingTestKeyExists(kLSettingsCurrentUser, key.c_str()))
            names.push_back(it.name);
    }
}

bool LFtpAccountIsRecordNumber(const char* name)
{
    size_t n = strlen(name);
    // Nine digits fit a long, and without leading zeros a number has one spelling, so GetUserKey
    // can go from text to long and back to the same key.
    if (n == 0 || n > 9 || (n > 1 && name[0] == '0'))
        return false;
    for (size_t i = 0; i < n; i++)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

bool LFtpAccountFreeNumber(const char* serverPath, char* out)
{
    // The first gap is taken: with records 0, 1 and 3 the result is "2".
    for (long n = 0; n < 1000000000L; n++) {
        char number[16], path[LSETTINGS_VALUE_SIZE];
        snprintf(number, sizeof(number), "%ld", n);
        if (!_LSettingMakeRecordPath(path, serverPath, number))
            break;
        if (!LFtpAccountPathExists(path)) {
            strcpy(out, number);
            return true;
        }
    }
    out[0] = 0;
    return false;
}

bool GetUserKey(const char* label, const char* server, const char* user, char* out)
{
    out[0] = 0;
    char serverPath[LSETTINGS_VALUE_SIZE];
    if (!user || !LFtpAccountServerPath(serverPath, label, server))
        return false;
    std::vector<std::string> names;
    LFtpAccountSubRecords(serverPath, names);
    std::vector<long> numbers;
    for (const std::string& name : names)
        if (LFtpAccountIsRecordNumber(name.c_str()))
            numbers.push_back(atol(name.c_str()));
    // The store walks names as text, "10" before "2". Sorted as numbers, the lowest one wins when
    // two records hold the same user.
    std::sort(numbers.begin(), numbers.end());
    for (long n : numbers) {
        char number[16];
        snprintf(number, sizeof(number), "%ld", n);
        LUserSettingsRecord record;
        if (!record.SetKeyPath(serverPath, number))
            continue;
        char userName[LSETTINGS_VALUE_SIZE];
        record.GetString("UserName", "", userName);
        if (strcmp(userName, user) == 0) {
            strcpy(out, number);
            return true;
        }
    }
    return false;
}
