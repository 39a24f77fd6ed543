// Under Xvfb with a window manager: a window's saved placement survives a restart of the
// program, the window manager's close button closes it through CmCancel, a live resize lays
// the controls out again, and a screenshot of the window is kept.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#import "cocoa/LMacWindowManager.h"
#include "foundation/LSettings.h"
#include "gui/LMonitorInfo.h"
#include "gui/LResizable.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"

namespace {

const char* kSection = "GuiWindowPlacementTest";

class WindowPlacementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override { pool = [[NSAutoreleasePool alloc] init]; }
    void TearDown() override
    {
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(50);
        [pool drain];
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow window;
};

// Runs this program again with only the named (disabled) test; its exit status.
int RunSelf(const char* filter)
{
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return -1;
    exe[n] = 0;
    std::string f = std::string("--gtest_filter=") + filter;
    const char* argv[] = {exe, f.c_str(), "--gtest_also_run_disabled_tests", nullptr};
    pid_t pid = GuiSpawn(argv);
    if (pid < 0) return -1;
    return GuiWaitProcessPumping(pid, 60000);
}

// The X window id of the top-level window titled title (xdotool), 0 when none.
unsigned long FindXWindow(const char* title)
{
    const std::string pattern = std::string("^") + title + "$";
    const char* argv[] = {"xdotool", "search", "--name", pattern.c_str(), nullptr};
    std::string ids;
    GuiRunOutput(argv, ids);
    return strtoul(ids.c_str(), nullptr, 10);  // the first one found
}

TEST_F(WindowPlacementTest, SavedPlacementIsRestoredAfterARestart)
{
    LUserSettingDeleteSection(kSection);
    ASSERT_TRUE(window.Create(400, 250));
    window.InitCommon(kLCocoaDialogCenterScreen, true);
    window.MoveWindowPixels(130, 110, 520, 330, false);
    GuiPumpEvents(300);
    int x = 0, y = 0, w = 0, h = 0;
    window.GetWindowPosition(x, y);
    window.GetWindowSize(w, h);
    EXPECT_EQ(130, x);
    EXPECT_EQ(110, y);
    EXPECT_EQ(520, w);
    EXPECT_EQ(330, h);
    window.WindowSizeSettingsStore(kSection);
    EXPECT_EQ(x, LUserSettingGet<int>(kSection, "X", -1));
    EXPECT_EQ(y, LUserSettingGet<int>(kSection, "Y", -1));
    EXPECT_EQ(w, LUserSettingGet<int>(kSection, "Width", -1));
    EXPECT_EQ(h, LUserSettingGet<int>(kSection, "Height", -1));
    char maximized[260];
    LUserSettingGetString(kSection, "Maximized", "", maximized);
    EXPECT_STREQ("0", maximized);
    window.DestroyCommon();
    // A new process restores it.
    EXPECT_EQ(0, RunSelf("WindowPlacementTest.DISABLED_RestoreInAFreshProcess"));
    // Values off the screen come back clamped into the work area.
    LUserSettingSetString(kSection, "X", "-5000");
    LUserSettingSetString(kSection, "Width", "90000");
    EXPECT_EQ(0, RunSelf("WindowPlacementTest.DISABLED_RestoreClampedInAFreshProcess"));
    LUserSettingDeleteSection(kSection);
}

// Run only by SavedPlacementIsRestoredAfterARestart, in a fresh process.
TEST_F(WindowPlacementTest, DISABLED_RestoreInAFreshProcess)
{
    window.onInitDialog = [](GuiTestWindow& w) { w.WindowSizeSettingsRestore(kSection, 300, 200, 100, 80, false); };
    ASSERT_TRUE(window.Create(300, 200));
    window.InitCommon(kLCocoaDialogCenterScreen, true);  // placed in InitDialog: not centred again
    GuiPumpEvents(300);
    int x = 0, y = 0, w = 0, h = 0;
    window.GetWindowPosition(x, y);
    window.GetWindowSize(w, h);
    EXPECT_EQ(130, x);
    EXPECT_EQ(110, y);
    EXPECT_EQ(520, w);
    EXPECT_EQ(330, h);
    EXPECT_EQ(kLPlacementMoved, window.placementState);
}

// Run only by SavedPlacementIsRestoredAfterARestart, in a fresh process.
TEST_F(WindowPlacementTest, DISABLED_RestoreClampedInAFreshProcess)
{
    ASSERT_TRUE(window.Create(300, 200));
    window.InitCommon(kLCocoaDialogCenterScreen, true);
    window.WindowSizeSettingsRestore(kSection, 300, 200, 100, 80, false);
    GuiPumpEvents(300);
    LRectangle area;
    ASSERT_TRUE(LMonitorInfo::GetMonitorRect(window.contentView, area));
    int x = 0, y = 0, w = 0, h = 0;
    window.GetWindowPosition(x, y);
    window.GetWindowSize(w, h);
    EXPECT_EQ(area.left, x);
    EXPECT_EQ(area.Width(), w);
    EXPECT_EQ(110, y);
    EXPECT_EQ(330, h);
}

TEST_F(WindowPlacementTest, MaximizedRestoreZoomsAndIgnoresThePosition)
{
    LUserSettingDeleteSection(kSection);
    LUserSettingSetString(kSection, "X", "300");
    LUserSettingSetString(kSection, "Maximized", "1");
    ASSERT_TRUE(window.Create(300, 200));
    window.InitCommon(kLCocoaDialogCenterScreen, true);
    GuiPumpEvents(200);
    window.WindowSizeSettingsRestore(kSection, 300, 200, 100, 80, false);
    GuiPumpEvents(300);
    EXPECT_TRUE([window.cocoaWindow isZoomed]);
    EXPECT_NE(kLPlacementMoved, window.placementState);  // not moved to the stored X
    window.WindowSizeSettingsStore(kSection);
    char maximized[260];
    LUserSettingGetString(kSection, "Maximized", "", maximized);
    EXPECT_STREQ("1", maximized);
    LUserSettingDeleteSection(kSection);
}

class CountingResizable : public LResizable {
public:
    int layouts = 0;
    int lastW = 0, lastH = 0;
    bool LayoutControls(int w, int h) override
    {
        layouts++;
        lastW = w;
        lastH = h;
        return true;
    }
};

TEST_F(WindowPlacementTest, LiveResizeLaysTheControlsOutForTheNewSize)
{
    ASSERT_TRUE(window.Create(400, 250));
    window.SetCaption("GuiWindowResizeTest");
    window.InitCommon(kLCocoaDialogCenterScreen, true);
    CountingResizable resizer;
    resizer.pWindow = &window;
    [window.windowManager setResizableHandler:&resizer];
    GuiPumpEvents(300);
    unsigned long xid = 0;
    ASSERT_TRUE(GuiPumpUntil([&] { return (xid = FindXWindow("GuiWindowResizeTest")) != 0; }, 3000));
    std::string id = std::to_string(xid);
    const char* argv[] = {"xdotool", "windowsize", "--sync", id.c_str(), "640", "420", nullptr};
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv)));
    ASSERT_TRUE(GuiPumpUntil([&] { return resizer.layouts > 0 && resizer.lastW == 640; }, 5000))
        << "layouts " << resizer.layouts << " width " << resizer.lastW;
    int w = 0, h = 0;
    window.GetClientSize(w, h);
    EXPECT_EQ(640, resizer.lastW);
    EXPECT_EQ(h, resizer.lastH);
    EXPECT_EQ(420, h);
    // The same size again lays nothing out.
    int before = resizer.layouts;
    resizer.EvWindowDidResize(window.cocoaWindow, [window.cocoaWindow frame]);
    EXPECT_EQ(before, resizer.layouts);
    [window.windowManager setResizableHandler:nullptr];
}

TEST_F(WindowPlacementTest, WindowManagerCloseButtonClosesThroughCancel)
{
    ASSERT_TRUE(window.Create(360, 220));
    window.SetCaption("GuiWindowCloseTest");
    window.InitCommon(kLCocoaDialogCenterScreen, true);
    // A few plain controls, for the screenshot.
    for (int i = 0; i < 3; i++) {
        NSTextField* label = [[NSTextField alloc] initWithFrame:NSMakeRect(20, 20 + 40 * i, 300, 24)];
        [label setStringValue:[NSString stringWithFormat:@"Control %d", 101 + i]];
        [label setTag:101 + i];
        [window.contentView addSubview:label];
        [label release];
    }
    GuiPumpEvents(400);
    unsigned long xid = 0;
    ASSERT_TRUE(GuiPumpUntil([&] { return (xid = FindXWindow("GuiWindowCloseTest")) != 0; }, 3000));
    EXPECT_TRUE(TakeScreenshot("guiwindow-test-window"));
    // First the window refuses: it stays open.
    window.cancelAnswer = false;
    std::string id = std::to_string(xid);
    const char* activate[] = {"xdotool", "windowactivate", "--sync", id.c_str(), nullptr};
    // The window manager closes the active window; activation can lag on a loaded machine, so
    // the key is pressed again (at most three times) until the close request arrived.
    auto closeByWindowManager = [&](const std::function<bool()>& arrived) {
        for (int attempt = 0; attempt < 3 && !arrived(); attempt++) {
            GuiWaitProcessPumping(GuiSpawn(activate));
            GuiPumpEvents(200);
            if (!GuiPressKey("alt+F4")) return false;
            GuiPumpUntil(arrived, 3000);
        }
        return arrived();
    };
    ASSERT_TRUE(closeByWindowManager([&] { return window.cancelCount > 0; }));
    GuiPumpEvents(200);
    EXPECT_TRUE(window.IsWindowValid());
    EXPECT_TRUE(window.closeCodes.empty());
    // Then it agrees: the close code is 'not!' and the window is gone.
    window.cancelAnswer = true;
    ASSERT_TRUE(closeByWindowManager([&] { return !window.closeCodes.empty(); }));
    EXPECT_EQ(kCmdCancel, window.closeCodes[0]);
    EXPECT_FALSE(window.IsWindowValid());
    EXPECT_EQ(1, window.destroyDialogCount);
}

}  // namespace
