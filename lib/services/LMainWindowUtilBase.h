// The services' part of the main window: the run's start time, the flags that suppress the
// close-time sequence, the product's home page and share address, and the close-time sequence with its thank-you
// pages, rating dialog and survey. Main thread.
#pragma once

#include <time.h>

#include "gui/LGuiObjCTypes.h"

class LMainWindowUtilBase {
public:
    LMainWindowUtilBase();
    virtual ~LMainWindowUtilBase() {}
    LMainWindowUtilBase(const LMainWindowUtilBase&) = delete;
    LMainWindowUtilBase& operator=(const LMainWindowUtilBase&) = delete;

    // The close hook: the run's duration, the close-time sequence unless suppressed, the command
    // usage counts.
    void EvMainWindowUtilBaseDestroy(NSView* view);
    // Days used, long-term page, first-exit page, one-week page, survey or rating, related
    // programs: in this order.
    void MainWindowCloseProgramSequence(NSView* view);
    // Once (while "Settings"/"Thanks" is empty or "0"): writes "1" there, opens the thank-you
    // page and schedules the survey.
    void FirstExitAfterInstallCheck();
    // In the second week after the install: the one-week page, once.
    void ThanksForTheWeekCheck();
    // The long-term page after 180 and 365 days; true when it opened.
    bool TrackingCheckLongTerm();
    // Counts the close; the ninth asks for the rating.
    void CheckRateIt(NSView* view);
    // The rating choice dialog; a choice opens the rating page.
    virtual void RateItDialogOpen(NSView* view);
    // The survey wizard (LApplicationLikeSurvey); true when the user asked to run the program again.
    virtual bool RunLikeSurvey();
    // The reminder of the related programs at its close.
    virtual void CheckRelatedPrograms(NSView* view);
    // The clock of the checks (seconds since 1970).
    virtual time_t Now() const { return time(nullptr); }
    // Opens the suggestions page with the text.
    void CmHelpSendFeedback(const char* text);
    // The share command 9311: the share service's status page for the share address.
    void CmShareTwitter();
    // One more day of use when today differs from the last day the program ran.
    void TrackDaysUsedProgram();
    // outHost (260 bytes): the base URL of the first-exit page's host.
    void TrackingDomainThanksPageGet(char* outHost);

    // Fields.
    time_t runStartTime;
    bool bSkipCloseSequence = false;     // set on a quit asked for by the system
    bool bSkipCloseSequenceAll = false;  // the same, for the services' second set of close-time pages
    char szHomePage[260] = {0};          // the product's home page
    char szHomePageEncoded[260] = {0};   // the same, percent-encoded
    char szSharePage[260] = {0};         // the home page without its scheme: the share commands' address
};

// The rating dialog's choices (5000-5003) and the rating each gives (id - 4999).
enum { kLRateItLove = 5000,
       kLRateItOk = 5001,
       kLRateItNeedsWork = 5002,
       kLRateItHate = 5003 };
