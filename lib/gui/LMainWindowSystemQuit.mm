// LMainWindow: a quit asked for by the session (log-out, shut-down: SIGTERM here). The session
// does not wait for a refusal, it kills what stays; so the open modal windows are cancelled, the
// top one first, and the usual close sequence follows once none is left.
#import <AppKit/AppKit.h>

#include "gui/LMainWindow.h"

#include "LPlatformApplication.h"
#include "LPlatformMainQueue.h"
#include "foundation/LSettings.h"

#include <stdio.h>

namespace {

unsigned gSystemQuitRun;  // tells a step of an earlier run (or an earlier window) from this one's

}  // namespace

void LMainWindow::BeginSystemQuit()
{
    uint64_t now = LPlatformMonotonicMilliseconds();
    uSystemQuitDueMs = now + uSystemQuitWaitMs;
    uSystemQuitAskedMs = 0;
    systemQuitModal = nil;
    gSystemQuitRun++;
    SystemQuitStep();
}

void LMainWindow::SystemQuitStep()
{
    if (!uSystemQuitDueMs) return;
    uint64_t now = LPlatformMonotonicMilliseconds();
    NSView* modal = AreOtherModalsOpen();
    if (!modal) {
        uSystemQuitDueMs = 0;
        systemQuitModal = nil;
        if (!CmExit()) SystemQuitNow();
        return;
    }
    if (now >= uSystemQuitDueMs) {
        fprintf(stderr, "Ravelin FTP: a window did not close for the session's quit; the program ends anyway\n");
        uSystemQuitDueMs = 0;
        systemQuitModal = nil;
        SystemQuitNow();
        return;
    }
    // The top modal window is asked once (its cancel may do work or ask a question of its own);
    // again only when it is still there, not closing, a while later.
    LWindow* window = GetWindowFromView(modal);
    bool closing = window && window->IsClosing();
    if (!closing && (modal != systemQuitModal || now - uSystemQuitAskedMs >= kSystemQuitAskAgainMs)) {
        systemQuitModal = modal;
        uSystemQuitAskedMs = now;
        // A panel of the toolkit's own (no window object of ours) gets the toolkit's cancel.
        if (!CloseTopModalWindow()) LPlatformStopModalWithCode(NSCancelButton);
    }
    LMainWindow* self = this;
    unsigned run = gSystemQuitRun;
    LPlatformMainQueueAfter(kSystemQuitStepMs, ^{
        if (pInstance == self && run == gSystemQuitRun) self->SystemQuitStep();
    });
}

// The close sequence without waiting for what still stands, then the end of the program.
void LMainWindow::SystemQuitNow()
{
    LUserSettingSetString("ToolBarState", "Main", IsToolBarVisible() ? "1" : "0");
    if (contentView) MainWindowDestroy();
    AskTerminate();
}
