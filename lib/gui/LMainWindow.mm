#import <AppKit/AppKit.h>

#include "gui/LMainWindow.h"

#include <string.h>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LMacWindowManager.h"
#include "LPlatformApplication.h"
#include "LPlatformOSVersion.h"
#include "foundation/LSettings.h"
#include "foundation/LUnixAppArguments.h"
#include "gui/LAlert.h"
#include "gui/LGuiImages.h"
#include "gui/LMainWindowRules.h"
#include "gui/LMainWindowTexts.h"
#include "gui/LMenuTable.h"
#include "gui/LMonitorInfo.h"
#include "services/LAboutVersionCheckWindow.h"
#include "services/LApplication.h"
#include "services/LApplicationSurvey.h"
#include "services/LHangDetector.h"
#include "services/LLaunchAtLogin.h"
#include "services/LOptionsCount.h"
#include "services/LVersionCheck.h"

static int MainWindowCells(float cell, float n) { return (int)(cell * n + 0.5f); }

// The application-local key monitor of the main window.
static NSEvent* LMainWindowKeyMonitor(LMainWindow& window, NSEvent* event);

LMainWindow::LMainWindow() : infoBar(*this), thanksTimer(*this)
{
    LoadToolBarState();
    @autoreleasepool {
        for (int i = 0; i < 2; i++)
            menuImages[i] = [LGuiCocoaImageLoadFromResourceID(341 + i) retain];
    }
    SetToolBarName("Main");
    LOptionsCountLoad();
    pInstance = this;
}

LMainWindow::~LMainWindow()
{
    if (pInstance == this) pInstance = nullptr;
    if (keyMonitor) [NSEvent lpRemoveMonitor:keyMonitor];
    keyMonitor = nil;
    for (NSImage*& image : menuImages) {
        [image release];
        image = nil;
    }
    thanksTimer.TimerRemove();
    if (contentView) {
        infoBar.DestroyPaintControl();
        statusBar.painter.DestroyPaintControl();
        DestroyCommon();
    }
}

void LMainWindow::SetToolBar(LWindow& window, const ToolBarItem* items, size_t n, const LKeyToCommandMap* keys,
                             size_t m)
{
    SetToolBarWithBuyOnlineShareSuiteAndHelp(window, items, n, keys, m);
}

void LMainWindow::SetToolBarSmallIcons(LWindow& window, const ToolBarItem* items, size_t n,
                                       const LKeyToCommandMap* keys, size_t m)
{
    SetToolBar(window, items, n, keys, m);
}

// ---- Start ----

bool LMainWindow::InitApplication()
{
    if (gargc > 1 && gargv && gargv[1] && strcmp(gargv[1], "-scheduled_launch") == 0)
        LApplication::bIsLaunchedFromScheduler = true;
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    if (!LMainWindowOSSupported(major, minor)) {
        char text[260];
        LMainWindowOSUnsupportedText(text);
        LAlert alert(nil, text, "Unsupported macOS version");
        alert.alertStyle = 2;
        snprintf(alert.button1, sizeof(alert.button1), "%s", "Quit");
        alert._Run();
        return false;
    }
    LVersionCheckUseWindows();
    char required[260];
    LUserSettingGetString("Settings", "OSCheckRequired", "", required);
    if (!LAboutCheckOSVersion(required[0] && strcmp(required, "0") != 0)) return false;
    LUserSettingDeleteItem("Settings", "OSCheckRequired");
    LApplication::ShowApplication();
    bool flag = false;
    if (RunApplicationSurveyThenQuit(flag)) return false;
    return true;
}

void LMainWindow::MainWindowInitCommon()
{
    // 1. The window, as large as the first screen's area.
    LRectangle screen;
    if (!LMonitorInfo::GetMonitorRect(1, screen)) screen = LRectangle{0, 0, 1024, 768};
    unsigned long style = NSTitledWindowMask | NSClosableWindowMask | NSMiniaturizableWindowMask | NSResizableWindowMask;
    if (!CreateCocoaWindow(screen.right - screen.left, screen.bottom - screen.top, style, false, nil)) return;
    [cocoaWindow setLevel:NSNormalWindowLevel];
    [cocoaWindow setHidesOnDeactivate:NO];
    [cocoaWindow setCollectionBehavior:[cocoaWindow collectionBehavior] | NSWindowCollectionBehaviorMoveToActiveSpace |
                                       NSWindowCollectionBehaviorManaged];
    // 2-5.
    SetCaptionDefaultDocument("");
    AddApplicationMenuItems();
    statusBar.StatusBarInit(contentView);
    infoBar.Init();
    pushClient.Init(&pushWindow);
    // 6. The previous run's marker.
    gLHangDetector.InitAndTest(contentView);
    // 7-8.
    PostCommand(kLCmdWindowReadyPost);
    [LAssociatedData setData:1 forObject:contentView withKey:&kHandleMouseEventsDirectly];
    // 9-10. Resizable, and the saved placement.
    LResizable::pWindow = this;
    minWidth = MainWindowCells(charWidthPixels, 100);
    minHeight = MainWindowCells(charHeightPixels, 20);
    [windowManager setResizableHandler:this];
    MinimumSizeSet(minWidth, minHeight);
    WindowSizeSettingsRestore("MainWindow", MainWindowCells(charWidthPixels, 150), MainWindowCells(charHeightPixels, 35), minWidth,
                              minHeight, false);
    // 11-13.
    InitDialog();
    if (!contentView) return;
    // The toolbar InitDialog made shows as it was left ("ToolBarState/Main").
    if (nativeToolbar && IsToolBarShown() != bToolBarVisible) ShowToolBar(bToolBarVisible);
    LUserSettingSetString("Settings", "FirstRun", "1");
    EnableControls();
    // 14. Keys: the content view's handler, and the application-wide monitor.
    if ([contentView respondsToSelector:@selector(setKeyHandler:)])
        [(LCocoaViewBase*)contentView setKeyHandler:static_cast<LKeyHandler*>(this)];
    LMainWindow* me = this;
    keyMonitor = [NSEvent lpAddLocalMonitorForEventsMatchingMask:(NSKeyDownMask | NSKeyUpMask)
                                                         handler:^NSEvent*(NSEvent* event) {
                                                             return LMainWindowKeyMonitor(*me, event);
                                                         }];
    // 15.
    if ([cocoaWindow respondsToSelector:@selector(setEnabled:)]) [(id)cocoaWindow setEnabled:YES];
    bInitialised = true;
    RelayoutControls(*this);
    // 16-17.
    SetMenuItemText(kCmdToggleToolbar, IsToolBarVisible() ? "Hide Toolbar" : "Show Toolbar");
    char shown[260];
    LUserSettingGetString("Settings", "MainWindowShownAtStartup", "", shown);
    if (shown[0] != '0') ShowWindow(true);
    // 18. The services' first-run hook.
    char thanks[260], atLogin[260];
    LUserSettingGetString("Settings", "Thanks", "", thanks);
    if (LMainWindowFlagSet(thanks)) return;
    LUserSettingGetString("Settings", "MacLaunchAtLogin", "", atLogin);
    if (LMainWindowFlagSet(atLogin)) {
        if (LIsLaunchAtLoginUser()) {
            utilBase.FirstExitAfterInstallCheck();
            LLaunchAtLoginUserRemove();
        }
        LUserSettingSetString("Settings", "MacLaunchAtLogin", "0");
    }
    // The later thank-you page waits for one particular browser of another system, which is
    // never the default browser here: nothing is scheduled.
}

static NSEvent* LMainWindowKeyMonitor(LMainWindow& window, NSEvent* event)
{
    if ([NSApp modalWindow] != nil) return event;
    LKey key = LKeyFromRawKeyEvent(event);
    const uint32_t held = LKey::kCommand | LKey::kOption | LKey::kControl;
    id responder = [[NSApp keyWindow] firstResponder];
    if (([responder isKindOfClass:[NSTextView class]] || [responder isKindOfClass:[NSTextField class]]) &&
        (key.Modifiers() & held) == 0)
        return event;
    if ([event type] == NSKeyDown) {
        LKeyHandler::KeyDown = key;
        bool used = [event isARepeat] ? window.EvKeyRepeat(key) : window.EvKeyDown(key);
        if (used) return nil;
        if (key.HasCommand()) return event;
        return window.EvChar((char)key.GetCharUCS2()) ? nil : event;
    }
    if ([event type] == NSKeyUp) {
        if (key.KeyCode() || key.Char()) LKeyHandler::KeyDown = LKey::Pressed(LKeyHandler::KeyDown.Modifiers(), false);
        LKey bare = LKey::Pressed(key.value & ~LKey::kModifierMask, key.capsLock != 0);
        bool used = [event isARepeat] ? window.EvKeyRepeat(bare) : window.EvKeyUp(bare);
        if (used) return nil;
    }
    return event;
}

void LMainWindow::SetCaptionDefaultDocument(const char* document, bool)
{
    char caption[260];
    bool represented = false;
    LMainWindowCaption(document, caption, represented);
    SetCaption(caption);
    if (represented && cocoaWindow)
        [cocoaWindow setTitleWithRepresentedFilename:[NSString stringWithUTF8String:document] ?: @""];
}

void LMainWindow::EvDeactivate()
{
    pushClient.keyWindow = false;
    LMacKeyDialog<LDialog>::EvDeactivate();
}

void LMainWindow::EvActivate()
{
    pushClient.keyWindow = true;
    if (bActivatedOnce) return;
    bActivatedOnce = true;
    thanksTimer.TimerSet(1800000);
}

// ---- Layout and placement ----

void LMainWindow::LayoutControls(int x, int y, int w, int h) { LDialog::LayoutControls(x, y, w, h); }

bool LMainWindow::LayoutControls(int w, int h)
{
    int x = 0, y = GetToolBarHeight();
    LStatusBar::StatusBarLayout(contentView, w, h);
    infoBar.Layout(x, y, w, h);
    LayoutControls(x, y, w, h - y);
    return true;
}

void LMainWindow::WindowSizeSettingsStore(const char* section)
{
    // Width and Height stay the whole frame, as the window core stores and restores them.
    LDialog::WindowSizeSettingsStore(section);
}

// ---- Apple events ----

void LMainWindow::ShowAllMiniaturised()
{
    for (NSWindow* w in [[[NSApp windows] copy] autorelease])
        if ([w isMiniaturized]) [w deminiaturize:nil];
}

int LMainWindow::EvAppleEvent(LPlatformAppleEventDescriptor* event, id)
{
    uint32_t eventID = 0;
    if (![event getAttribute:kLAppleEventKeywordEventID type:nullptr value:&eventID]) return 0;
    if (eventID == kLAppleEventOpenApplication || eventID == kLAppleEventReopenApplication) {
        char shown[260];
        LUserSettingGetString("Settings", "MainWindowShownAtStartup", "", shown);
        if (shown[0] == '0') {
            LWindow* bound = contentView ? GetWindowFromView(contentView) : nullptr;
            if (!bound || !bound->cocoaWindow || ![bound->cocoaWindow isMiniaturized]) return 0;
        }
        ShowAllMiniaturised();
        [cocoaWindow orderFrontRegardless];
        LApplication::ShowApplication();
        return 0;
    }
    if (eventID == kLAppleEventQuitApplication) {
        // The session's quit is under way already: it ends the program anyway.
        if (uSystemQuitDueMs) return 0;
        bSystemQuit = false;
        uint32_t type = 0, why = 0;
        if ([event getAttribute:kLAppleEventKeywordQuitReason type:&type value:&why])
            bSystemQuit = why == kLAppleEventQuitAll || why == kLAppleEventRestart || why == kLAppleEventLogOut ||
                          why == kLAppleEventShutDown;
        ShowAllMiniaturised();
        [cocoaWindow orderFrontRegardless];
        LApplication::ShowApplication();
        if (CmExit()) return 0;
        // The session ends the program whatever is open (it kills what stays): not refused.
        if (bSystemQuit) {
            BeginSystemQuit();
            return 0;
        }
        return -128;
    }
    return 0;
}
