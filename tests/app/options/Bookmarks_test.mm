// Under Xvfb: folder bookmarks through their dialogs as a user works them ("Add Bookmark" typed
// in or chosen with "...", "Remove Bookmark" with rows clicked and "Delete"), the pop-up menus
// built from the stored records, and the commands that open a bookmark.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DlgGendlgBOOKMARKADDER.h"
#include "DlgGendlgBOOKMARKREMOVER.h"
#include "FolderBookmarks.h"
#include "LBookmarkAddPage.h"
#include "LBookmarkCommands.h"
#include "LBookmarkRemovePage.h"
#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaTooltipImpl.h"
#include "gui/LPopupMenu.h"
#include "app/remote/support/RemotePaneTest.h"

namespace {

std::string Utf8(NSString* text) { return text ? [text UTF8String] : "(none)"; }

// The dialog of that title while it is shown (also while an alert runs over it).
template <class D>
D* Dialog(const char* title)
{
    NSString* t = [NSString stringWithUTF8String:title];
    for (NSWindow* w in [NSApp windows])
        if ([w isVisible] && [[w title] isEqualToString:t])
            return static_cast<D*>(LMacWindow::GetWindowFromView([w contentView]));
    return nullptr;
}
LBookmarkAddPage* Adder() { return Dialog<LBookmarkAddPage>("Add Bookmark"); }
LBookmarkRemovePage* Remover() { return Dialog<LBookmarkRemovePage>("Remove Bookmark"); }

template <class D>
std::function<NSView*()> Control(D* (*dialog)(), int cid)
{
    return [dialog, cid]() -> NSView* {
        D* d = dialog();
        return d ? d->GetControlHandle(cid) : nil;
    };
}

std::string Text(LWindow* d, int cid)
{
    char buf[260];
    d->GetText(cid, buf);
    return buf;
}

bool Enabled(LWindow* d, int cid)
{
    NSView* v = d->GetControlHandle(cid);
    return [v isKindOfClass:[NSControl class]] && [(NSControl*)v isEnabled];
}

std::vector<std::string> Rows(LWindow* d)
{
    std::vector<std::string> out;
    char buf[260];
    for (int row = 0; row < d->LVGetCount(kIdBookmarkRemoveList); row++)
        out.push_back(d->LVGetString(kIdBookmarkRemoveList, row, buf));
    return out;
}

// Clicks a row of the remove dialog's list.
void ClickRow(UiScript& script, int row)
{
    auto pid = std::make_shared<pid_t>(-1);
    script.Add([row, pid] {
        if (*pid < 0) {
            LBookmarkRemovePage* d = Remover();
            if (!d) return false;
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

// The menu's items: "tag title" and " off" when disabled; "-" for a separator.
std::vector<std::string> MenuItems(int base)
{
    LPopupMenu menu;
    menu.Create(nullptr, "");
    CreateBookmarkMenu(menu, base);
    std::vector<std::string> out;
    for (NSMenuItem* item in [menu.pMenu itemArray]) {
        if ([item isSeparatorItem]) {
            out.push_back("-");
            continue;
        }
        out.push_back(std::to_string([item tag]) + " " + Utf8([item title]) + ([item isEnabled] ? "" : " off"));
    }
    return out;
}

// The script's last step may still wait for its click to end once the dialog closed; a script
// that cannot finish is stopped (its steps refer to the test's locals).
bool Finished(UiScript& script)
{
    GuiPumpUntil([&] { return script.Done() || !script.failure.empty(); }, 10000);
    bool done = script.Done();
    if (!done && script.failure.empty()) script.failure = "step " + std::to_string(script.at) + " did not finish";
    script.at = script.steps.size();
    GuiPumpEvents(100);  // the poll already queued sees the end
    return done;
}

class BookmarksTest : public AppStoreTest {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        AppStoreTest::SetUp();
        pool = [[NSAutoreleasePool alloc] init];
        Put({{"FTPAccounts/Work/ftp.example.com/0/UserName", "alice"},
             {"FTPAccounts/Work/ftp.example.com/1/UserName", "bob"}});
        SetCurrent("Work", "ftp.example.com", "bob");
    }
    void TearDown() override
    {
        GuiPumpEvents(30);
        [pool drain];
        AppStoreTest::TearDown();
    }
    static Keys Stored(bool local)
    {
        return Under(std::string("FTPAccounts/Work/ftp.example.com/1/") + (local ? "LocalBookmarks/" : "RemoteBookmarks/"));
    }
    NSAutoreleasePool* pool = nil;
};

TEST_F(BookmarksTest, LocalBookmarksAreTypedOrChosenThenListedInTheMenu)
{
    std::string docs = home + "/docs", photos = home + "/photos";
    mkdir(docs.c_str(), 0700);
    mkdir(photos.c_str(), 0700);
    EXPECT_EQ((std::vector<std::string>{"309 New Bookmark...", "310 Remove Bookmark... off"}), MenuItems(312));

    // An empty text is refused with the tip, then the typed folder is stored.
    std::string okTitle, tip;
    bool browseShown = false, openAfterRefusal = false;
    UiScript script;
    script.WaitKey([] { return Adder() ? Adder()->cocoaWindow : nil; });
    script.Add([&] {
        okTitle = Utf8([(NSButton*)Adder()->GetControlHandle(kCmdOk) title]);
        browseShown = ![Adder()->GetControlHandle(kIdBookmarkAddBrowse) isHidden];
        return true;
    });
    script.Click(Control(Adder, kIdBookmarkAddPath));
    script.Type("   ");
    script.Click(Control(Adder, kCmdOk));
    script.Add([&] {
        LBookmarkAddPage* d = Adder();
        if (!d || !d->bubbleTip.tipView || ![d->bubbleTip.tipView isVisible]) return false;
        tip = Utf8([d->bubbleTip.tipView text]);
        openAfterRefusal = d->IsWindowValid() && Text(d, kIdBookmarkAddPath).empty();
        TakeScreenshot("bookmark-add");
        return true;
    });
    script.Click(Control(Adder, kIdBookmarkAddPath));
    script.Type("/srv/data ");
    script.Click(Control(Adder, kCmdOk));
    script.Start(40000);
    EXPECT_TRUE(LBookmarkEvAdd(nil, kCmdBookmarkLocalNew, "", "", false)) << script.failure;
    EXPECT_TRUE(Finished(script)) << script.failure;
    EXPECT_EQ("Add", okTitle);
    EXPECT_TRUE(browseShown);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ("Please enter the directory to bookmark.", tip);

    // "..." chooses a folder in the folder panel, which starts at the proposed one.
    {
        LModalAnswerer answerer;
        answerer.panelPaths = {photos};
        std::string shown;
        UiScript choose;
        choose.WaitKey([] { return Adder() ? Adder()->cocoaWindow : nil; });
        choose.Add([&] {
            shown = Text(Adder(), kIdBookmarkAddPath);
            return true;
        });
        choose.Click(Control(Adder, kIdBookmarkAddBrowse));
        choose.Add([&] { return Adder() && Text(Adder(), kIdBookmarkAddPath) == photos; });
        choose.Click(Control(Adder, kCmdOk));
        choose.Start(40000);
        EXPECT_TRUE(LBookmarkEvAdd(nil, kCmdBookmarkLocalNew, docs.c_str(), "/remote", true)) << choose.failure;
        EXPECT_TRUE(Finished(choose)) << choose.failure;
        EXPECT_EQ(docs, shown) << "the local pane's folder is proposed";
        ASSERT_EQ(1u, answerer.log.size());
        EXPECT_EQ("folder panel", answerer.log[0].kind);
        EXPECT_EQ("Select folder to bookmark.", answerer.log[0].caption);
        EXPECT_EQ(docs, answerer.log[0].folder);
    }
    // The proposed folder taken as it is; the same one again keeps one bookmark.
    for (int i = 0; i < 2; i++) {
        UiScript take;
        take.WaitKey([] { return Adder() ? Adder()->cocoaWindow : nil; });
        take.Click(Control(Adder, kCmdOk));
        take.Start(40000);
        EXPECT_TRUE(LBookmarkEvAdd(nil, kCmdBookmarkLocalNew, docs.c_str(), "", false)) << take.failure;
        EXPECT_TRUE(Finished(take)) << take.failure;
    }
    EXPECT_EQ((Keys{{"0", "/srv/data"}, {"1", photos}, {"2", docs}}), Stored(true));
    EXPECT_TRUE(Stored(false).empty());
    EXPECT_EQ((std::vector<std::string>{"312 /srv/data", "313 " + photos, "314 " + docs, "-", "309 New Bookmark...",
                                        "310 Remove Bookmark..."}),
              MenuItems(312));
    EXPECT_EQ((std::vector<std::string>{"207 New Bookmark...", "208 Remove Bookmark... off"}), MenuItems(210));
    char path[260];
    bool local = false;
    EXPECT_TRUE(LBookmarkGoPath(313, path, local));
    EXPECT_TRUE(local);
    EXPECT_EQ(photos, path);
    EXPECT_TRUE(LBookmarkGoPath(315, path, local)) << "a missing field opens an empty path";
    EXPECT_STREQ("", path);
}

TEST_F(BookmarksTest, RemoteAddsOnlyWhileConnectedAndHidesTheChooser)
{
    EXPECT_FALSE(LBookmarkEvAdd(nil, kCmdBookmarkRemoteNew, "/home", "/pub", false)) << "disconnected: nothing";
    EXPECT_FALSE(LBookmarkEvAdd(nil, 211, "/home", "/pub", true)) << "not an add command";
    bool browseHidden = false;
    std::string shown;
    UiScript script;
    script.WaitKey([] { return Adder() ? Adder()->cocoaWindow : nil; });
    script.Add([&] {
        browseHidden = [Adder()->GetControlHandle(kIdBookmarkAddBrowse) isHidden];
        shown = Text(Adder(), kIdBookmarkAddPath);
        return true;
    });
    script.Click(Control(Adder, kCmdOk));
    script.Start(40000);
    EXPECT_TRUE(LBookmarkEvAdd(nil, kCmdBookmarkRemoteNew, "/home", "/pub/upload", true)) << script.failure;
    EXPECT_TRUE(Finished(script)) << script.failure;
    EXPECT_TRUE(browseHidden);
    EXPECT_EQ("/pub/upload", shown);
    EXPECT_EQ((Keys{{"0", "/pub/upload"}}), Stored(false));
    EXPECT_EQ((std::vector<std::string>{"210 /pub/upload", "-", "207 New Bookmark...", "208 Remove Bookmark..."}),
              MenuItems(210));
    char path[260];
    bool local = true;
    EXPECT_TRUE(LBookmarkGoPath(210, path, local));
    EXPECT_FALSE(local);
    EXPECT_STREQ("/pub/upload", path);

    // Remote removal also only while connected.
    LModalAnswerer answerer;
    LBookmarkEvRemove(nil, kCmdBookmarkRemoteRemove, false);
    EXPECT_TRUE(answerer.log.empty());
    EXPECT_EQ((Keys{{"0", "/pub/upload"}}), Stored(false));
}

TEST_F(BookmarksTest, QuickConnectionsAndNoSiteHaveNoBookmarks)
{
    SetCurrent("Quick Connection", "ftp.example.com", "bob");
    EXPECT_EQ((std::vector<std::string>{"309 New Bookmark...", "310 Remove Bookmark... off"}), MenuItems(312));
    Keys before = All();
    LModalAnswerer answerer;
    UiScript script;
    script.WaitKey([] { return Adder() ? Adder()->cocoaWindow : nil; });
    script.Click(Control(Adder, kCmdOk));
    script.Start(40000);
    EXPECT_FALSE(LBookmarkEvAdd(nil, kCmdBookmarkLocalNew, home.c_str(), "", false)) << script.failure;
    EXPECT_TRUE(Finished(script)) << script.failure;
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Cannot add bookmark", answerer.log[0].caption);
    EXPECT_EQ("You cannot add bookmarks to Quick Connect sites", answerer.log[0].text);
    EXPECT_EQ(before, All());

    SetCurrent("", "", "");
    EXPECT_EQ((std::vector<std::string>{"309 New Bookmark... off", "310 Remove Bookmark... off"}), MenuItems(312));
    EXPECT_EQ((std::vector<std::string>{"207 New Bookmark... off", "208 Remove Bookmark... off"}), MenuItems(210));
    EXPECT_TRUE(MenuItems(260).empty()) << "not a bookmark base";
    char path[260] = "x";
    bool local = false;
    EXPECT_TRUE(LBookmarkGoPath(312, path, local));
    EXPECT_STREQ("", path);
}

TEST_F(BookmarksTest, RemoveDeletesTheClickedRowsAfterConfirmDelete)
{
    for (const char* p : {"/a", "/b", "/c"})
        ASSERT_EQ(LBOOKMARK_ADDED, AddBookmark(p, true));
    LModalAnswerer answerer;
    answerer.answers = {2, 1};  // Cancel, then Delete
    std::vector<std::string> rowsAtFirst, rowsAfterCancel, rowsAfterDelete;
    bool deleteOffAtFirst = false, deleteOnWithRow = false, deleteOffAfter = false;
    UiScript script;
    script.WaitKey([] { return Remover() ? Remover()->cocoaWindow : nil; });
    script.Add([&] {
        rowsAtFirst = Rows(Remover());
        deleteOffAtFirst = !Enabled(Remover(), kIdBookmarkRemoveDelete);
        return true;
    });
    ClickRow(script, 1);
    script.Add([] { return Enabled(Remover(), kIdBookmarkRemoveDelete); });
    script.Add([&] {
        deleteOnWithRow = true;
        TakeScreenshot("bookmark-remove");
        return true;
    });
    script.Click(Control(Remover, kIdBookmarkRemoveDelete));
    script.Add([&] { return answerer.log.size() == 1; });
    script.Add([&] {
        rowsAfterCancel = Rows(Remover());
        return true;
    });
    script.Click(Control(Remover, kIdBookmarkRemoveDelete));
    script.Add([&] { return answerer.log.size() == 2 && Rows(Remover()).size() == 2; });
    script.Add([&] {
        rowsAfterDelete = Rows(Remover());
        deleteOffAfter = !Enabled(Remover(), kIdBookmarkRemoveDelete);
        return true;
    });
    script.Click(Control(Remover, kCmdOk));
    script.Start(40000);
    LBookmarkEvRemove(nil, kCmdBookmarkLocalRemove, false);
    EXPECT_TRUE(Finished(script)) << script.failure;
    EXPECT_EQ((std::vector<std::string>{"/a", "/b", "/c"}), rowsAtFirst);
    EXPECT_TRUE(deleteOffAtFirst);
    EXPECT_TRUE(deleteOnWithRow);
    ASSERT_EQ(2u, answerer.log.size());
    EXPECT_EQ("Confirm Delete", answerer.log[0].caption);
    EXPECT_EQ("Are you sure you want to delete the selected bookmarks?", answerer.log[0].text);
    EXPECT_EQ((std::vector<std::string>{"Delete", "Cancel"}), answerer.log[0].buttons);
    EXPECT_EQ(rowsAtFirst, rowsAfterCancel);
    EXPECT_EQ((std::vector<std::string>{"/a", "/c"}), rowsAfterDelete);
    EXPECT_TRUE(deleteOffAfter);
    EXPECT_EQ((Keys{{"0", "/a"}, {"1", "/c"}}), Stored(true));
    EXPECT_EQ((std::vector<std::string>{"312 /a", "313 /c", "-", "309 New Bookmark...", "310 Remove Bookmark..."}),
              MenuItems(312));
}

// A path over 259 characters (here pasted in) is refused with a tip, never cut.
TEST_F(BookmarksTest, APathOverTheLimitIsRefusedNotCut)
{
    std::string tip;
    UiScript script;
    script.WaitKey([] { return Adder() ? Adder()->cocoaWindow : nil; });
    script.Add([] {
        Adder()->SetText(kIdBookmarkAddPath, ("/" + std::string(259, 'a')).c_str());
        return true;
    });
    script.Click(Control(Adder, kCmdOk));
    script.Add([&] {
        LBookmarkAddPage* d = Adder();
        if (!d || !d->bubbleTip.tipView || ![d->bubbleTip.tipView isVisible]) return false;
        tip = Utf8([d->bubbleTip.tipView text]);
        return true;
    });
    script.Click(Control(Adder, kCmdCancel));
    script.Start(40000);
    EXPECT_FALSE(LBookmarkEvAdd(nil, kCmdBookmarkLocalNew, "/srv", "", false)) << script.failure;
    EXPECT_TRUE(Finished(script)) << script.failure;
    EXPECT_EQ(kBookmarkAddTooLongTip, tip);
    EXPECT_TRUE(Stored(true).empty());
}

// Only the first 50 bookmarks of a side have a command of their own: the 51st is listed greyed and
// opens nothing.
TEST_F(BookmarksTest, TheFiftyFirstIsListedButOpensNothing)
{
    for (int i = 0; i < 51; i++)
        ASSERT_EQ(LBOOKMARK_ADDED, AddBookmark(("/pub/" + std::to_string(i)).c_str(), false));
    std::vector<std::string> items = MenuItems(210);
    ASSERT_EQ(54u, items.size());
    EXPECT_EQ("210 /pub/0", items[0]);
    EXPECT_EQ("259 /pub/49", items[49]);
    EXPECT_EQ("260 /pub/50 off", items[50]);
    EXPECT_EQ("-", items[51]);
    char path[260];
    bool local = true;
    EXPECT_TRUE(LBookmarkGoPath(259, path, local));
    EXPECT_STREQ("/pub/49", path);
    EXPECT_FALSE(LBookmarkGoPath(260, path, local));
    EXPECT_STREQ("", path);
    EXPECT_FALSE(LBookmarkGoPath(209, path, local));
    EXPECT_FALSE(LBookmarkGoPath(362, path, local));
}

}  // namespace
