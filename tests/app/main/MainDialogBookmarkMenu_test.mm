// Under Xvfb: the remote pane's bookmark button and its pop-up menu, clicked with the mouse as a
// user does, against a real server: New Bookmark... stores the remote folder, the menu lists it,
// choosing it changes to that folder on the server, Remove Bookmark... deletes it, and a quick
// connection is refused a bookmark.
#include "MainDialogFixture.h"

#include "DlgGendlgBOOKMARKREMOVER.h"
#import "cocoa/LCocoaListViewImpl.h"

namespace {

LWindow* DialogTitled(const char* title) { return MainDialogDriver::DialogTitled(title); }

class MainDialogBookmarkMenuTest : public MainDialogTest {
protected:
    // A real click on the remote pane's bookmark button while the queued steps run in the loops it
    // opens (its menu, then the dialog the chosen item opens).
    void ClickBookmarkButton()
    {
        driver.dialogs.clear();
        driver.StartSteps(30000);
        NSView* button = window->GetControlHandle(kCmdRemoteBookmarks);
        ASSERT_NE(nil, button);
        ASSERT_TRUE(GuiClickView(button));
        GuiPumpUntil([&] { return driver.StepsDone(); }, 30000);
        ASSERT_TRUE(driver.StepsDone()) << driver.script.failure;
        GuiPumpEvents(200);
    }
    // Clicks the row of the "Remove Bookmark" list, then waits for the click to end.
    void ClickRemoveRow(int row)
    {
        auto pid = std::make_shared<pid_t>(-1);
        script.Add([row, pid] {
            if (*pid < 0) {
                LWindow* d = DialogTitled("Remove Bookmark");
                if (!d || d->LVGetCount(kIdBookmarkRemoveList) <= row) return false;
                LCocoaListViewImpl* list = d->ListViewImpl(kIdBookmarkRemoveList);
                NSRect r = [list frameOfCellAtColumn:0 row:row];
                NSRect s = [[list window] convertRectToScreen:[list convertRect:r toView:nil]];
                *pid = GuiStartClick((int)NSMinX(s) + 30, (int)([[NSScreen mainScreen] frame].size.height - NSMidY(s)));
                return false;
            }
            int status = 0;
            return GuiPollProcess(*pid, status);
        });
    }
    void ClickInDialog(const char* title, int cid)
    {
        std::string name = title;
        script.Click([name, cid]() -> NSView* {
            LWindow* d = DialogTitled(name.c_str());
            NSView* v = d ? d->GetControlHandle(cid) : nil;
            return v && [(NSControl*)v isEnabled] ? v : nil;
        });
    }
};

TEST_F(MainDialogBookmarkMenuTest, NewBookmarkIsListedChosenAndRemovedAndQuickConnectionsCannotAdd)
{
    FtpTestServer server;
    ASSERT_NO_FATAL_FAILURE(StartPyftpdlib(server));
    ASSERT_NO_FATAL_FAILURE(OpenConnectedTo(server));
    ASSERT_TRUE(window->remote.CmGo("/folder"));
    LModalAnswerer& answerer = driver.Answerer();

    // New Bookmark... proposes the remote folder; Add stores it.
    driver.ChooseMenu("New Bookmark...");
    driver.AnswerDialog("Add Bookmark", {});
    ClickBookmarkButton();
    EXPECT_EQ((std::vector<std::string>{"menu: New Bookmark...", "Add Bookmark: OK"}), driver.dialogs);
    EXPECT_EQ((std::vector<std::string>{"New Bookmark...", "Remove Bookmark..."}), driver.menuItems);
    EXPECT_EQ((std::vector<std::string>{"/folder"}), Bookmarks(false));

    // From another folder the menu lists the bookmark; choosing it changes to it on the server.
    ASSERT_TRUE(window->remote.CmGo("/"));
    size_t logged = Log().size();
    driver.ChooseMenu("/folder", "main-window-remote-bookmark-menu");
    ClickBookmarkButton();
    EXPECT_EQ((std::vector<std::string>{"/folder", "New Bookmark...", "Remove Bookmark..."}), driver.menuItems);
    EXPECT_EQ((std::vector<std::string>{"menu: /folder"}), driver.dialogs);
    GuiPumpUntil([&] { return std::string(window->remote.szCurrentDirectory) == "/folder"; }, 10000);
    EXPECT_STREQ("/folder", window->remote.szCurrentDirectory);
    EXPECT_NE(std::string::npos, Log().find("CWD /folder", logged)) << Log().substr(logged);
    EXPECT_GE(RemoteLine("inner.txt"), 0) << "the pane lists the bookmarked folder";
    EXPECT_TRUE(TakeScreenshot("main-window-remote-bookmark"));

    // Remove Bookmark...: the row clicked, Delete, "Confirm Delete" answered Delete, then closed.
    answerer.answers = {1};
    size_t alerts = answerer.log.size();
    driver.ChooseMenu("Remove Bookmark...");
    ClickRemoveRow(0);
    ClickInDialog("Remove Bookmark", kIdBookmarkRemoveDelete);
    script.Add([&] { return answerer.log.size() > alerts && DialogTitled("Remove Bookmark") &&
                            DialogTitled("Remove Bookmark")->LVGetCount(kIdBookmarkRemoveList) == 0; });
    ClickInDialog("Remove Bookmark", kCmdOk);
    script.Add([] { return DialogTitled("Remove Bookmark") == nullptr; });
    ClickBookmarkButton();
    ASSERT_EQ(alerts + 1, answerer.log.size());
    EXPECT_EQ("Confirm Delete", answerer.log[alerts].caption);
    EXPECT_TRUE(Bookmarks(false).empty());
    driver.ReadMenu();
    ClickBookmarkButton();
    EXPECT_EQ((std::vector<std::string>{"New Bookmark...", "Remove Bookmark..."}), driver.menuItems);

    // A quick connection: New Bookmark... and Add are refused with "Cannot add bookmark".
    window->Command(kCmdDisconnect, 0);
    AnswerQuickConnect(server);
    ASSERT_TRUE(driver.Run(kCmdQuickConnect, 30000)) << driver.failure;
    ASSERT_TRUE(window->remote.IsConnected()) << Log();
    ASSERT_TRUE(window->bQuick);
    Keys before = All();
    alerts = answerer.log.size();
    driver.ChooseMenu("New Bookmark...");
    driver.AnswerDialog("Add Bookmark", {});
    ClickBookmarkButton();
    EXPECT_EQ((std::vector<std::string>{"menu: New Bookmark...", "Add Bookmark: OK"}), driver.dialogs);
    ASSERT_EQ(alerts + 1, answerer.log.size());
    EXPECT_EQ("Cannot add bookmark", answerer.log[alerts].caption);
    EXPECT_EQ("You cannot add bookmarks to Quick Connect sites", answerer.log[alerts].text);
    EXPECT_EQ(before, All());
}

}  // namespace
