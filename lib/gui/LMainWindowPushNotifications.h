// The main window as the notification client sees it: commands posted to it, its info bar, and
// the sibling's install-and-launch job in a progress window over it.
#pragma once

#include "services/LPushNotificationClient.h"

class LMainWindow;

class LMainWindowPushNotifications : public LPushNotificationWindow {
public:
    explicit LMainWindowPushNotifications(LMainWindow& window) : owner(window) {}

    void PostCommand(int command) override;
    void ShowInfoBar(const char* body, const char* label1, int command1, const char* label2, int command2,
                     int closeCommand) override;
    int RunInstallAndLaunch(const char* title, const char* key) override;

    LMainWindow& owner;
};
