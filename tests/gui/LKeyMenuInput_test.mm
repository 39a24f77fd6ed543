// Under Xvfb, driven by xdotool as a user types and clicks: shortcuts on the chosen X keys,
// key repeat, a keyboard layout change, the wheel, context menus and the main menu.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#import "cocoa/LCocoaMenuImpl.h"
#import "cocoa/LCocoaViewBase.h"
#include "LPlatformKeyboard.h"
#include "LPlatformMainQueue.h"
#import "LPlatformApplication.h"
#include "gui/LCommandCodes.h"
#include "gui/LKeyHandler.h"
#include "gui/LMainMenu.h"
#include "gui/LMenuTable.h"
#include "gui/LMouseHandler.h"
#include "gui/LPopupMenu.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"
#include "support/TestFileTree.h"

namespace {

const uint32_t C = LKey::kCommand, S = LKey::kShift, O = LKey::kOption;
enum { kCmdNew = 201,
       kCmdOpen = 202,
       kCmdRename = 203,
       kCmdBack = 204,
       kCmdRefresh = 205,
       kCmdMenuOnly = 206,
       kCmdCheck = 207,
       kCmdPopupFirst = 301,
       kCmdPopupSecond = 302 };

const LKeyToCommandMap kKeys[] = {
    {LKey(C | 'T'), kCmdNew},
    {LKey(C | S | 'R'), kCmdRefresh},
    {LKey::FromCode(kLKeyF2), kCmdRename},
    {LKey::FromCode(kLKeyLeft, O), kCmdBack},
    {LKey(C | 'J'), kCmdMenuOnly},
};
const LMenuItem kMenus[] = {
    {-1, "&File", 0},
    {kCmdNew, "&New Tab", 0},
    {kCmdOpen, "&Open...", 0},
    {0, nullptr, 0},
    {kCmdRename, "&Rename", 0},
    {kCmdRefresh, "Re&fresh", 0},
    {-1, nullptr, 0},
    {-1, "&View", 0},
    {kCmdBack, "&Back", 0},
    {kCmdMenuOnly, "Menu only", 0},
    {kCmdCheck, "Show &Hidden", 0},
    {-1, nullptr, 0},
};

// The main window: a key handler that maps keys through its table, a mouse handler that
// opens a context menu on a right click.
class MainWindow : public GuiTestWindow, public LKeyHandler, public LMouseHandler {
public:
    using LMouseHandler::EvMouseWheel;
    bool EvKeyDown(LKey key) override
    {
        if ((key.value & 0xFF00FFFF) == 0) {  // a modifier key alone
            modifierDowns.push_back(key);
            return false;
        }
        downs.push_back(key);
        if (consumeAll) return true;
        if (key.value == (C | 'J')) return false;  // left to the menu
        return MapKeyToCommand(*this, key, kKeys, sizeof kKeys / sizeof kKeys[0]);
    }
    bool EvKeyRepeat(LKey key) override
    {
        repeats.push_back(key);
        return true;
    }
    bool EvChar(char c) override
    {
        chars.push_back(c);
        return true;
    }
    void EvMouseWheel(int, int, int delta) override { wheel.push_back(delta); }
    void EvRButtonDown(int, int) override
    {
        if (onRightDown) onRightDown();
    }
    void EvRButtonUp(int, int) override
    {
        if (onRightUp) onRightUp();
    }
    std::vector<LKey> downs, repeats, modifierDowns;
    std::vector<char> chars;
    std::vector<int> wheel;
    bool consumeAll = false;
    std::function<void()> onRightDown, onRightUp;
};

std::vector<int> Ids(const GuiTestWindow& w)
{
    std::vector<int> ids;
    for (auto& c : w.commands)
        if (c.id != kCmdWindowReady) ids.push_back(c.id);
    return ids;
}

// Starts "sh -c script" without waiting; shot (a screenshot's path) is its "$1".
pid_t Shell(const std::string& script, const std::string& shot = "")
{
    const char* argv[] = {"sh", "-c", script.c_str(), "keys", shot.c_str(), nullptr};
    return GuiSpawn(argv);
}

class KeyMenuInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        GuiTestStartApplication();
        LCocoaMenu bar;
        bar.Create(nullptr, "Main");
        for (size_t i = 0; i < sizeof kMenus / sizeof kMenus[0];)
            i = LMenuAdd(bar, kMenus, i, sizeof kMenus / sizeof kMenus[0], kKeys, sizeof kKeys / sizeof kKeys[0]);
        gMenu = [bar.pMenu retain];
    }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(w.Create(480, 300));
        LMainMenu::SetMainMenu(gMenu, &w);
        w.InitCommon(kLCocoaDialogCenterScreen, true);
        [(LCocoaViewBase*)w.GetContentView() setKeyHandler:&w];
        w.MouseHandlerInit(w);
        [w.cocoaWindow makeKeyAndOrderFront:nil];
        ASSERT_TRUE(GuiPumpUntil([&] { return w.IsWindowVisible() && [w.cocoaWindow isKeyWindow]; }, 5000));
        // The window manager gives the keyboard to a window the user clicks, once it manages the
        // window; the window that the previous test closed may still hold it otherwise.
        ASSERT_TRUE(GuiPumpUntil([&] { return GuiXWindowManaged((unsigned long)(uintptr_t)[w.cocoaWindow windowRef]); },
                                 5000));
        ASSERT_TRUE(GuiClickView(w.GetContentView()));
        ASSERT_TRUE(GuiWaitKeyFocus(w.cocoaWindow)) << GuiDescribeXFocus() << ", key window "
                                                    << ([NSApp keyWindow] == w.cocoaWindow ? "ours" : "another");
        GuiPumpEvents(100);
        w.commands.clear();
    }
    void TearDown() override
    {
        if (monitor != nil) [NSEvent lpRemoveMonitor:monitor];
        w.MouseHandlerDestroy();
        if (w.contentView) w.DestroyCommon();
        GuiPumpEvents(50);
        [pool drain];
    }
    // A point of the menu bar (X screen coordinates): x points from the window's left edge, in
    // the middle of the bar above the content view.
    void BarPoint(int x, int& sx, int& sy)
    {
        NSView* content = w.GetContentView();
        NSRect r = [w.cocoaWindow convertRectToScreen:[content convertRect:[content bounds] toView:nil]];
        double screenHeight = [[NSScreen mainScreen] frame].size.height;
        sx = (int)(r.origin.x + x);
        sy = (int)(screenHeight - NSMaxY(r) - 10);
    }
    // The virtual key code of the last key-down event (its X key code through the layout).
    int LastVirtualCode() { return LPlatformKeyLayoutVirtualCode(LKey::GetUCKeyboardLayout(), lastKeyCode); }
    void WatchKeyCodes()
    {
        monitor = [NSEvent lpAddLocalMonitorForEventsMatchingMask:NSKeyDownMask
                                                          handler:^NSEvent*(NSEvent* e) {
                                                              lastKeyCode = [e keyCode];
                                                              return e;
                                                          }];
    }
    id monitor = nil;
    unsigned lastKeyCode = 0;
    // Types keys (xdotool names) into the focused window and lets the events arrive.
    void Type(const char* keys)
    {
        ASSERT_TRUE(GuiPressKey(keys)) << keys;
        GuiPumpEvents(200);
    }
    static inline NSMenu* gMenu = nil;
    NSAutoreleasePool* pool = nil;
    MainWindow w;
};

TEST_F(KeyMenuInputTest, ShortcutsOnTheChosenKeys)
{
    Type("ctrl+t");
    Type("alt+Left");
    Type("F2");
    Type("ctrl+shift+r");
    EXPECT_EQ(std::vector<int>({kCmdNew, kCmdBack, kCmdRename, kCmdRefresh}), Ids(w));
    ASSERT_GE(w.downs.size(), 4u);
    EXPECT_EQ(C | 'T', w.downs[0].value);
    EXPECT_EQ(((uint32_t)kLKeyLeft << 24) | O, w.downs[1].value);
    EXPECT_EQ((uint32_t)kLKeyF2 << 24, w.downs[2].value);
    // Ctrl and Alt themselves: Command and Option.
    ASSERT_GE(w.modifierDowns.size(), 2u);
    EXPECT_EQ(C, w.modifierDowns[0].value);
    EXPECT_EQ(O, w.modifierDowns[1].value);
    // A plain key reaches EvChar as typed.
    Type("q");
    ASSERT_FALSE(w.chars.empty());
    EXPECT_EQ('q', w.chars.back());
    EXPECT_TRUE(TakeScreenshot("keys-main-window"));
}

TEST_F(KeyMenuInputTest, AHeldKeyRepeats)
{
    ASSERT_EQ(0, GuiWaitProcessPumping(Shell("xdotool keydown a sleep 1.5 keyup a")));
    GuiPumpEvents(200);
    ASSERT_FALSE(w.downs.empty());
    EXPECT_EQ((uint32_t)'A', w.downs[0].value);
    EXPECT_EQ(1u, w.downs.size());
    ASSERT_GE(w.repeats.size(), 3u);
    EXPECT_EQ((uint32_t)'A', w.repeats.back().value);
}

TEST_F(KeyMenuInputTest, KeysFollowALayoutChange)
{
    WatchKeyCodes();
    Type("z");
    EXPECT_EQ((uint32_t)'Z', w.downs.back().value);
    EXPECT_EQ(0x06, LastVirtualCode());
    // The US layout comes back even when a check below stops the test.
    struct RestoreUS {
        ~RestoreUS()
        {
            const char* us[] = {"setxkbmap", "us", nullptr};
            GuiRun(us);
        }
    } restore;
    const char* de[] = {"setxkbmap", "de", nullptr};
    ASSERT_EQ(0, GuiRun(de));
    GuiPumpEvents(200);
    Type("z");  // the key where Y is on a US keyboard
    EXPECT_EQ((uint32_t)'Z', w.downs.back().value);
    EXPECT_EQ(0x10, LastVirtualCode());
    Type("y");
    EXPECT_EQ((uint32_t)'Y', w.downs.back().value);
    EXPECT_EQ(0x06, LastVirtualCode());
    Type("question");  // Shift and the key right of 0
    LKey question = w.downs.back();
    EXPECT_EQ(LKey::kShift | 0xDF, question.value);
    EXPECT_EQ(0x1B, LastVirtualCode());
    char text[260];
    question.GetDescription(text);
    EXPECT_STREQ("?", text);
    EXPECT_EQ(0x1Bu, LKey::CharToKeyCode('?', LKey::GetUCKeyboardLayout()));
    EXPECT_EQ(1, LKey('?').shiftImplied);
    const char* us[] = {"setxkbmap", "us", nullptr};
    ASSERT_EQ(0, GuiRun(us));
    GuiPumpEvents(200);
    Type("y");
    EXPECT_EQ((uint32_t)'Y', w.downs.back().value);
    EXPECT_EQ(0x10, LastVirtualCode());
    EXPECT_EQ(0x2Cu, LKey::CharToKeyCode('?', LKey::GetUCKeyboardLayout()));
}

// A layout whose A key types another letter under Control (the Command key): while it is in
// use, keys are named by what they type with Command held.
TEST_F(KeyMenuInputTest, KeysChangeWithCommandWhenTheLayoutSaysSo)
{
    char folder[] = "/tmp/keys-command-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    struct Restore {
        std::string folder;
        ~Restore()
        {
            const char* us[] = {"setxkbmap", "us", nullptr};
            GuiRun(us);
            TestRemoveTree(folder);
        }
    } restore{folder};
    std::string script = std::string("mkdir \"$1/symbols\" && printf '%s\\n' 'default partial alphanumeric_keys' "
                                     "'xkb_symbols \"basic\" { key <AC01> { type = \"PC_CONTROL_LEVEL2\", [ a, b ] }; };' "
                                     "> \"$1/symbols/commandtest\" && setxkbmap -print -layout us | "
                                     "sed 's/include \"pc+us/include \"pc+us+commandtest/' | xkbcomp -w 0 -I\"$1\" - \"$DISPLAY\"");
    const char* argv[] = {"sh", "-c", script.c_str(), "sh", folder, nullptr};
    ASSERT_EQ(0, GuiRun(argv));
    GuiPumpEvents(200);
    ASSERT_NE(nullptr, LKey::GetUCKeyboardLayout());
    EXPECT_TRUE(LKey::bKeysChangeWithCommand);
    Type("ctrl+a");
    EXPECT_EQ(C | 'B', w.downs.back().value);
    Type("a");  // keys are named by the Command arrangement while the layout has one
    EXPECT_EQ((uint32_t)'B', w.downs.back().value);
    const char* us[] = {"setxkbmap", "us", nullptr};
    ASSERT_EQ(0, GuiRun(us));
    GuiPumpEvents(200);
    LKey::GetUCKeyboardLayout();
    EXPECT_FALSE(LKey::bKeysChangeWithCommand);
    Type("ctrl+a");
    EXPECT_EQ(C | 'A', w.downs.back().value);
}

TEST_F(KeyMenuInputTest, WheelNotchesGiveEight)
{
    NSPoint p = GuiScreenCentre(w.GetContentView());
    std::string script = "xdotool mousemove " + std::to_string((int)p.x) + " " + std::to_string((int)p.y) +
                         " sleep 0.3 click 4 sleep 0.2 click 5 sleep 0.2 click 5";
    ASSERT_EQ(0, GuiWaitProcessPumping(Shell(script)));
    GuiPumpUntil([&] { return w.wheel.size() >= 3; }, 2000);
    EXPECT_EQ(std::vector<int>({8, -8, -8}), w.wheel);
}

TEST_F(KeyMenuInputTest, ShortcutConsumedByTheKeyHandlerSendsNoMenuCommand)
{
    w.consumeAll = true;
    Type("ctrl+j");
    EXPECT_EQ(std::vector<int>(), Ids(w));
    ASSERT_FALSE(w.downs.empty());
    EXPECT_EQ(C | 'J', w.downs.back().value);
    w.consumeAll = false;
    Type("ctrl+j");  // not taken by the key handler: the menu item's command, once
    EXPECT_EQ(std::vector<int>({kCmdMenuOnly}), Ids(w));
}

TEST_F(KeyMenuInputTest, MenuBarShowsShortcutsRenamedAndCheckedItems)
{
    LMainMenu::SetMenuTitle(kCmdOpen, "Open &Remote...");
    LMainMenu::CheckMenuItem(kCmdCheck, true);
    LMainMenu::EnableMenuItem(kCmdRename, false);
    int x, y;
    BarPoint(20, x, y);
    // Open File, photograph it, choose its second item (below New Tab).
    std::string shot = GuiArtifactPath("keys-menu-bar-file");
    std::string script = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                         " sleep 0.3 click 1 sleep 0.8; import -window root \"png:$1\"" +
                         "; xdotool mousemove_relative 10 44 sleep 0.3 click 1";
    ASSERT_EQ(0, GuiWaitProcessPumping(Shell(script, shot)));
    GuiPumpEvents(300);
    EXPECT_EQ(std::vector<int>({kCmdOpen}), Ids(w));
    char title[260];
    ASSERT_TRUE([LCocoaMenuImpl getItemTitle:gMenu command:kCmdOpen outputTitle:title]);
    EXPECT_STREQ("Open Remote...", title);
    EXPECT_EQ(NSOnState, [[LCocoaMenuImpl findItem:gMenu command:kCmdCheck] state]);
    EXPECT_FALSE([LCocoaMenuImpl isItemEnabled:gMenu command:kCmdRename]);
    // A disabled item does nothing.
    w.commands.clear();
    script = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
             " sleep 0.3 click 1 sleep 0.5 mousemove_relative 10 86 sleep 0.3 click 1 sleep 0.3 mousemove_relative 300 250 "
             "sleep 0.2 click 1";
    ASSERT_EQ(0, GuiWaitProcessPumping(Shell(script)));
    GuiPumpEvents(300);
    EXPECT_EQ(std::vector<int>(), Ids(w));
    // View, with its checked item.
    BarPoint(60, x, y);
    shot = GuiArtifactPath("keys-menu-bar-view");
    script = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
             " sleep 0.3 click 1 sleep 0.8; import -window root \"png:$1\"" +
             "; xdotool mousemove_relative 10 22 sleep 0.3 click 1";
    ASSERT_EQ(0, GuiWaitProcessPumping(Shell(script, shot)));
    GuiPumpEvents(300);
    EXPECT_EQ(std::vector<int>({kCmdBack}), Ids(w));
    LMainMenu::EnableMenuItem(kCmdRename, true);
    LMainMenu::CheckMenuItem(kCmdCheck, false);
    LMainMenu::SetMenuTitle(kCmdOpen, "&Open...");
}

TEST_F(KeyMenuInputTest, ContextMenuAtThePointerReachesItsWindow)
{
    bool disableFirst = false;
    NSRect menuFrame = NSZeroRect;
    w.onRightDown = [&] {
        LPopupMenu menu;
        menu.Create(nullptr, "");
        menu.AppendMenuItem(kCmdPopupFirst, "First choice");
        menu.AppendMenuSeparator();
        menu.AppendMenuItem(kCmdPopupSecond, "Second choice");
        menu.SetDefaultMenuItem(kCmdPopupSecond);
        if (disableFirst) menu.EnableMenuItem(kCmdPopupFirst, false);
        NSMenu* m = menu.pMenu;
        LPlatformMainQueueAfter(300, ^{
            menuFrame = [[[m menuRepresentation] window] frame];
        });
        w.DisplayPopupMenu(menu, false);
    };
    NSPoint p = GuiScreenCentre(w.GetContentView());
    int x = (int)p.x - 100, y = (int)p.y - 60;
    // Press, look, move onto the first item, release: the choice.
    const std::string gesture = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                                " sleep 0.3 mousedown 3 sleep 0.8; import -window root \"png:$1\"" +
                                "; xdotool mousemove_relative 30 10 sleep 0.4 mouseup 3";
    ASSERT_EQ(0, GuiWaitProcessPumping(Shell(gesture, GuiArtifactPath("keys-context-menu"))));
    GuiPumpUntil([&] { return !Ids(w).empty(); }, 3000);
    EXPECT_EQ(std::vector<int>({kCmdPopupFirst}), Ids(w));
    EXPECT_EQ(nullptr, [LCocoaMenuImpl currentPopupMenuWindow]);
    // At the pointer: its top left just off it (screen points, y up).
    double screenHeight = [[NSScreen mainScreen] frame].size.height;
    EXPECT_NEAR(x + kLPopupMenuPointerGap, NSMinX(menuFrame), 2);
    EXPECT_NEAR(screenHeight - y - kLPopupMenuPointerGap, NSMaxY(menuFrame), 2);
    // A disabled item does nothing.
    w.commands.clear();
    disableFirst = true;
    ASSERT_EQ(0, GuiWaitProcessPumping(Shell(gesture, GuiArtifactPath("keys-context-menu-disabled"))));
    GuiPumpEvents(1000);
    EXPECT_EQ(std::vector<int>(), Ids(w));
    w.onRightDown = nullptr;
}

// Opened on the right button's release, the menu stays up: a later left click on an item
// chooses it, a click outside closes it.
TEST_F(KeyMenuInputTest, ContextMenuOpenedOnReleaseTakesALaterClick)
{
    int shown = 0, stuck = 0;
    w.onRightUp = [&] {
        LPopupMenu menu;
        menu.Create(nullptr, "");
        menu.AppendMenuItem(kCmdPopupFirst, "First choice");
        menu.AppendMenuItem(kCmdPopupSecond, "Second choice");
        shown++;
        // A menu still up long after the gesture took no click: counted, then closed by two
        // releases, so the test goes on.
        NSWindow* shownWindow = [[menu.pMenu menuRepresentation] window];
        auto open = std::make_shared<bool>(true);
        int* stuckCount = &stuck;
        LPlatformMainQueueAfter(4000, ^{
            if (!*open || ![shownWindow isVisible]) return;
            (*stuckCount)++;
            for (int i = 0; i < 2; i++)
                [NSApp postEvent:[NSEvent mouseEventWithType:NSLeftMouseUp
                                                    location:NSZeroPoint
                                               modifierFlags:0
                                                   timestamp:0
                                                windowNumber:0
                                                     context:nil
                                                 eventNumber:0
                                                  clickCount:1
                                                    pressure:0]
                         atStart:NO];
        });
        w.DisplayPopupMenu(menu, false);
        *open = false;
    };
    NSPoint p = GuiScreenCentre(w.GetContentView());
    std::string at = std::to_string((int)p.x - 100) + " " + std::to_string((int)p.y - 60);
    std::string script = "xdotool mousemove " + at +
                         " sleep 0.3 mousedown 3 sleep 0.2 mouseup 3 sleep 0.8; import -window root \"png:$1\"" +
                         "; xdotool mousemove_relative 30 32 sleep 0.4 mousedown 1 sleep 0.1 mouseup 1";
    ASSERT_EQ(0, GuiWaitProcessPumping(Shell(script, GuiArtifactPath("keys-context-menu-on-release"))));
    GuiPumpUntil([&] { return !Ids(w).empty(); }, 3000);
    EXPECT_EQ(1, shown);
    EXPECT_EQ(0, stuck);
    EXPECT_EQ(std::vector<int>({kCmdPopupSecond}), Ids(w));
    EXPECT_EQ(nullptr, [LCocoaMenuImpl currentPopupMenuWindow]);
    // A click outside closes it and chooses nothing; the window then takes clicks again.
    w.commands.clear();
    script = "xdotool mousemove " + at + " sleep 0.3 mousedown 3 sleep 0.2 mouseup 3 sleep 0.8 mousemove_relative 200 150 " +
             "sleep 0.3 mousedown 1 sleep 0.1 mouseup 1";
    ASSERT_EQ(0, GuiWaitProcessPumping(Shell(script)));
    GuiPumpEvents(500);
    EXPECT_EQ(2, shown);
    EXPECT_EQ(0, stuck);
    EXPECT_EQ(std::vector<int>(), Ids(w));
    EXPECT_EQ(nullptr, [LCocoaMenuImpl currentPopupMenuWindow]);
    w.onRightUp = nullptr;
}

TEST_F(KeyMenuInputTest, EscapeInAModalPanelAndTheGreyMenuBar)
{
    LMacKeyDialog<GuiTestWindow> panel;
    ASSERT_TRUE(panel.CreateCocoaWindow(300, 160, NSTitledWindowMask, true, nil));
    [(LCocoaViewBase*)panel.GetContentView() setKeyHandler:&panel];
    [panel.cocoaWindow setLevel:NSModalPanelWindowLevel];
    bool greyWhileModal = false;
    panel.onCommand = [&](GuiTestWindow&, int id) {
        if (id != kCmdCancel) return;
        greyWhileModal = ![[gMenu itemAtIndex:0] isEnabled] && ![[gMenu itemAtIndex:1] isEnabled];
        LPlatformStopModalWithCode(NSModalResponseCancel);
    };
    panel.cancelAnswer = false;  // keep the panel: the test ends the modal loop itself
    panel.InitCommon(kLCocoaDialogCenterScreen, true);
    LMainMenu::DisableMenus();
    pid_t pid = Shell("sleep 1.0; import -window root \"png:$1\"; xdotool key Escape",
                      GuiArtifactPath("keys-modal-grey-menu-bar"));
    // A guard: a lost Escape ends the loop after 15 s instead of hanging the test. The stop posts
    // an event, so the loop notices it at once, not at the next user event.
    auto ended = std::make_shared<bool>(false);
    NSWindow* modal = panel.cocoaWindow;
    LPlatformMainQueueAfter(15000, ^{
        if (!*ended && [NSApp modalWindow] == modal) LPlatformStopModalWithCode(NSModalResponseAbort);
    });
    NSInteger answer = [NSApp runModalForWindow:panel.cocoaWindow];
    *ended = true;
    EXPECT_EQ(NSModalResponseCancel, answer) << "the guard ended the panel: Escape never came";
    LMainMenu::EnableMenus();
    GuiWaitProcessPumping(pid);
    EXPECT_TRUE(panel.Received(kCmdCancel));
    EXPECT_TRUE(greyWhileModal);
    EXPECT_TRUE([[gMenu itemAtIndex:0] isEnabled]);
    EXPECT_EQ(0u, LMainMenu::uRefCount);
    panel.DestroyCommon();
    GuiPumpEvents(200);
    EXPECT_TRUE(TakeScreenshot("keys-menu-bar-after-modal"));
}

}  // namespace
