// One notification of the maker's notification file: its conditions, text and two buttons.
//
// The file holds one notification per line, each a query string of percent-encoded key=value
// pairs joined by '&' (id, os, osmin, osmax, appmin, appmax, svnmin, svnmax, datemin, datemax,
// vital, body, btn1act, btn1label, btn1data, btn2act, btn2label, btn2data). Reading ends at the
// first empty line.
#pragma once

#include <stdio.h>
#include <time.h>

#include "foundation/LStringLongTemplate.h"

enum {
    kLPushNotificationTextSize = 260,
    kLPushNotificationNoBound = 0x7fffffff,
    kLPushNotificationAppVersion = 500,  // "5.00"
    kLPushNotificationBuildRevision = 826739,
    kLPushNotificationRemindSeconds = 43200,
};

enum LPushNotificationOS { kLPushOSUnknown = -1,
                           kLPushOSAny = 0,
                           kLPushOSMac = 1,
                           kLPushOSWin = 2 };

enum LPushNotificationAction {
    kLPushActionUnknown = -1,
    kLPushActionNone = 0,
    kLPushActionWebPage = 1,
    kLPushActionInstall = 2,
    kLPushActionLater = 3,
};

class LPushNotificationData {
public:
    struct Button {
        int action = kLPushActionNone;
        char label[kLPushNotificationTextSize] = "";
        LStringLongTemplate<char> data;  // the address of a web page; "" for the other actions
        char comp[kLPushNotificationTextSize] = "";
        char key[kLPushNotificationTextSize] = "";
        bool swift = false;

        // Fills data, comp, key and swift from the button's data text by its action.
        void DataRead(const char* text);
        void Reset();
    };

    char id[kLPushNotificationTextSize];
    int os;
    long osmin, osmax, appmin, appmax, svnmin, svnmax;
    char datemin[kLPushNotificationTextSize];
    char datemax[kLPushNotificationTextSize];
    char body[kLPushNotificationTextSize];
    Button button1, button2;
    LPushNotificationData* next;  // the list this notification is in (not owned)

    LPushNotificationData();

    void Reset();

    // Reads the next line of file. False at an empty line or the end of the file. True otherwise,
    // with supported false when the line's "vital" names a key this reader does not know, or when
    // its id could not name a settings record (empty, '/', a control character, over 259 bytes).
    bool Read(FILE* file, bool& supported);
    // The same over one line's text (no line end).
    void ReadLine(const char* line, bool& supported);

    // Whether it may be shown now: the user's answers, the system, this program's version and
    // build, the dates.
    bool CanShow() const { return CanShow(time(nullptr)); }
    bool CanShow(time_t now) const;
    // Its id and body are set and its bounds and buttons are consistent.
    bool IsWellFormed() const;

    // Store the user's answer now ("Viewed" or "RemindLater"), deleting the other one.
    bool ViewedSet() const { return ViewedSet(time(nullptr)); }
    bool ViewedSet(time_t now) const;
    bool RemindLaterSet() const { return RemindLaterSet(time(nullptr)); }
    bool RemindLaterSet(time_t now) const;
};
