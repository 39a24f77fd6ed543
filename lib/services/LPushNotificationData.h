// One push notification; deleting it frees its two owned button texts.
// Interim: a plain type until the push-notification client of the services issues.
#pragma once

#include <stdlib.h>

struct LPushNotificationData {
    LPushNotificationData() {}
    ~LPushNotificationData()
    {
        free(szButton1);
        free(szButton2);
    }
    LPushNotificationData(const LPushNotificationData&) = delete;
    LPushNotificationData& operator=(const LPushNotificationData&) = delete;
    char szMessage[260] = {0};
    char* szButton1 = nullptr;  // owned (malloc)
    char* szButton2 = nullptr;  // owned (malloc)
};
