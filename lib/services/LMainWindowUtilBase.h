// The services' part of the main window: the run's start time, the flags that suppress the
// close-time sequence, the product's home page, and the start-time and close-time hooks.
// Interim: the services issues replace the hooks; until then they record their calls and open,
// register or report nothing.
#pragma once

#include <time.h>

#include "gui/LGuiObjCTypes.h"

class LMainWindowUtilBase {
public:
    LMainWindowUtilBase();
    // Once (while "Settings"/"Thanks" is empty or "0"): writes "1" there and opens the
    // thank-you page. Interim: records the call only.
    void FirstExitAfterInstallCheck();
    // The close hook: run-time counters, the close-time sequence unless suppressed, the usage
    // counts. Interim: records the call (and whether the sequence was suppressed).
    void EvMainWindowUtilBaseDestroy(NSView* view);
    // Opens the suggestions page with the text.
    void CmHelpSendFeedback(const char* text);
    // Fields.
    time_t runStartTime;
    bool bSkipCloseSequence = false;     // set on a quit asked for by the system
    bool bSkipCloseSequenceAll = false;  // the same, for the services' second set of close-time pages
    char szHomePage[260] = {0};          // the product's home page
    char szHomePageEncoded[260] = {0};   // the same, percent-encoded
};
