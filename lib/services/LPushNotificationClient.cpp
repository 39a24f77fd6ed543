// The notification client's thread and the info bar's commands.
#include "services/LPushNotificationClient.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include "foundation/LFile.h"
#include "foundation/LSettings.h"
#include "net/LHTTPDownloadFile.h"
#include "services/LOpenWebPage.h"
#include "services/LSiblingApplications.h"
#include "services/LTarvoEndpoints.h"

namespace {

const char kSection[] = "PushNotifications";

time_t SystemTime() { return time(nullptr); }

}  // namespace

bool LPushNotificationGetCopyPath(char* out)
{
    char folder[LFile::PathBufferSize];
    if (!LFile::GetUserDataFolderApp(folder))
        return false;
    return LFile::_MakeFilePath(out, folder, "notifications-en.txt", "") >= 0;
}

void LPushNotificationGetFileURL(char* out, size_t size)
{
    snprintf(out, size, "%s/components/notifications/ravelinftp.txt", LTarvoEndpointGet(kLTarvoUpdate));
}

// The thread waits five minutes before its first look and one minute between attempts to show
// something.
LPushNotificationClient::LPushNotificationClient()
    : mainWindow(nullptr), infoBarShowing(false), keyWindow(false), firstWaitMs(300000), retryWaitMs(60000), clock(&SystemTime)
{
}

// ThreadFunction works on this object's members, so the stop is requested here while they still
// exist.
LPushNotificationClient::~LPushNotificationClient() { StopThreadNow(); }

void LPushNotificationClient::Init(LPushNotificationWindow* window)
{
    mainWindow = window;
    // With the count missing or at 1, as on a first run, no thread is started.
    if (LUserSettingGet<long>("Settings", "Runs", 0) > 1)
        Start(4);
}

// Leaves a readable copy of the notification file at outPath, downloading it at most once per
// kLPushPollSeconds. False means there is nothing to read this time.
bool LPushNotificationClient::DataFileGet(char* outPath)
{
    if (!LPushNotificationGetCopyPath(outPath))
        return false;
    long long polled = 0;
    char text[LSETTINGS_VALUE_SIZE];
    if (LUserSettingGetString(kSection, "Polled", "", text))
        polled = strtoll(text, nullptr, 10);
    time_t now = Now();
    // Within the interval the existing copy is used without any network access.
    if (polled > 0 && (long long)now - polled < kLPushPollSeconds)
        return access(outPath, R_OK) == 0;
    char url[520];
    LPushNotificationGetFileURL(url, sizeof url);
    // The download writes a temporary file beside the copy and replaces the copy only when whole.
    int result = ProcessHTTPDownloadFile(*this, url, outPath, true);
    // A stopped download leaves "Polled" as it was, so the next run tries again. A failed one does
    // store the time, and the next attempt waits out the interval.
    if (result == 1)
        return false;
    snprintf(text, sizeof text, "%lld", (long long)now);
    LUserSettingSetString(kSection, "Polled", text);
    return result == 0;
}

// True tells the thread to finish: a notification was shown, or no window exists to show one.
// False asks for another attempt after retryWaitMs.
bool LPushNotificationClient::TryShow(LPushNotificationData* list)
{
    for (LPushNotificationData* n = list; n && !IsToStop(); n = n->next) {
        if (!n->CanShow(Now()))
            continue;
        if (!mainWindow)
            return true;
        // The first notification that may be shown holds its place: while the bar is occupied or
        // the window is not key, later ones are not tried instead.
        if (infoBarShowing.load() || !keyWindow.load())
            return false;
        Show(*n);
        return true;
    }
    return false;
}

void LPushNotificationClient::ThreadFunction()
{
    if (ProcessWait(firstWaitMs) != 0)
        return;
    char path[LFile::PathBufferSize];
    if (!DataFileGet(path))
        return;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The lock is not waited for; if another process holds the file exclusively, this run shows
    // nothing.
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
        close(fd);
        return;
    }
    FILE* file = fdopen(fd, "r");
    if (!file) {
        // Once fdopen succeeds the descriptor belongs to file, and fclose closes it; closing it by
        // hand is right just on this path.
        close(fd);
        return;
    }
    LPushNotificationData* first = nullptr;
    // last points at the link to fill next, so nodes keep the order of the file without a special
    // case for the first.
    LPushNotificationData** last = &first;
    for (;;) {
        if (IsToStop())
            break;
        LPushNotificationData* n = new LPushNotificationData;
        bool supported = false;
        if (!n->Read(file, supported)) {
            delete n;
            break;
        }
        if (!supported) {
            delete n;
            continue;
        }
        *last = n;
        last = &n->next;
    }
    fclose(file);
    while (!IsToStop()) {
        if (TryShow(first))
            break;
        if (ProcessWait(retryWaitMs) != 0)
            break;
    }
    // Each exit from the loop above comes here, so the nodes are freed after a stop too. Show has
    // copied what it needs.
    while (first) {
        LPushNotificationData* n = first->next;
        delete first;
        first = n;
    }
}

// Called from the thread. The copy must be complete before the command is posted, because CmShow
// reads notification; next is cleared since the list is freed soon after.
void LPushNotificationClient::Show(const LPushNotificationData& data)
{
    notification = data;
    notification.next = nullptr;
    if (mainWindow)
        mainWindow->PostCommand(kLPushCmdShow);
}

bool LPushNotificationClient::Command(int command, int)
{
    switch (command) {
    case kLPushCmdShow:
        CmShow();
        return true;
    case kLPushCmdButton1:
        CmButton(notification.button1);
        return true;
    case kLPushCmdButton2:
        CmButton(notification.button2);
        return true;
    case kLPushCmdClose:
        CmClose();
        return true;
    default:
        return false;
    }
}

// A second button appears just beside a first one; a missing button is passed as an empty label
// with command 0.
void LPushNotificationClient::CmShow()
{
    if (!mainWindow)
        return;
    const LPushNotificationData& n = notification;
    bool one = n.button1.action != kLPushActionNone;
    bool two = one && n.button2.action != kLPushActionNone;
    mainWindow->ShowInfoBar(n.body, one ? n.button1.label : "", one ? kLPushCmdButton1 : 0,
                            two ? n.button2.label : "", two ? kLPushCmdButton2 : 0, kLPushCmdClose);
}

void LPushNotificationClient::CmButton(const LPushNotificationData::Button& button)
{
    // Reset empties the id, which makes this test fail, so a second click on the same notification
    // does nothing.
    if (!notification.IsWellFormed())
        return;
    LPushNotificationData::Button copy = button;  // the notification is reset after the action
    ActionRun(copy);
    notification.Reset();
}

// Closing the bar counts as having seen the notification. The answer is stored under its id, so it
// has to be written before Reset.
void LPushNotificationClient::CmClose()
{
    notification.ViewedSet(Now());
    notification.Reset();
}

void LPushNotificationClient::ActionRun(const LPushNotificationData::Button& button)
{
    switch (button.action) {
    case kLPushActionWebPage:
        LOpenWebPageChecked(button.data.c_str());
        notification.ViewedSet(Now());
        break;
    case kLPushActionInstall:
        // Just a result of 0 marks it as viewed; after a failed or cancelled install the
        // notification can be offered again.
        if (ApplicationInstallAndRun(button.key, button.key, false) == 0)
            notification.ViewedSet(Now());
        break;
    case kLPushActionLater:
        notification.RemindLaterSet(Now());
        break;
    default:
        break;
    }
}

int LPushNotificationClient::ApplicationInstallAndRun(const char* text, const char* key, bool)
{
    // Only the maker's own programs are installed from a notification.
    if (!mainWindow || !key || !LLaunchFindApplicationProperties(key))
        return 2;
    // The extra bytes leave room for "Run " in front of a key of full length.
    char title[kLPushNotificationTextSize + 8];
    snprintf(title, sizeof title, "Run %s", text ? text : key);
    return mainWindow->RunInstallAndLaunch(title, key);
}
