// The push-notification client of the main window: its thread receives notifications and shows
// them in the main window's info bar (commands 810 show, 811 first button, 812 second button,
// 813 close).
// Interim: the services issues replace this file; no thread starts and no command is taken.
#pragma once

class LMainWindow;

class LPushNotificationClient {
public:
    LPushNotificationClient() {}
    // Tells the thread to stop and waits for it when it had started (none here).
    ~LPushNotificationClient() {}
    LPushNotificationClient(const LPushNotificationClient&) = delete;
    LPushNotificationClient& operator=(const LPushNotificationClient&) = delete;
    // Keeps the window (the thread would start when "Settings"/"Runs" is above 1).
    void Init(LMainWindow& window);
    // True when the command was the client's. Interim: false.
    bool Command(int id, int code);
    // The main window closes: the window pointer is cleared and the thread told to stop, not waited for.
    void StopAtClose();
    LMainWindow* pMainWindow = nullptr;
    bool bThreadStarted = false;
};
