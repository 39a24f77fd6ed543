// Under Xvfb: the local folder pane over a test window, on folders made by the test, as a user
// uses it: real clicks and keys from xdotool, the questions answered through their buttons.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaListViewManager.h"
#include "LExpListItem.h"
#include "LExplorerFolderControl.h"
#include "LExplorerLocalGo.h"
#include "LExplorerLocalNewFolder.h"
#include "LPlatformMainQueue.h"
#include "LPlatformOpenFile.h"
#import "LPlatformApplication.h"
#include "NewFolderDlg.h"
#include "NewFolderName.h"
#include "foundation/LFile.h"
#include "gui/LModalAnswerer.h"
#include "gui/LPopupMenu.h"
#include "gui/support/GuiTestFocus.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"
#include "support/RecordingFake.h"
#include "support/ScopedEnv.h"
#include "support/TestFileTree.h"

namespace {

const int kList = 101;

void WriteFile(const std::string& path, size_t bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << std::string(bytes, 'x');
}

// Runs action once the modal window is key and holds the X keyboard (asking the window manager
// to activate it when it lags), from the run loop, so it works inside the modal loop.
void WhenModalHasKeys(std::function<void(NSWindow*)> action, int tries = 0)
{
    auto* pending = new std::function<void(NSWindow*)>(std::move(action));
    LPlatformMainQueueAfter(20, ^{
        std::function<void(NSWindow*)> act = std::move(*pending);
        delete pending;
        NSWindow* w = [NSApp modalWindow];
        if (w && (([w isKeyWindow] && GuiWindowHasInputFocus(w)) || tries > 400)) {
            act(w);
            return;
        }
        if (w && tries % 50 == 49) GuiActivateWindow(w);
        if (tries < 600) WhenModalHasKeys(std::move(act), tries + 1);
    });
}

// Polls done() from the run loop, then runs action (also inside a modal loop); gives up after 10 s.
void WhenTrue(std::function<bool()> done, std::function<void()> action, int tries = 0)
{
    auto* d = new std::function<bool()>(std::move(done));
    auto* a = new std::function<void()>(std::move(action));
    LPlatformMainQueueAfter(20, ^{
        std::function<bool()> check = std::move(*d);
        std::function<void()> act = std::move(*a);
        delete d;
        delete a;
        if (check())
            act();
        else if (tries < 500)
            WhenTrue(std::move(check), std::move(act), tries + 1);
    });
}

// Ends a modal loop still running after 20 s, so a failing test cannot hang.
struct ModalWatchdog {
    static inline int generation = 0;
    void Arm()
    {
        int mine = ++generation;
        LPlatformMainQueueAfter(20000, ^{
            if (generation == mine && [NSApp modalWindow]) LPlatformStopModalWithCode(LFourCC("tout"));
        });
    }
    ~ModalWatchdog() { ++generation; }
};

// Runs the xdotool steps one after the other from the run loop (also inside a modal loop); the
// exit status of each goes into statuses when it ended.
void RunSteps(std::vector<std::vector<std::string>> steps, std::vector<int>& statuses)
{
    if (steps.empty()) return;
    std::vector<std::string> first = steps.front();
    steps.erase(steps.begin());
    std::vector<const char*> argv;
    for (const std::string& a : first)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    pid_t pid = GuiSpawn(argv.data());
    auto status = std::make_shared<int>(-1);
    WhenTrue([pid, status] { return pid <= 0 || GuiPollProcess(pid, *status); },
             [steps, status, &statuses] {
                 statuses.push_back(*status);
                 RunSteps(steps, statuses);
             });
}

std::vector<std::string> ClickStep(NSView* view)
{
    NSPoint p = GuiScreenCentre(view);
    return {"xdotool", "mousemove", std::to_string((int)p.x), std::to_string((int)p.y), "sleep", "0.2",
            "mousedown", "1", "sleep", "0.05", "mouseup", "1"};
}

// As a user: a click into the modal dialog's emptied name field, the name typed, a click on OK.
// text must outlive the steps.
void TypeThenOk(const char* text, std::vector<int>& statuses)
{
    LWindow* d = LMacWindow::GetWindowFromView([[NSApp modalWindow] contentView]);
    if (!d) return;
    d->SetText(kNewFolderDlgEdit, "");
    std::vector<std::vector<std::string>> steps = {ClickStep(d->GetControlHandle(kNewFolderDlgEdit))};
    if (text[0]) steps.push_back({"xdotool", "type", "--delay", "40", text});
    steps.push_back(ClickStep(d->GetControlHandle(kCmdOk)));
    RunSteps(steps, statuses);
}

class LocalPaneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        char t[] = "/tmp/ravelin-localpane-XXXXXX";
        ASSERT_TRUE(mkdtemp(t));
        home = t;
        docs = home + "/Documents";
        home_ = new ScopedEnv("HOME", home.c_str());
        config_ = new ScopedEnv("XDG_CONFIG_HOME", (home + "/.config").c_str());
        mkdir(docs.c_str(), 0755);
        ASSERT_TRUE(window.Create(760, 520));
        window.InitCommon(kLCocoaDialogCenterScreen, true);
    }
    void TearDown() override
    {
        delete pane;
        pane = nullptr;
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(30);
        delete config_;
        delete home_;
        LFile::DeleteFolderTree(home.c_str());
        [pool drain];
    }
    void MakePane()
    {
        pane = new LExplorerFolderControl;
        pane->Init(window, kList, 0);
        pane->MoveListPixels(10, 10, 740, 500);
        GuiPumpEvents(300);
        list = pane->ListViewImpl(kList);
        ASSERT_TRUE(list != nil);
    }
    std::string Cell(int row, int column)
    {
        char buf[260];
        const char* t = pane->LVGetColumnString(kList, row, column, buf);
        return t ? t : "";
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int r = 0; r < pane->LVGetCount(kList); r++)
            names.push_back(Cell(r, 0));
        return names;
    }
    int Row(const char* name) { return pane->LVFindColumnString(kList, 0, name, 0); }
    // A point in the row's Type cell: a click into the name of a selected row starts a rename.
    NSPoint RowPoint(int row)
    {
        NSRect r = [list frameOfCellAtColumn:2 row:row];
        NSRect s = [[list window] convertRectToScreen:[list convertRect:r toView:nil]];
        return NSMakePoint(NSMinX(s) + 30, [[NSScreen mainScreen] frame].size.height - NSMidY(s));
    }
    bool Click(NSPoint p, int clicks)
    {
        char xs[16], ys[16];
        snprintf(xs, sizeof xs, "%d", (int)p.x);
        snprintf(ys, sizeof ys, "%d", (int)p.y);
        std::vector<const char*> argv = {"xdotool", "mousemove", xs, ys, "sleep", "0.2"};
        for (int i = 0; i < clicks; i++)
            argv.insert(argv.end(), {"mousedown", "1", "sleep", "0.05", "mouseup", "1", "sleep", "0.08"});
        argv.push_back(nullptr);
        bool ok = GuiWaitProcessPumping(GuiSpawn(argv.data())) == 0;
        GuiPumpEvents(400);
        return ok;
    }
    bool ClickRow(const char* name, int clicks = 1)
    {
        int row = Row(name);
        return row >= 0 && Click(RowPoint(row), clicks);
    }
    bool ClickHeader(int column)
    {
        NSRect h = [[list headerView] headerRectOfColumn:column];
        NSRect s = [[list window] convertRectToScreen:[[list headerView] convertRect:h toView:nil]];
        return Click(NSMakePoint(NSMidX(s), [[NSScreen mainScreen] frame].size.height - NSMidY(s)), 1);
    }
    std::string D(const char* name) const { return docs + "/" + name; }

    NSAutoreleasePool* pool = nil;
    std::string home, docs;
    ScopedEnv* home_ = nullptr;
    ScopedEnv* config_ = nullptr;
    GuiTestWindow window;
    LExplorerFolderControl* pane = nullptr;
    LCocoaListViewImpl* list = nil;
    ModalWatchdog watchdog;
};

TEST_F(LocalPaneTest, StartsInDocumentsWithFoldersFirstSizesTypesAndDates)
{
    mkdir(D("Sub").c_str(), 0755);
    mkdir(D(".hidden").c_str(), 0755);
    WriteFile(D(".profile"), 1);
    WriteFile(D("b.txt"), 9 * 1024);
    WriteFile(D("a.dat"), 1025);
    struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, D("b.txt").c_str(), times, 0));
    MakePane();
    TakeScreenshot("local-pane");
    EXPECT_EQ(docs, pane->GetCurrentFolder());
    EXPECT_EQ((std::vector<std::string>{"Sub", "a.dat", "b.txt"}), Names());
    EXPECT_EQ("", Cell(0, 1));
    EXPECT_EQ("Folder", Cell(0, 2));
    EXPECT_EQ(1u, pane->LVGetItemData(kList, 0));
    EXPECT_EQ("2 KB", Cell(1, 1));
    EXPECT_EQ("9 KB", Cell(2, 1));
    EXPECT_EQ("txt", Cell(2, 2));
    EXPECT_EQ(0u, pane->LVGetItemData(kList, 2));
    char date[260];
    EXPECT_EQ(LExplorerFormatModified(date, 1700000000), Cell(2, 3));
    EXPECT_EQ(0, pane->LVGetFirstSel(kList)) << "the first row is selected";
    // Folders show the folder icon, files the desktop's icon for their type.
    LCocoaListViewManager* manager = [list manager];
    EXPECT_EQ(pane->folderIcon, [manager getItemImage:0 forColumn:0 alternateImage:NO]);
    ASSERT_LE(0, pane->folderIcon);
    EXPECT_EQ(pane->imageList.entries[1].icon.image, [[manager images] objectAtIndex:(NSUInteger)pane->folderIcon]);
    EXPECT_GE([manager getItemImage:2 forColumn:0 alternateImage:NO], 0);

    // The filter keeps folders and the files whose names hold it in any case.
    mkdir(D("Archive").c_str(), 0755);
    WriteFile(D("notes.TXT"), 1);
    WriteFile(D("photo.jpg"), 1);
    pane->SetFilter("txt");
    pane->CmRefresh();
    EXPECT_EQ((std::vector<std::string>{"Archive", "Sub", "b.txt", "notes.TXT"}), Names());
}

// The context menu's items for the selected row; "*" marks the default item, "-" a disabled one.
std::vector<std::string> MenuItems(LExplorerFolderControl& pane)
{
    LPopupMenu menu;
    pane.BuildContextMenu(menu);
    std::vector<std::string> items;
    for (NSMenuItem* item in [menu.pMenu itemArray]) {
        if ([item isSeparatorItem]) {
            items.push_back("|");
            continue;
        }
        std::string text = [[item title] UTF8String];
        if ([item state] == NSOnState) text += "*";
        if (![item isEnabled]) text += "-";
        items.push_back(text);
    }
    return items;
}

TEST_F(LocalPaneTest, ContextMenuFollowsTheSelectedName)
{
    mkdir(D("Folder").c_str(), 0755);
    WriteFile(D("a.txt"), 1);
    MakePane();
    EXPECT_EQ((std::vector<std::string>{"Open*", "Rename", "Delete", "|", "New Folder"}), MenuItems(*pane));
    pane->LVSetCurSel(kList, Row("a.txt"));
    EXPECT_EQ((std::vector<std::string>{"Upload", "Open", "Rename", "Delete", "|", "New Folder"}), MenuItems(*pane));
    pane->LVSelectNone(kList);
    EXPECT_EQ((std::vector<std::string>{"Open*-", "Rename-", "Delete-", "|", "New Folder"}), MenuItems(*pane));
}

TEST_F(LocalPaneTest, HeaderClicksSortBySizeBothWays)
{
    WriteFile(D("hundred"), 100 * 1024);
    WriteFile(D("nine"), 9 * 1024);
    WriteFile(D("ten"), 10 * 1024);
    mkdir(D("folder").c_str(), 0755);
    MakePane();
    ASSERT_TRUE(ClickHeader(1));
    EXPECT_EQ((std::vector<std::string>{"folder", "nine", "ten", "hundred"}), Names());
    ASSERT_TRUE(ClickHeader(1));
    EXPECT_EQ((std::vector<std::string>{"folder", "hundred", "ten", "nine"}), Names());
    ASSERT_TRUE(ClickHeader(0));
    EXPECT_EQ("folder", Names().front());
}

TEST_F(LocalPaneTest, DoubleClickIntoAFolderThenUpBackAndForward)
{
    mkdir(D("Inner").c_str(), 0755);
    WriteFile(D("Inner/deep.txt"), 1);
    MakePane();
    ASSERT_TRUE(ClickRow("Inner", 2));
    EXPECT_EQ(D("Inner"), pane->GetCurrentFolder());
    EXPECT_EQ((std::vector<std::string>{"deep.txt"}), Names());
    EXPECT_TRUE(pane->IsBackAccessible());
    EXPECT_FALSE(pane->IsForwardAccessible());
    pane->CmUp();
    EXPECT_EQ(docs, pane->GetCurrentFolder());
    pane->CmBack();
    EXPECT_EQ(D("Inner"), pane->GetCurrentFolder());
    EXPECT_TRUE(pane->IsForwardAccessible());
    pane->CmForward();
    EXPECT_EQ(docs, pane->GetCurrentFolder());
    EXPECT_FALSE(pane->CmOpenFolder(D("missing").c_str()));
    EXPECT_EQ(docs, pane->GetCurrentFolder());
}

TEST_F(LocalPaneTest, ElevenFoldersBackWalksTheLastTenAndGoRefusesAMissingPath)
{
    MakePane();
    std::vector<std::string> folders;
    for (int i = 0; i < 11; i++) {
        folders.push_back(D(("f" + std::to_string(i)).c_str()));
        mkdir(folders.back().c_str(), 0755);
        LModalAnswerer answerer;
        EXPECT_TRUE(LExplorerLocalGo(*pane, folders.back().c_str(), window.contentView));
        EXPECT_TRUE(answerer.log.empty());
    }
    EXPECT_FALSE(pane->IsForwardAccessible());
    for (int i = 9; i >= 1; i--) {
        ASSERT_TRUE(pane->IsBackAccessible()) << i;
        pane->CmBack();
        EXPECT_EQ(folders[(size_t)i], pane->GetCurrentFolder());
    }
    EXPECT_FALSE(pane->IsBackAccessible()) << "the ring holds ten folders";
    pane->CmForward();
    EXPECT_EQ(folders[2], pane->GetCurrentFolder());

    LModalAnswerer answerer;
    EXPECT_FALSE(LExplorerLocalGo(*pane, D("missing").c_str(), window.contentView));
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Ravelin FTP File Transfer Software", answerer.log[0].caption);
    EXPECT_EQ("Path is not valid.", answerer.log[0].text);
    EXPECT_EQ(folders[2], pane->GetCurrentFolder());
}

TEST_F(LocalPaneTest, PathsOfTheSelectedRowsAndOfEveryRow)
{
    WriteFile(D("a.txt"), 1);
    WriteFile(D("b.txt"), 1);
    WriteFile(D("c.txt"), 1);
    MakePane();
    pane->LVSelectNone(kList);
    pane->LVSetSel(kList, Row("c.txt"), true);
    pane->LVSetSel(kList, Row("a.txt"), true);
    LVector<LStringLongTemplate<char>> selected, all;
    pane->GetFilesFromList(selected);
    pane->GetFiles(all);
    ASSERT_EQ(2u, selected.size);
    EXPECT_EQ(D("a.txt"), selected[0].c_str());
    EXPECT_EQ(D("c.txt"), selected[1].c_str());
    ASSERT_EQ(3u, all.size);
    EXPECT_EQ(D("b.txt"), all[1].c_str());
    pane->CmClearSelection();
    EXPECT_EQ(1, pane->LVGetSelCount(kList));
}

TEST_F(LocalPaneTest, RenameInPlaceByTypingAndRefusals)
{
    WriteFile(D("a.txt"), 1);
    WriteFile(D("b.txt"), 2);
    MakePane();
    ASSERT_TRUE(GuiWaitKeyFocus(window.cocoaWindow)) << GuiDescribeXFocus();
    auto renameTo = [&](const char* from, const char* to) {
        ASSERT_TRUE(ClickRow(from));
        pane->CmRename();
        GuiPumpEvents(300);
        // The edit starts with the whole name selected: typing replaces it.
        const char* argv[] = {"xdotool", "type", "--delay", "40", to, nullptr};
        ASSERT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv)));
        ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartKey("Return")));
        GuiPumpEvents(500);
    };
    renameTo("a.txt", "b.txt");
    EXPECT_TRUE(TestPathExists(D("a.txt")));
    EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}), Names());
    renameTo("a.txt", "x/y");
    EXPECT_TRUE(TestPathExists(D("a.txt")));
    EXPECT_FALSE(TestPathExists(D("x")));
    renameTo("a.txt", "c.txt");
    EXPECT_FALSE(TestPathExists(D("a.txt")));
    EXPECT_TRUE(TestPathExists(D("c.txt")));
    EXPECT_EQ((std::vector<std::string>{"b.txt", "c.txt"}), Names());
}

TEST_F(LocalPaneTest, DeleteAsksAndRemovesALinkToAFolderAsALink)
{
    mkdir((home + "/target").c_str(), 0755);
    WriteFile(home + "/target/keep.txt", 3);
    ASSERT_EQ(0, symlink((home + "/target").c_str(), D("link").c_str()));
    WriteFile(D("file.txt"), 3);
    MakePane();
    LModalAnswerer answerer;
    answerer.answers = {2};  // Cancel
    ASSERT_TRUE(ClickRow("link"));
    EXPECT_FALSE(pane->CmDelete());
    EXPECT_TRUE(TestPathExists(D("link")));
    answerer.answers = {1};  // Delete
    EXPECT_TRUE(pane->CmDelete());
    ASSERT_EQ(2u, answerer.log.size());
    EXPECT_EQ("Confirm Delete", answerer.log[1].caption);
    EXPECT_EQ("Are you sure you want to delete the selected file(s) or directory(s)?", answerer.log[1].text);
    EXPECT_EQ((std::vector<std::string>{"Delete", "Cancel"}), answerer.log[1].buttons);
    EXPECT_FALSE(TestPathExists(D("link")));
    EXPECT_TRUE(TestPathExists(home + "/target/keep.txt"));
    pane->CmRefresh();
    EXPECT_EQ((std::vector<std::string>{"file.txt"}), Names());
}

TEST_F(LocalPaneTest, NewFolderDialogRefusesBadNamesThenMakesTheFolder)
{
    mkdir(D("Taken").c_str(), 0755);
    MakePane();
    std::vector<std::string> tips;
    std::vector<int> statuses;
    auto dialog = [] { return (NewFolderDlg*)LMacWindow::GetWindowFromView([[NSApp modalWindow] contentView]); };
    auto tipShown = [&] {
        NewFolderDlg* d = dialog();
        return d && d->bubbleTip.tipView && [(NSWindow*)d->bubbleTip.tipView isVisible];
    };
    // Empty, then "/", then a good name; each refusal shows the tip and keeps the dialog open.
    std::function<void(int)> step = [&](int n) {
        static const char* const texts[] = {"", "/", "Fresh"};
        WhenModalHasKeys([&, n](NSWindow*) {
            TypeThenOk(texts[n], statuses);
            if (n == 2) return;
            WhenTrue(tipShown, [&, n] {
                tips.push_back([[dialog()->bubbleTip.tipView text] UTF8String]);
                dialog()->BubbleTipHide(dialog()->bubbleTip);
                step(n + 1);
            });
        });
    };
    step(0);
    watchdog.Arm();
    TakeScreenshot("new-folder-dialog");
    EXPECT_TRUE(LExplorerLocalNewFolder(*pane, window.contentView));
    GuiPumpUntil([&] { return statuses.size() >= 8; }, 5000);
    EXPECT_EQ(std::vector<int>(8, 0), statuses) << "six clicks and two typings";
    EXPECT_EQ((std::vector<std::string>{kNewFolderNameInvalidTip, kNewFolderNameInvalidTip}), tips);
    EXPECT_TRUE(LFile::TestFolderExists(D("Fresh").c_str()));
    EXPECT_GE(Row("Fresh"), 0) << "the pane was refreshed";

    // An existing name: the dialog closes, the alert says so, nothing changes.
    LModalAnswerer answerer;
    statuses.clear();
    WhenModalHasKeys([&](NSWindow*) { TypeThenOk("Taken", statuses); });
    watchdog.Arm();
    EXPECT_FALSE(LExplorerLocalNewFolder(*pane, window.contentView));
    GuiPumpUntil([&] { return statuses.size() >= 3; }, 5000);
    EXPECT_EQ(std::vector<int>(3, 0), statuses);
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Folder Creation Failed", answerer.log[0].caption);
    EXPECT_EQ("Could not create folder, try a different name", answerer.log[0].text);
}

TEST_F(LocalPaneTest, DoubleClickOnAFileHandsItsPathToXdgOpen)
{
    std::string bin = home + "/bin";
    mkdir(bin.c_str(), 0755);
    RecordingFake fake(bin, "xdg-open");
    std::string path = bin + ":" + (getenv("PATH") ? getenv("PATH") : "");
    ScopedEnv pathEnv("PATH", path.c_str());
    WriteFile(D("my report.pdf"), 10);
    MakePane();
    ASSERT_TRUE(ClickRow("my report.pdf", 2));
    ASSERT_TRUE(fake.WaitForCalls(1, 5000));
    std::vector<RecordingFake::Call> calls = fake.Calls();
    ASSERT_EQ(1u, calls.size());
    ASSERT_EQ(2u, calls[0].argv.size());
    EXPECT_EQ(D("my report.pdf"), calls[0].argv[1]);
    EXPECT_EQ(docs, pane->GetCurrentFolder());

    // Only absolute paths are handed over: a name could be read as an option.
    EXPECT_FALSE(LPlatformOpenWithDefaultApplication("--help"));
    EXPECT_FALSE(LPlatformOpenWithDefaultApplication("my report.pdf"));
    GuiPumpEvents(300);
    EXPECT_EQ(1u, fake.Calls().size());
    char found[4096];
    EXPECT_TRUE(LPlatformFindInPath("xdg-open", found, sizeof found));
    EXPECT_EQ(fake.Path(), found);
    EXPECT_FALSE(LPlatformFindInPath("../bin/xdg-open", found, sizeof found));
}

TEST_F(LocalPaneTest, ImageListHandsOutTheIndexesTheListViewKnowsItsImagesBy)
{
    MakePane();
    LCocoaListViewManager* manager = [list manager];
    const int held = (int)[[manager images] count];  // the pane's own icons
    LLVImageList images(pane, kList);
    LGuiIcon a, b, none;
    a.image = [[NSImage alloc] initWithSize:NSMakeSize(16, 16)];
    b.image = [[NSImage alloc] initWithSize:NSMakeSize(16, 16)];
    EXPECT_EQ(-1, images.GetIndex(none, "txt")) << "an icon without image";
    EXPECT_EQ(held, images.GetIndex(a, "TXT"));
    EXPECT_EQ(held, images.GetIndex(a, "txt"));
    EXPECT_EQ(held, images.Find("Txt"));
    EXPECT_EQ(held, images.GetIndex(a, "log")) << "another key showing the same image";
    EXPECT_EQ(held + 1, images.GetIndex(b, "jpg"));
    EXPECT_EQ(-1, images.AddIcon(none));
    EXPECT_EQ(-1, images.Find("png"));
    EXPECT_EQ(held + 2, (int)[[manager images] count]) << "each image once, appended";

    // Handing the list over again keeps every index, so rows keep their images.
    int row = pane->LVAddString(kList, "photo.jpg", images.Find("jpg"), 0);
    images.SetImageListOnListView();
    EXPECT_EQ(held + 2, (int)[[manager images] count]);
    EXPECT_EQ(held + 1, [manager getItemImage:row forColumn:0 alternateImage:NO]);
    EXPECT_EQ(b.image, [[manager images] objectAtIndex:(NSUInteger)held + 1]);

    LGuiIcon generic;
    EXPECT_TRUE(generic.LoadFromFileInfo("/nowhere/file.unknowntype", 0));

    // A file's icon is its type's: a picture file is never decoded, so a damaged one looks the same.
    LGuiIcon picture, damaged;
    ASSERT_TRUE(picture.LoadFromFileInfo(RAVELIN_SOURCE_DIR "/resources/png/308.png", 0));
    WriteFile(D("bad.png"), 100);
    ASSERT_TRUE(damaged.LoadFromFileInfo(D("bad.png").c_str(), 0));
    EXPECT_TRUE(NSEqualSizes([picture.image size], [damaged.image size]));
    EXPECT_NE(16, (int)[picture.image size].width) << "not the picture itself";
}

}  // namespace
