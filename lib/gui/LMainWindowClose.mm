#import <AppKit/AppKit.h>

#include "gui/LMainWindow.h"

#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LMacWindowManager.h"
#include "LPlatformMainQueue.h"
#include "foundation/LSettings.h"
#include "gui/LCommandCodes.h"
#include "gui/LEventQueue.h"
#include "gui/LMainWindowRules.h"
#include "services/LHangDetector.h"
#include "services/LLaunchAtLogin.h"

// While the modal window asked to go is still closing, Close looks again (a bounded number of
// times); a modal window that refused stays, and so does the main window.
static constexpr int kCloseRetriesWhileClosing = 50;

NSView* LMainWindow::AreOtherModalsOpen() const
{
    NSWindow* modal = [NSApp modalWindow];
    if (!modal) return nil;
    NSView* view = [modal contentView];
    return view != contentView ? view : nil;
}

bool LMainWindow::CloseTopModalWindow()
{
    NSView* modal = AreOtherModalsOpen();
    LWindow* window = modal ? GetWindowFromView(modal) : nullptr;
    if (!window) return false;
    window->PostCommand(kCmdCancel);
    return true;
}

void LMainWindow::AskTerminate()
{
    if (bTerminateAsked) return;
    bTerminateAsked = true;
    LPlatformMainQueueAsync(^{
        if (pfnTerminate)
            pfnTerminate();
        else
            [NSApp terminate:nil];
    });
}

void LMainWindow::Close()
{
    LUserSettingSetString("ToolBarState", "Main", IsToolBarVisible() ? "1" : "0");
    NSView* modal = AreOtherModalsOpen();
    if (modal) {
        if (modal == closeRetryModal) {
            LWindow* window = GetWindowFromView(modal);
            bool closing = window && window->IsClosing();
            if (!closing || ++closeRetryCount > kCloseRetriesWhileClosing) {
                // The modal window did not go: the main window stays open.
                closeRetryModal = nil;
                closeRetryCount = 0;
                return;
            }
            PostCommand(kLCmdCloseRetry);
            return;
        }
        closeRetryModal = modal;
        closeRetryCount = 0;
        CloseTopModalWindow();
        PostCommand(kLCmdCloseRetry);
        return;
    }
    closeRetryModal = nil;
    closeRetryCount = 0;
    if (!contentView) return;
    LMacDispatchEvents();
    MainWindowDestroy();
    AskTerminate();
}

bool LMainWindow::CmExit()
{
    if (AreOtherModalsOpen() || !CmCancel()) return false;
    if (contentView && IsWindowReallyVisible(contentView)) {
        if ([cocoaWindow isMiniaturized] || ![cocoaWindow isVisible]) ShowWindow(true);
        Close();
    } else {
        Close();
        AskTerminate();
    }
    return true;
}

void LMainWindow::CmClose() { ShowWindow(false); }

void LMainWindow::MainWindowDestroy()
{
    if (aboutBox.contentView && !aboutBox.IsClosing()) aboutBox.Close(kCmdOk);
    pushClient.StopThreadNow();
    // The placement is read while the window is still on screen.
    WindowSizeSettingsStore("MainWindow");
    ShowWindow(false);
    [windowManager setResizableHandler:nullptr];
    LResizable::pWindow = nullptr;
    if ([contentView respondsToSelector:@selector(setKeyHandler:)]) [(LCocoaViewBase*)contentView setKeyHandler:nullptr];
    // The bars' views go with the window's: they let go of them first.
    infoBar.DestroyPaintControl();
    statusBar.painter.DestroyPaintControl();
    DestroyCommon();
    if (bSystemQuit) utilBase.bSkipCloseSequence = utilBase.bSkipCloseSequenceAll = true;
    utilBase.EvMainWindowUtilBaseDestroy(nil);
    char thanks[260];
    LUserSettingGetString("Settings", "Thanks", "", thanks);
    if (bSystemQuit && !LMainWindowFlagSet(thanks) && !LIsLaunchAtLoginUser() && LLaunchAtLoginUser())
        LUserSettingSetString("Settings", "MacLaunchAtLogin", "1");
    LDebugHangDetectorDestroy();
}
