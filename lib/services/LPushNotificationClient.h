// The notification client: a thread of the main window that fetches the maker's notification
// file at most once a week, picks the first notification that may be shown and hands it to the
// main window's info bar (command 810); the window passes the bar's commands 811-813 back here.
#pragma once

#include <time.h>

#include <atomic>

#include "foundation/LThread.h"
#include "services/LPushNotificationData.h"

enum {
    kLPushCmdShow = 810,
    kLPushCmdButton1 = 811,
    kLPushCmdButton2 = 812,
    kLPushCmdClose = 813,
    kLPushPollSeconds = 604800,
};

// What the client needs of the main window. PostCommand may be called from any thread; the
// others run on the main thread.
class LPushNotificationWindow {
public:
    virtual ~LPushNotificationWindow() {}
    virtual void PostCommand(int command) = 0;
    // Shows the info bar: label2 only with label1; a command of 0 has no button.
    virtual void ShowInfoBar(const char* body, const char* label1, int command1, const char* label2, int command2,
                             int closeCommand) = 0;
    // Runs the install-and-launch job of the sibling program key in a progress window titled
    // title over the window; its result (0 done).
    virtual int RunInstallAndLaunch(const char* title, const char* key) = 0;
};

class LPushNotificationClient : public LThread {
public:
    LPushNotificationWindow* mainWindow;  // not owned
    LPushNotificationData notification;   // the one being shown (main thread after 810)
    // Kept by the main thread, read by the client's thread.
    std::atomic<bool> infoBarShowing;
    std::atomic<bool> keyWindow;
    // Waits and clock (tests shorten and move them).
    unsigned firstWaitMs;
    unsigned retryWaitMs;
    time_t (*clock)();

    LPushNotificationClient();
    ~LPushNotificationClient() override;

    // Remembers the window and starts the thread from the second run on ("Settings/Runs" above 1).
    void Init(LPushNotificationWindow* window);
    void ThreadFunction() override;
    // The local copy of the notification file, downloaded when the last attempt is a week old.
    // False when there is no copy to read.
    bool DataFileGet(char* outPath);
    // Copies the notification into the client and posts 810 (the client's thread).
    void Show(const LPushNotificationData& data);
    // Commands 810-813 (main thread); true when handled.
    bool Command(int command, int code);
    void ActionRun(const LPushNotificationData::Button& button);
    int ApplicationInstallAndRun(const char* text, const char* key, bool flag);

private:
    void CmShow();
    void CmButton(const LPushNotificationData::Button& button);
    void CmClose();
    time_t Now() const { return clock ? clock() : time(nullptr); }
    // Goes through the list once; true when one was shown or the thread is to end.
    bool TryShow(LPushNotificationData* list);
};

// The copy of the notification file in the per-user data folder; false when it has no path.
bool LPushNotificationGetCopyPath(char* out);
// The address of the notification file on the maker's update host.
void LPushNotificationGetFileURL(char* out, size_t size);
