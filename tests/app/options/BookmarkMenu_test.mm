// Under Xvfb: the remote bookmark menu popped up at the pointer over a window, as the pane's
// bookmark button does, and chosen with the mouse: the bookmark's command reaches the window.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FolderBookmarks.h"
#include "LBookmarkCommands.h"
#include "app/support/AppStoreTest.h"
#include "gui/LMouseHandler.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

class MenuWindow : public GuiTestWindow, public LMouseHandler {
public:
    void EvRButtonDown(int, int) override { LBookmarkShowMenu(*this, kCmdBookmarkRemoteFirst); }
};

pid_t Shell(const std::string& script)
{
    const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
    return GuiSpawn(argv);
}

class BookmarkMenuTest : public AppStoreTest {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        AppStoreTest::SetUp();
        pool = [[NSAutoreleasePool alloc] init];
        Put({{"FTPAccounts/Work/ftp.example.com/0/UserName", "alice"}});
        SetCurrent("Work", "ftp.example.com", "alice");
    }
    void TearDown() override
    {
        GuiPumpEvents(30);
        [pool drain];
        AppStoreTest::TearDown();
    }
    NSAutoreleasePool* pool = nil;
};

TEST_F(BookmarkMenuTest, ChoosingARemoteBookmarkSendsItsCommand)
{
    for (const char* p : {"/pub/upload", "/var/www"})
        ASSERT_EQ(LBOOKMARK_ADDED, AddBookmark(p, false));
    MenuWindow w;
    ASSERT_TRUE(w.Create(480, 300));
    w.InitCommon(kLCocoaDialogCenterScreen, true);
    w.MouseHandlerInit(w);
    [w.cocoaWindow makeKeyAndOrderFront:nil];
    ASSERT_TRUE(GuiPumpUntil([&] { return w.IsWindowVisible(); }, 5000));
    ASSERT_TRUE(
        GuiPumpUntil([&] { return GuiXWindowManaged((unsigned long)(uintptr_t)[w.cocoaWindow windowRef]); }, 5000));
    ASSERT_TRUE(GuiClickView(w.GetContentView()));
    GuiPumpEvents(200);
    w.commands.clear();

    NSPoint p = GuiScreenCentre(w.GetContentView());
    int x = (int)p.x - 100, y = (int)p.y - 60;
    // Press, wait for the menu, move onto the second item, release: the choice.
    std::string script = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                         " sleep 0.3 mousedown 3 sleep 0.8 mousemove_relative 30 30 sleep 0.4 mouseup 3";
    ASSERT_EQ(0, GuiWaitProcessPumping(Shell(script)));
    std::vector<int> ids;
    GuiPumpUntil(
        [&] {
            ids.clear();
            for (auto& c : w.commands)
                if (c.id != kCmdWindowReady) ids.push_back(c.id);
            return !ids.empty();
        },
        3000);
    EXPECT_EQ(std::vector<int>({kCmdBookmarkRemoteFirst + 1}), ids);
    char path[260];
    bool local = true;
    ASSERT_TRUE(LBookmarkGoPath(ids.empty() ? 0 : ids[0], path, local));
    EXPECT_STREQ("/var/www", path);
    EXPECT_FALSE(local);
    w.DestroyCommon();
}

}  // namespace
