// The main window base on a real window: its menus against the tables, the toolbar item's
// title, hiding and reopening, the close sequence with and without a modal dialog, the quit
// event, the start-time OS check, the about box and the info bar.
#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <stdio.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LPlatformAppleEvents.h"
#include "LPlatformMainQueue.h"
#include "foundation/LSettings.h"
#include "foundation/LSharedSettings.h"
#import "cocoa/LCocoaViewBase.h"
#include "gui/LControlFlags.h"
#include "gui/LMainMenu.h"
#include "gui/LMainWindow.h"
#include "gui/LModalAnswerer.h"
#include "gui/LWindowsArrange.h"
#include "services/LInstallIID.h"
#include "services/LOSVersion.h"
#include "services/LCloseTimeChecks.h"
#include "services/LShareLinks.h"
#include "services/support/RecordingOpener.h"
#include "services/support/TarvoTestSite.h"
#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"
#include "support/GuiTestDialog.h"
#include "support/GuiTestWindow.h"
#include "support/ScopedEnv.h"
#include "support/TestFileTree.h"

namespace {

int gTerminations = 0;
void CountTermination() { gTerminations++; }

class TestMainWindow : public LMainWindow {
public:
    std::vector<LMenuItem> table;
    std::vector<int> commands;
    std::string chars;
    int settings = 0;
    bool withInput = false;
    bool withToolBar = false;
    void InitDialog() override
    {
        SetMenu(table.data(), table.size(), nullptr, 0);
        if (withToolBar) {
            static const ToolBarItem kItems[] = {{kTypePlain, 4001, 100, "Connect", "Connect", "Connect", 0, 0}};
            SetToolBar(*this, kItems, 1, nullptr, 0);
        }
        if (withInput) {
            LInputFlags flags;
            AddInput(501, flags, 20, 20, 200);
        }
    }
    bool EvChar(char c) override
    {
        chars += c;
        return true;
    }
    void CmSettings() override { settings++; }
    void Command(int id, int code) override
    {
        commands.push_back(id);
        LMainWindow::Command(id, code);
    }
};

struct MenuRow {
    const char* title;  // nullptr: a separator
    int tag;
    const char* key;  // the key equivalent, "" for none
    unsigned modifiers;
};

void ExpectMenu(NSMenu* menu, const std::vector<MenuRow>& rows, const char* name)
{
    ASSERT_NE(nil, menu) << name;
    ASSERT_EQ((NSInteger)rows.size(), [menu numberOfItems]) << name;
    for (size_t i = 0; i < rows.size(); i++) {
        NSMenuItem* item = [menu itemAtIndex:(NSInteger)i];
        if (!rows[i].title) {
            EXPECT_TRUE([item isSeparatorItem]) << name << " row " << i;
            continue;
        }
        EXPECT_STREQ(rows[i].title, [[item title] UTF8String]) << name << " row " << i;
        if (rows[i].tag) EXPECT_EQ(rows[i].tag, [item tag]) << name << " row " << i;
        EXPECT_STREQ(rows[i].key, [[item keyEquivalent] UTF8String]) << name << " row " << i;
        if (rows[i].key[0])
            EXPECT_EQ(rows[i].modifiers, (unsigned)([item keyEquivalentModifierMask] &
                                                    (NSCommandKeyMask | NSAlternateKeyMask | NSShiftKeyMask)))
                << name << " row " << i;
    }
}

NSMenu* Submenu(const char* title)
{
    NSMenu* main = [NSApp mainMenu];
    for (NSMenuItem* item in [main itemArray])
        if ([[item title] isEqualToString:[NSString stringWithUTF8String:title]]) return [item submenu];
    return nil;
}

// The title of the main menu's item with the tag, "" when there is none.
std::string MenuTitle(int tag)
{
    for (NSMenuItem* top in [[NSApp mainMenu] itemArray]) {
        NSMenuItem* item = [[top submenu] itemWithTag:tag];
        if (item) return [[item title] UTF8String];
    }
    return "";
}

int gPagesOpened = 0;

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The hang detector's marker and the settings of these runs stay in folders of their own.
        static char folder[] = "/tmp/ravelin-mainwindow-XXXXXX";
        if (mkdtemp(folder)) setenv("TMPDIR", folder, 1);
        GuiTestStartApplication();
    }
    void SetUp() override
    {
        LMainWindow::pfnTerminate = CountTermination;
        gTerminations = 0;
        LUserSettingDeleteSection("MainWindow");
        LUserSettingDeleteSection("ToolBarState");
        LUserSettingDeleteItem("Settings", "MainWindowShownAtStartup");
        // The close-time sequence runs at each close: its pages are recorded, never opened.
        LUserSettingDeleteItem("Settings", "Runs");
        // The related-programs reminder is asked on the fourth close by a split-test coin: never here.
        LSharedSettingSetString("Settings", "RelatedRuns", "-1");
        gPagesOpened = 0;
        pfnLCloseTimeOpenPage = [](const char*) { gPagesOpened++; };
    }
    void TearDown() override
    {
        if (window.contentView) window.MainWindowDestroy();
        GuiPumpEvents(100);
    }
    void Start()
    {
        window.MainWindowInitCommon();
        GuiPumpUntil([&] { return window.IsWindowVisible(); }, 3000);
        GuiPumpEvents(300);
    }
    int SendAppleEvent(uint32_t eventID, uint32_t why = 0)
    {
        return window.EvAppleEvent(
            [LPlatformAppleEventDescriptor eventWithClass:kLAppleEventClassCore
                                                  eventID:eventID
                                                      why:why],
            nil);
    }
    // A pool for each test, from before the window is made to after it is gone.
    struct Pool {
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        ~Pool() { [pool drain]; }
    } pool;
    TestMainWindow window;
};

TEST_F(MainWindowTest, MenusFollowTheTables)
{
    window.table = {{-1, "File", 0}, {4001, "Connect", 0}, {-1, nullptr, 0}};
    Start();
    EXPECT_TRUE(TakeScreenshot("mainwindow-menus"));
    NSMenu* main = [NSApp mainMenu];
    ASSERT_EQ(4, [main numberOfItems]);
    EXPECT_STREQ("Ravelin FTP", [[[main itemAtIndex:0] title] UTF8String]);
    EXPECT_STREQ("File", [[[main itemAtIndex:1] title] UTF8String]);
    EXPECT_STREQ("Window", [[[main itemAtIndex:2] title] UTF8String]);
    EXPECT_STREQ("Help", [[[main itemAtIndex:3] title] UTF8String]);
    const unsigned C = NSCommandKeyMask, A = NSAlternateKeyMask, S = NSShiftKeyMask;
    ExpectMenu(Submenu("Ravelin FTP"),
               {{"About Ravelin FTP", kCmdAbout, "", 0},
                {nullptr, 0, "", 0},
                {"Settings...", kCmdPreferences, ",", C},
                {"Services", 0, "", 0},
                {nullptr, 0, "", 0},
                {"Hide Ravelin FTP", kCmdHide, "h", C},
                {"Hide Others", kCmdHideOthers, "h", C | A},
                {"Show All", kCmdShowAll, "", 0},
                {nullptr, 0, "", 0},
                {"Quit Ravelin FTP", kCmdQuit, "q", C}},
               "application menu");
    ExpectMenu(Submenu("File"),
               {{"Connect", 4001, "", 0}, {nullptr, 0, "", 0}, {"Close Window", kCmdCloseWindow, "w", C}}, "File");
    // GNUstep lists the open windows after the Window menu's own items.
    NSMenu* windows = Submenu("Window");
    ASSERT_NE(nil, windows);
    std::vector<MenuRow> windowRows = {{nullptr, 0, "", 0},
                                       {"Maximize", kCmdMaximize, "", 0},
                                       {"Minimize", kCmdMinimize, "m", C},
                                       {"Minimize All", kCmdMinimizeAll, "m", C | A},
                                       {nullptr, 0, "", 0},
                                       {"Bring All to Front", kCmdBringAllToFront, "", 0},
                                       {"Arrange in Front", kCmdFront, "", 0},
                                       {nullptr, 0, "", 0},
                                       {"Hide Toolbar", kCmdToggleToolbar, "", 0}};
    ASSERT_GE([windows numberOfItems], (NSInteger)windowRows.size());
    for (size_t i = 0; i < windowRows.size(); i++) {
        NSMenuItem* item = [windows itemAtIndex:(NSInteger)i];
        if (!windowRows[i].title)
            EXPECT_TRUE([item isSeparatorItem]) << "Window row " << i;
        else
            EXPECT_STREQ(windowRows[i].title, [[item title] UTF8String]) << "Window row " << i;
    }
    ExpectMenu(Submenu("Help"),
               {{"Ravelin FTP File Transfer Software Help", kLCmdHelpContents, "?", C},  // Shift+/ types '?'
                {nullptr, 0, "", 0},
                {"Ravelin FTP Home Page", kLCmdHomePage, "", 0},
                {"Technical Support Page", kLCmdSupportPage, "", 0},
                {"Send Improvement Suggestion or Feedback", kLCmdFeedback, "", 0},
                {"Send Bug Report", kLCmdBugReport, "", 0},
                {"Sign up to Newsletter", kLCmdNewsletter, "", 0},
                {nullptr, 0, "", 0},
                {"Like Tarvo Software on Facebook", kLCmdFacebookPage, "", 0},
                {"Follow Tarvo Software on Twitter", kLCmdTwitterPage, "", 0},
                {"Install Related Tools...", kLCmdRelatedTools, "", 0},
                {nullptr, 0, "", 0},
                {"Tarvo Software Home Page", kLCmdMakerHomePage, "", 0},
                {nullptr, 0, "", 0},
                {"Check for New Version", kLCmdCheckVersion, "", 0}},
               "Help");
    EXPECT_NE(nil, [[Submenu("Help") itemWithTag:kLCmdFacebookPage] image]);
    // The toolbar item's title follows each toggle.
    window.SendCommand(kCmdToggleToolbar);
    EXPECT_STREQ("Show Toolbar", [[[windows itemWithTag:kCmdToggleToolbar] title] UTF8String]);
    window.SendCommand(kCmdToggleToolbar);
    EXPECT_STREQ("Hide Toolbar", [[[windows itemWithTag:kCmdToggleToolbar] title] UTF8String]);
    // A menu item reaches the window's commands.
    NSMenu* app = Submenu("Ravelin FTP");
    [app performActionForItemAtIndex:[app indexOfItemWithTag:kCmdPreferences]];
    EXPECT_EQ(1, window.settings);
}

// At a quit the window object goes after its views: the run loop's pool freed them first.
TEST_F(MainWindowTest, WindowObjectOutlivesItsFreedViews)
{
    @autoreleasepool {
        Start();
        window.MainWindowDestroy();
        GuiPumpEvents(100);
    }
    EXPECT_EQ(nil, window.contentView);
}

TEST_F(MainWindowTest, CloseCommandsHideAndReopenShows)
{
    Start();
    ASSERT_TRUE(window.IsWindowVisible());
    EXPECT_STREQ("Ravelin FTP by Tarvo Software", [[window.cocoaWindow title] UTF8String]);
    window.SendCommand(kCmdCloseWindow);
    EXPECT_FALSE(window.IsWindowVisible());
    EXPECT_TRUE(window.IsWindowValid());
    EXPECT_EQ(0, SendAppleEvent(kLAppleEventReopenApplication));
    ASSERT_TRUE(GuiPumpUntil([&] { return window.IsWindowVisible(); }, 3000));
    window.SendCommand(kCmdCancel);
    EXPECT_FALSE(window.IsWindowVisible());
    GuiPumpEvents(200);
    EXPECT_EQ(0, gTerminations);
}

TEST_F(MainWindowTest, HiddenAtStartupReopensOnlyWhenMiniaturised)
{
    LUserSettingSetString("Settings", "MainWindowShownAtStartup", "0");
    window.MainWindowInitCommon();
    GuiPumpEvents(500);
    EXPECT_FALSE(window.IsWindowVisible());
    SendAppleEvent(kLAppleEventReopenApplication);
    GuiPumpEvents(300);
    EXPECT_FALSE(window.IsWindowVisible());
    // Shown and miniaturised, a reopen brings it back.
    window.ShowWindow(true);
    ASSERT_TRUE(GuiPumpUntil([&] { return window.IsWindowVisible(); }, 3000));
    [window.cocoaWindow miniaturize:nil];
    ASSERT_TRUE(GuiPumpUntil([&] { return [window.cocoaWindow isMiniaturized]; }, 3000));
    SendAppleEvent(kLAppleEventReopenApplication);
    EXPECT_TRUE(GuiPumpUntil([&] { return ![window.cocoaWindow isMiniaturized]; }, 3000));
}

TEST_F(MainWindowTest, QuitStoresPlacementAndToolbarThenTerminates)
{
    window.withToolBar = true;
    Start();
    ASSERT_TRUE(window.IsToolBarShown());
    window.SendCommand(kCmdToggleToolbar);  // hidden from now on
    window.MoveWindowPixels(100, 120, 900, 500, false);
    GuiPumpEvents(400);
    int x = 0, y = 0, w = 0, h = 0;
    window.GetWindowPosition(x, y);
    window.GetWindowSize(w, h);
    window.SendCommand(kCmdQuit);
    ASSERT_TRUE(GuiPumpUntil([] { return gTerminations == 1; }, 3000));
    EXPECT_EQ(nullptr, window.contentView);
    char value[260];
    LUserSettingGetString("ToolBarState", "Main", "", value);
    EXPECT_STREQ("0", value);
    LUserSettingGetString("MainWindow", "X", "", value);
    EXPECT_EQ(std::to_string(x), value);
    LUserSettingGetString("MainWindow", "Width", "", value);
    EXPECT_EQ(std::to_string(w), value);  // the whole frame, as the window core keeps it
    EXPECT_EQ(1, LUserSettingGet<long>("Settings", "Runs", 0)) << "the close-time sequence counted the close";
    // The next start finds both.
    TestMainWindow next;
    next.withToolBar = true;
    EXPECT_FALSE(next.IsToolBarVisible());
    next.MainWindowInitCommon();
    GuiPumpUntil([&] { return next.IsWindowVisible(); }, 3000);
    GuiPumpEvents(300);
    EXPECT_NE(nullptr, next.nativeToolbar);
    EXPECT_FALSE(next.IsToolBarShown());
    EXPECT_EQ(0, next.GetToolBarHeight());
    EXPECT_EQ("Show Toolbar", MenuTitle(kCmdToggleToolbar));
    int x2 = 0, y2 = 0, w2 = 0, h2 = 0;
    next.GetWindowPosition(x2, y2);
    next.GetWindowSize(w2, h2);
    EXPECT_EQ(x, x2);
    EXPECT_EQ(y, y2);
    EXPECT_EQ(w, w2);
    EXPECT_EQ(h, h2);
    next.MainWindowDestroy();
}

TEST_F(MainWindowTest, UserQuitIsRefusedWhileAModalDialogIsOpenThenCloseWaitsForIt)
{
    Start();
    GuiTestDialog dialog;
    int refused = 0;
    bool flagAfter = true;
    dialog.onReady = [&](GuiTestDialog&) {
        refused = SendAppleEvent(kLAppleEventQuitApplication);
        flagAfter = window.bSystemQuit;
        // A close while the dialog is open asks it to go first, then closes.
        window.Close();
    };
    dialog.OpenBlankNonResizable(window.contentView, 30.0f, 10.0f);
    EXPECT_EQ(-128, refused);
    EXPECT_FALSE(flagAfter);
    EXPECT_EQ(1, dialog.cancelCount);
    ASSERT_TRUE(GuiPumpUntil([] { return gTerminations == 1; }, 3000));
    EXPECT_EQ(nullptr, window.contentView);
}

// The session's quit is not refused for open dialogs: each is cancelled, the top one first, and the
// window closes after them; a dialog that will not go is left standing and the close runs beneath
// it once the wait is over. Either way the placement is stored and the program is told to end once.
TEST_F(MainWindowTest, SessionQuitCancelsOpenDialogsOrClosesBeneathOneThatStays)
{
    struct Case {
        uint32_t why;
        bool nested;        // a second dialog over the first
        bool refuseCancel;  // the (top) dialog never lets go
    } cases[] = {
        {kLAppleEventShutDown, false, false},
        {kLAppleEventLogOut, false, false},
        {kLAppleEventRestart, false, false},
        {kLAppleEventQuitAll, false, false},
        {kLAppleEventShutDown, true, false},
        {kLAppleEventShutDown, false, true},
    };
    struct WaitRestore {
        ~WaitRestore() { LMainWindow::uSystemQuitWaitMs = 5000; }
    } restore;
    LMainWindow::uSystemQuitWaitMs = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.why) + (c.nested ? " nested" : "") + (c.refuseCancel ? " refusing" : ""));
        gTerminations = 0;
        LUserSettingDeleteSection("MainWindow");
        TestMainWindow main;
        main.MainWindowInitCommon();
        ASSERT_TRUE(GuiPumpUntil([&] { return main.IsWindowVisible(); }, 3000));
        GuiTestDialog outer, inner;
        GuiTestDialog& top = c.nested ? inner : outer;
        top.refuseCancel = c.refuseCancel;
        int answer = -1;
        bool terminatedBeneath = false;
        top.onReady = [&](GuiTestDialog& d) {
            answer = main.EvAppleEvent(
                [LPlatformAppleEventDescriptor eventWithClass:kLAppleEventClassCore
                                                      eventID:kLAppleEventQuitApplication
                                                          why:c.why],
                nil);
            if (!c.refuseCancel) return;
            // Still open: the close runs beneath it when the wait is over.
            terminatedBeneath = GuiPumpUntil([] { return gTerminations == 1; }, 5000, NSModalPanelRunLoopMode);
            d.refuseCancel = false;
            d.Close(kCmdCancel);
        };
        if (c.nested) outer.onReady = [&](GuiTestDialog&) { inner.OpenBlankNonResizable(outer.contentView, 20.0f, 6.0f); };
        outer.OpenBlankNonResizable(main.contentView, 30.0f, 10.0f);
        EXPECT_EQ(0, answer);
        EXPECT_EQ(c.refuseCancel, terminatedBeneath);
        ASSERT_TRUE(GuiPumpUntil([] { return gTerminations == 1; }, 3000));
        GuiPumpEvents(100);
        EXPECT_EQ(1, gTerminations);
        EXPECT_EQ(nullptr, main.contentView);
        EXPECT_EQ(1, outer.cancelCount);
        if (c.nested) EXPECT_EQ(1, inner.cancelCount);
        EXPECT_TRUE(main.bSystemQuit);
        char x[260];
        LUserSettingGetString("MainWindow", "X", "", x);
        EXPECT_NE('\0', x[0]) << "the placement was stored";
    }
}

// A modal panel of the toolkit's own (no window object of ours, as the file panels are) gets the
// toolkit's cancel.
TEST_F(MainWindowTest, SessionQuitCancelsAToolkitPanel)
{
    Start();
    NSPanel* panel = [[NSPanel alloc] initWithContentRect:NSMakeRect(100, 100, 200, 80)
                                                styleMask:NSTitledWindowMask
                                                  backing:NSBackingStoreBuffered
                                                    defer:NO];
    __block int answer = -1;
    LPlatformMainQueueAfter(200, ^{
        answer = SendAppleEvent(kLAppleEventQuitApplication, kLAppleEventShutDown);
    });
    NSInteger code = [NSApp runModalForWindow:panel];
    [panel orderOut:nil];
    [panel release];
    EXPECT_EQ(0, answer);
    EXPECT_EQ(NSCancelButton, code);
    ASSERT_TRUE(GuiPumpUntil([] { return gTerminations == 1; }, 3000));
    EXPECT_EQ(nullptr, window.contentView);
}

TEST_F(MainWindowTest, SystemQuitSkipsTheCloseTimeSequence)
{
    Start();
    EXPECT_EQ(0, SendAppleEvent(kLAppleEventQuitApplication, kLAppleEventLogOut));
    ASSERT_TRUE(GuiPumpUntil([] { return gTerminations == 1; }, 3000));
    EXPECT_EQ(0, LUserSettingGet<long>("Settings", "Runs", 0));
    EXPECT_EQ(0, gPagesOpened);
}

// The one-week timer: a one-shot run-loop timer that runs the one-week check, re-armed by a
// second set, cancelled by a remove, also while a modal panel's mode runs the loop.
TEST_F(MainWindowTest, ThanksForTheWeekTimerFiresOnceAndIsRemovable)
{
    std::string week = std::to_string((long long)time(nullptr) - 7 * 86400 - 60);
    LUserSettingSetString("Settings", "InstallDate", week.c_str());
    LUserSettingDeleteItem("Settings", "ThanksWeekShown");
    window.thanksTimer.TimerSet(5000);
    window.thanksTimer.TimerSet(20);  // re-armed: only this one fires
    EXPECT_EQ(20u, window.thanksTimer.uArmedMs);
    ASSERT_TRUE(GuiPumpUntil([] { return gPagesOpened == 1; }, 3000, NSModalPanelRunLoopMode));
    EXPECT_EQ(0u, window.thanksTimer.uArmedMs);
    char shown[260];
    LUserSettingGetString("Settings", "ThanksWeekShown", "", shown);
    EXPECT_STREQ("1", shown);
    // Removed before it fires: nothing.
    LUserSettingDeleteItem("Settings", "ThanksWeekShown");
    window.thanksTimer.TimerSet(30);
    window.thanksTimer.TimerRemove();
    GuiPumpEvents(300);
    EXPECT_EQ(1, gPagesOpened);
    LUserSettingSetString("Settings", "ThanksWeekShown", "1");
}

TEST_F(MainWindowTest, TooOldASystemQuitsWithTheAlertAndTheEmulatedOnePassesDroppingTheStrictFlag)
{
    LOSVersionSource source;
    source.gestalt = [](unsigned selector, int& value) {
        value = selector == LPlatformFourCC('s', 'y', 's', '1') ? 10 : selector == LPlatformFourCC('s', 'y', 's', '2') ? 8
                                                                                                                       : 0;
        return true;
    };
    LOSVersionSetSource(source);
    LModalAnswerer answerer;
    EXPECT_FALSE(window.InitApplication());
    LOSVersionSetSource(LOSVersionSource());
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_NE(std::string::npos, (answerer.log[0].caption + answerer.log[0].text)
                                     .find("Ravelin FTP requires OS X version 10.9 or later."));
    ASSERT_EQ(1u, answerer.log[0].buttons.size());
    EXPECT_EQ("Quit", answerer.log[0].buttons[0]);
    // The emulated system passes; the installer's strict-check flag goes once the check let the
    // program go on.
    LUserSettingSetString("Settings", "OSCheckRequired", "1");
    EXPECT_TRUE(window.InitApplication());
    char required[260];
    LUserSettingGetString("Settings", "OSCheckRequired", "<none>", required);
    EXPECT_STREQ("<none>", required);
}

TEST_F(MainWindowTest, AboutBoxShowsItsPagesAndClosesWithTheWindow)
{
    Start();
    // The pointer away from where the box opens (over its tabs a stray press picks one).
    const char* away[] = {"xdotool", "mousemove", "5", "5", nullptr};
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiSpawn(away)));
    __block bool checked = false;
    LPlatformMainQueueAfter(600, ^{
        LAboutBox& about = window.aboutBox;
        EXPECT_STREQ("About Ravelin FTP", [[about.cocoaWindow title] UTF8String]);
        char text[260];
        about.GetStaticText(kLAboutTitle, text);
        EXPECT_STREQ("Ravelin FTP", text);
        about.GetStaticText(kLAboutVersion, text);
        EXPECT_STREQ("Version 5.00", text);
        about.GetStaticText(kLAboutDistributor, text);
        EXPECT_STREQ("Distributed by Tarvo Software", text);
        // No credits: two tabs.
        NSTabView* tabs = (NSTabView*)about.GetControlHandle(kLAboutTabs);
        EXPECT_EQ(2, [tabs numberOfTabViewItems]);
        // The pages' sizes (the window frame may differ from them by the menu bar GNUstep adds
        // to each main window and by the window manager's rounding).
        int w = 0, h = 0, aboutW = 0, aboutH = 0;
        about.GetClientSize(aboutW, aboutH);
        EXPECT_NEAR((int)(about.charWidthPixels * 42.5f + 0.5f), aboutW, 4);
        TakeScreenshot("mainwindow-about");
        about.TABSetCurSel(kLAboutTabs, 1);
        about.SendCommand(kLAboutTabs);
        GuiPumpEvents(200);
        about.GetClientSize(w, h);
        EXPECT_NEAR((int)(about.charWidthPixels * 62.5f + 0.5f), w, 4);
        EXPECT_GT(h, aboutH);
        int textH = h;
        EXPECT_FALSE([about.GetControlHandle(kLAboutText) isHidden]);
        EXPECT_TRUE([about.GetControlHandle(kLAboutTitle) isHidden]);
        TakeScreenshot("mainwindow-about-terms");
        about.TABSetCurSel(kLAboutTabs, 0);
        about.SendCommand(kLAboutTabs);
        about.GetClientSize(w, h);
        EXPECT_EQ(aboutW, w);  // back to the about page's size
        EXPECT_LT(h, textH);
        EXPECT_TRUE([about.GetControlHandle(kLAboutText) isHidden]);
        checked = true;
        // The main window's end closes the box.
        window.MainWindowDestroy();
    });
    window.SendCommand(kCmdAbout);
    EXPECT_TRUE(checked);
    EXPECT_EQ(nullptr, window.aboutBox.contentView);
}

TEST_F(MainWindowTest, InfoBarButtonSendsItsCommandAndHides)
{
    Start();
    window.infoBar.Show("A message for the bar", "First", 4101, "Second", 4102, nullptr, -1, -1);
    GuiPumpEvents(500);
    EXPECT_TRUE(window.infoBar.IsShown());
    EXPECT_TRUE(TakeScreenshot("mainwindow-infobar"));
    NSView* bar = window.GetControlHandle(kLInfoBarControlId);
    ASSERT_NE(nil, bar);
    ASSERT_FALSE([bar isHidden]);
    LRectangle r = window.infoBar.buttons[1].rect;
    ASSERT_GT(r.right, r.left);
    int sx = 0, sy = 0;
    window._GetControlAbsoluteScreenPositionPixels(bar, sx, sy);
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartClick(sx + (r.left + r.right) / 2, sy + (r.top + r.bottom) / 2)));
    ASSERT_TRUE(GuiPumpUntil([&] { return !window.infoBar.IsShown(); }, 3000));
    EXPECT_NE(window.commands.end(), std::find(window.commands.begin(), window.commands.end(), 4102));
    EXPECT_TRUE([bar isHidden]);
}

TEST_F(MainWindowTest, KeyMonitorLeavesTextFieldsTheirKeys)
{
    window.withInput = true;
    Start();
    [window.cocoaWindow makeKeyAndOrderFront:nil];
    ASSERT_TRUE(GuiPumpUntil(
        [&] { return GuiXWindowManaged((unsigned long)(uintptr_t)[window.cocoaWindow windowRef]); }, 5000));
    ASSERT_TRUE(GuiClickView(window.GetContentView()));
    ASSERT_TRUE(GuiWaitKeyFocus(window.cocoaWindow)) << GuiDescribeXFocus();
    window.SetFocus(501);
    GuiPumpEvents(200);
    ASSERT_TRUE(GuiPressKey("a"));
    ASSERT_TRUE(GuiPressKey("b"));
    char text[260] = {0};
    ASSERT_TRUE(GuiPumpUntil(
        [&] {
            window.GetText(501, text);
            return strcmp(text, "ab") == 0;
        },
        3000))
        << text;
    EXPECT_EQ("", window.chars);
    // Outside a text field the window gets the characters.
    [window.cocoaWindow makeFirstResponder:window.contentView];
    ASSERT_TRUE(GuiPressKey("c"));
    EXPECT_TRUE(GuiPumpUntil([&] { return window.chars == "c"; }, 3000)) << window.chars;
    window.GetText(501, text);
    EXPECT_STREQ("ab", text);
}

// The Help menu's bug-report and newsletter pages, as the browser opener receives them.
TEST_F(MainWindowTest, BugReportAndNewsletterPagesCarryTheirQueries)
{
    char folder[] = "/tmp/ravelin-opener-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    std::string opener = std::string(folder) + "/xdg-open";
    ASSERT_EQ(0, symlink(RAVELIN_SOURCE_DIR "/tests/support/recording-fake", opener.c_str()));
    std::string path = std::string(folder) + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    ScopedEnv shadow("PATH", path.c_str());
    Start();
    std::string log = opener + ".log";
    auto opened = [&](size_t calls) {
        std::vector<std::string> urls;
        FILE* f = fopen(log.c_str(), "r");
        if (!f) return urls;
        char line[9000];
        int arg = 0;
        while (fgets(line, sizeof line, f)) {
            std::string l(line);
            if (l == "call\n") arg = 0;
            if (l.compare(0, 4, "arg\t") == 0 && arg++ == 1) urls.push_back(l.substr(4, l.size() - 5));
        }
        fclose(f);
        if (urls.size() < calls) urls.clear();
        return urls;
    };
    window.SendCommand(kLCmdBugReport);
    ASSERT_TRUE(GuiPumpUntil([&] { return opened(1).size() == 1; }, 5000));
    char iid[260];
    LInstallIIDGet(iid);
    std::string bug = opened(1)[0];
    EXPECT_NE(std::string::npos, bug.find("?software=RavelinFTP&version=5.00MAC&iid=" + std::string(iid) + "&data="))
        << bug;
    EXPECT_NE(std::string::npos, bug.find("&rdf=")) << bug;
    EXPECT_EQ("&appbits=64", bug.substr(bug.size() - 11)) << bug;
    window.SendCommand(kLCmdNewsletter);
    ASSERT_TRUE(GuiPumpUntil([&] { return opened(2).size() == 2; }, 5000));
    std::string news = opened(2)[1];
    // No mail account is known here: no address in the query.
    EXPECT_EQ("?software=RavelinFTP&appname=Ravelin%20FTP&version=5.00MAC", news.substr(news.find('?'))) << news;
    EXPECT_TRUE(TestRemoveTree(folder)) << folder;
}

TEST_F(MainWindowTest, SharePopsItsMenuUnderTheItemAndOpensTheChosenPage)
{
    RecordingOpener opener;
    window.withToolBar = true;
    Start();
    LRectangle item;
    ASSERT_TRUE(window.GetToolBarItemBounds(kLShareCommandMenu, item));
    NSView* content = window.contentView;
    double s = window.GetBackingScaleFactor();
    // The item's left-bottom corner on the screen (points, y up).
    NSRect inView = NSMakeRect(item.left / s, item.top / s, item.Width() / s, (item.bottom - item.top) / s);
    NSRect onScreen = [window.cocoaWindow convertRectToScreen:[content convertRect:inView toView:nil]];
    // While the menu tracks: its frame, its items, and a real click on its third item.
    NSRect menuFrame = NSZeroRect;
    std::vector<std::string> titles;
    pid_t choose = -1;
    NSRect* frameOut = &menuFrame;
    std::vector<std::string>* titlesOut = &titles;
    pid_t* chooseOut = &choose;
    LPlatformMainQueueAfter(800, ^{
        NSMenu* menu = window.GetShareMenu()->pMenu;
        NSWindow* shown = [[menu menuRepresentation] window];
        if (!shown || ![shown isVisible]) return;
        *frameOut = [shown frame];
        for (NSMenuItem* m in [menu itemArray])
            titlesOut->push_back([[m title] UTF8String]);
        TakeScreenshot("mainwindow-share-menu");
        NSRect row = [[menu menuRepresentation] rectOfItemAtIndex:2];
        NSView* rep = (NSView*)[menu menuRepresentation];
        NSRect rowOnScreen = [shown convertRectToScreen:[rep convertRect:row toView:nil]];
        double screenHeight = [[NSScreen mainScreen] frame].size.height;
        *chooseOut = GuiStartClick((int)NSMidX(rowOnScreen), (int)(screenHeight - NSMidY(rowOnScreen)));
    });
    double screenHeight = [[NSScreen mainScreen] frame].size.height;
    pid_t press = GuiStartClick((int)NSMidX(onScreen), (int)(screenHeight - NSMidY(onScreen)));
    ASSERT_EQ(0, GuiWaitProcessPumping(press, 10000));
    GuiPumpUntil([&] { return choose > 0; }, 5000);
    ASSERT_GT(choose, 0) << "the share menu did not open";
    EXPECT_EQ(0, GuiWaitProcessPumping(choose, 10000));
    GuiPumpUntil([&] { return !opener.Urls().empty(); }, 5000);
    // Under the item: its top-left corner at the item's left-bottom one, moved left as far as
    // the screen's 10-point margin asks (the item sits at the right end of a screen-wide window).
    double screenWidth = [[NSScreen mainScreen] frame].size.width;
    ASSERT_GT(NSWidth(menuFrame), 0);
    EXPECT_NEAR(std::min(NSMinX(onScreen), screenWidth - 10 - NSWidth(menuFrame)), NSMinX(menuFrame), 2);
    EXPECT_NEAR(NSMinY(onScreen), NSMaxY(menuFrame), 2);
    EXPECT_EQ((std::vector<std::string>{"Like Tarvo Software on Facebook", "Share Ravelin FTP on Facebook",
                                        "Share Ravelin FTP on Twitter", "Share Ravelin FTP on LinkedIn"}),
              titles);
    // The third item: the status page for the product's address without its scheme.
    char expected[kLShareAddressSize];
    ASSERT_TRUE(LShareGetPageURL(kLShareCommandTwitter, window.utilBase.szSharePage, expected));
    EXPECT_EQ(std::vector<std::string>{expected}, opener.WaitForUrls(1));
    EXPECT_EQ(nullptr, strstr(window.utilBase.szSharePage, "://"));
    EXPECT_NE(nullptr, strstr(expected, window.utilBase.szSharePage));
}

std::vector<std::string> StackingOrder()
{
    std::vector<std::string> ids;
    for (unsigned long id : GuiXStackingOrder())
        ids.push_back(std::to_string(id));
    return ids;
}

std::string XWindowNamed(const char* name)
{
    const char* argv[] = {"xdotool", "search", "--onlyvisible", "--name", name, nullptr};
    std::string ids;
    GuiRunOutput(argv, ids);
    while (!ids.empty() && ids.back() == '\n')
        ids.pop_back();
    size_t last = ids.rfind('\n');  // the last one found
    return std::to_string(strtoul(ids.c_str() + (last == std::string::npos ? 0 : last + 1), nullptr, 10));
}

int StackIndex(const std::vector<std::string>& order, const std::string& id)
{
    for (size_t i = 0; i < order.size(); i++)
        if (order[i] == id) return (int)i;
    return -1;
}

TEST_F(MainWindowTest, BringAllToFrontRaisesOurWindowsOverAnotherProgramAndArrangeCascadesThem)
{
    Start();
    GuiTestWindow second;
    ASSERT_TRUE(second.Create(300, 200));
    [second.cocoaWindow setTitle:@"Second Window"];
    second.ShowWindow(true);
    GuiPumpEvents(300);
    // Another program's window over the whole screen.
    const char* logo[] = {"xlogo", "-geometry", "1280x1024+0+0", "-name", "OtherProgram", nullptr};
    pid_t other = GuiSpawn(logo);
    ASSERT_GT(other, 0);
    std::string otherId = "0";
    GuiPumpUntil([&] { return (otherId = XWindowNamed("OtherProgram")) != "0"; }, 5000);
    ASSERT_NE("0", otherId);
    std::string mainId = XWindowNamed("Ravelin FTP by Tarvo Software"), secondId = XWindowNamed("Second Window");
    ASSERT_NE("0", mainId);
    ASSERT_NE("0", secondId);
    GuiPumpUntil([&] { return StackIndex(StackingOrder(), otherId) > StackIndex(StackingOrder(), mainId); }, 3000);
    ASSERT_GT(StackIndex(StackingOrder(), otherId), StackIndex(StackingOrder(), mainId)) << "the other window is not on top";

    window.SendCommand(kCmdBringAllToFront);
    GuiPumpUntil([&] {
        std::vector<std::string> order = StackingOrder();
        return StackIndex(order, mainId) > StackIndex(order, otherId) && StackIndex(order, secondId) > StackIndex(order, otherId);
    },
                 3000);
    std::vector<std::string> order = StackingOrder();
    EXPECT_GT(StackIndex(order, mainId), StackIndex(order, otherId));
    EXPECT_GT(StackIndex(order, secondId), StackIndex(order, otherId));
    TakeScreenshot("mainwindow-bring-all-to-front");

    // Arranged: cascaded from the screen's top-left, the front window last.
    window.SendCommand(kCmdFront);
    GuiPumpEvents(500);
    NSRect area = [[window.cocoaWindow screen] visibleFrame];
    NSRect back = [window.cocoaWindow frame], front = [second.cocoaWindow frame];
    if (StackIndex(StackingOrder(), mainId) > StackIndex(StackingOrder(), secondId)) std::swap(back, front);
    EXPECT_NEAR(NSMinX(area), NSMinX(back), 2);
    EXPECT_NEAR(NSMaxY(area), NSMaxY(back), 2);
    EXPECT_NEAR(NSMinX(back) + kLWindowsCascadeStep, NSMinX(front), 2);
    EXPECT_NEAR(NSMaxY(back) - kLWindowsCascadeStep, NSMaxY(front), 2);
    order = StackingOrder();
    EXPECT_GT(StackIndex(order, mainId), StackIndex(order, otherId));
    kill(-other, SIGTERM);  // the helper's group: its shell and the program
    GuiWaitProcessPumping(other, 5000);
    second.DestroyCommon();
}

TEST_F(MainWindowTest, CheckForNewVersionRunsOverTheAboutBoxWhileItIsOpen)
{
    TarvoTestSite* site = TarvoTestSite::Shared();
    ASSERT_NE(nullptr, site);
    site->PointEndpointsAtSite();
    ASSERT_TRUE(site->Reset());
    ASSERT_TRUE(site->Script("/versions/ravelinftp_mac.txt", 404, "not here"));
    Start();
    // The alert comes up while the About box is open under it.
    struct AboutAnswerer : LModalAnswerer {
        LAboutBox* about = nullptr;
        bool aboutOpen = false;
        int Answer(const Question& question) override
        {
            aboutOpen = about->contentView != nil && [NSApp modalWindow] != about->cocoaWindow;
            return LModalAnswerer::Answer(question);
        }
    } answerer;
    answerer.about = &window.aboutBox;
    answerer.answers = {1};
    bool aboutOpenAfter = false;
    bool* openAfter = &aboutOpenAfter;
    LPlatformMainQueueAfter(600, ^{
        window.Command(kLCmdCheckVersion, 0);
        *openAfter = window.aboutBox.contentView != nil;
        window.aboutBox.Close(kCmdOk);
    });
    window.SendCommand(kCmdAbout);
    EXPECT_TRUE(answerer.aboutOpen);
    EXPECT_TRUE(aboutOpenAfter);
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("No Version Information", answerer.log[0].caption);
    EXPECT_TRUE(answerer.log[0].ownerSet);
    ASSERT_EQ(1u, site->Requests().size());
    EXPECT_EQ("GET /versions/ravelinftp_mac.txt HTTP/1.0", site->Requests()[0].line);
    site->Reset();
}

}  // namespace
