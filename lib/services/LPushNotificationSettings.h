// What the user answered to each notification: records 'PushNotifications/<id>/' holding the time
// of the answer in seconds, "Viewed" or "RemindLater" (setting one deletes the other).
#pragma once

#include <time.h>

#include "foundation/LSettingsList.h"
#include "foundation/LSettingsRecord.h"

#define kLPushNotificationListName "PushNotifications"

class LPushNotificationSettingsRecord : public LUserSettingsRecord {
public:
    bool ViewedSet(time_t now);
    long ViewedGet() const;
    bool RemindLaterSet(time_t now);
    long RemindLaterGet() const;

private:
    bool SetTime(const char* field, const char* other, time_t now);
    long GetTime(const char* field) const;
};

class LPushNotificationSettingsList : public LSettingsListTemplate<LPushNotificationSettingsRecord> {
public:
    LPushNotificationSettingsList() : LSettingsListTemplate<LPushNotificationSettingsRecord>(kLPushNotificationListName) {}

    // The record of a notification id; false when the id cannot name a record.
    bool GetRecord(const char* id, LPushNotificationSettingsRecord& record) const;
};
