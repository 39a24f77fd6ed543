// The user's answers to notifications in the preferences store.
#include "services/LPushNotificationSettings.h"

#include <stdio.h>
#include <stdlib.h>

// The new answer is stored before the other one is deleted, so a failed write returns false with
// the earlier answer still in place.
bool LPushNotificationSettingsRecord::SetTime(const char* field, const char* other, time_t now)
{
    char value[32];
    snprintf(value, sizeof value, "%d", (int)now);
    if (!SetString(field, value))
        return false;
    if (TestFieldExists(other))
        DeleteField(other);
    return true;
}

// Gives 0 for a missing field and also for text that does not begin with a number, so 0 reads as
// "not answered".
long LPushNotificationSettingsRecord::GetTime(const char* field) const
{
    char value[LSETTINGS_VALUE_SIZE];
    if (!GetString(field, value))
        return 0;
    return strtol(value, nullptr, 10);
}

bool LPushNotificationSettingsRecord::ViewedSet(time_t now) { return SetTime("Viewed", "RemindLater", now); }
long LPushNotificationSettingsRecord::ViewedGet() const { return GetTime("Viewed"); }
bool LPushNotificationSettingsRecord::RemindLaterSet(time_t now) { return SetTime("RemindLater", "Viewed", now); }
long LPushNotificationSettingsRecord::RemindLaterGet() const { return GetTime("RemindLater"); }

// The record takes over the list's scope, so its answers are kept where the list looks for them;
// the result is SetKeyPath's verdict on the id.
bool LPushNotificationSettingsList::GetRecord(const char* id, LPushNotificationSettingsRecord& record) const
{
    record.scope = scope;
    return record.SetKeyPath(listPath, id);
}
