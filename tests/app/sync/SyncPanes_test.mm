// Under Xvfb, against real servers: the local pane and the remote pane in one window, driven
// through the main window's entry points: Synchronize with its question and progress window,
// Compare Directories selecting rows in both panes, drops and the remote Copy and Paste over a
// pasteboard of the process's own.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "LExplorerFolderControl.h"
#include "LFTPAccountSettings.h"
#include "LFtpListDrop.h"
#include "LMainDialogDrag.h"
#include "LMainDialogSync.h"
#include "LPlatformPasteboard.h"
#include "LRemoteClipboard.h"
#include "app/remote/support/RemotePaneTest.h"
#include "foundation/LSettings.h"
#include "foundation/LSettingsRecord.h"
#include "gui/LClipboard.h"
#include "gui/LPromisedFilesReceive.h"
#include "gui/LQueuedNotifyData.h"
#include "support/SyncTrees.h"

namespace {

constexpr int kLocalList = 101;

// A drag whose pasteboard is a board of the test's own (opened by its name).
}  // namespace
@interface SyncPanesBoardName : NSObject
@end
@implementation SyncPanesBoardName
- (NSString*)name
{
    return @"syncpanes-promises";
}
@end
@interface SyncPanesDragInfo : NSObject {
    SyncPanesBoardName* board;
}
@end
@implementation SyncPanesDragInfo
- (id)init
{
    if ((self = [super init])) board = [SyncPanesBoardName new];
    return self;
}
- (void)dealloc
{
    [board release];
    [super dealloc];
}
- (id)draggingPasteboard
{
    return board;
}
@end
namespace {

// Copy to the temporary folder, no offer to show; plays the source: writes the promised files
// into the paste location when the receiving job starts.
class SourcePrompter : public LPromisedFilesPrompter {
public:
    int AskDestination(NSView*, const char*, const char*) override { return 0; }
    bool BrowseFolder(NSView*, const char*, const char*, char*) override { return false; }
    LProcessResult RunJob(NSView*, const char*, LMacPasteBoardGetPromisedFilePathsData& data) override
    {
        for (const char* name : {"a.txt", "b.txt"})
            ::Put(std::string(data.receivingFolder) + "/" + name, std::string("promised ") + name, T);
        LProcessInterfaceVoid job;
        return Process(job, data);
    }
    bool AskShow(NSView*, const char*, const char*) override { return false; }
};

// The list's notices to its window, in order.
class NoticeRecorder : public LQueuedNotifyDataHandler {
public:
    void EvQueuedNotifyData(unsigned code, const void*, unsigned long) override { codes.push_back(code); }
    std::vector<unsigned> codes;
};

class SyncPanesTest : public RemotePaneTest {
protected:
    void SetUp() override
    {
        RemotePaneTest::SetUp();
        char tmpl[] = "/tmp/syncpanes-XXXXXX";
        local = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        delete localPane;
        localPane = nullptr;
        LPlatformSetGeneralPasteboard(nullptr);
        RemotePaneTest::TearDown();
        RemoveAll(local);
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // Both panes: the local one over the left of the window, showing local.
    void Panes(const char* remoteFolder)
    {
        ASSERT_TRUE(Connect(nullptr, remoteFolder));
        localPane = new LExplorerFolderControl;
        localPane->Init(window, kLocalList, 0);
        localPane->MoveListPixels(10, 10, 430, 460);
        localPane->ListView_OpenFolderPath(local.c_str());
        GuiPumpEvents(200);
    }
    std::set<std::string> RemoteSelected()
    {
        std::set<std::string> names;
        for (int i = 0; i < window.LVGetCount(kRemoteList); i++)
            if (window.LVGetSel(kRemoteList, i)) names.insert(window.Name(i));
        return names;
    }
    std::set<std::string> LocalSelected()
    {
        std::set<std::string> names;
        for (int i = 0; i < localPane->LVGetCount(kLocalList); i++) {
            char buf[260];
            if (localPane->LVGetSel(kLocalList, i)) names.insert(localPane->LVGetColumnString(kLocalList, i, 0, buf));
        }
        return names;
    }
    bool Logged(const char* prefix)
    {
        for (const std::string& line : log.Lines())
            if (line.compare(0, strlen(prefix), prefix) == 0) return true;
        return false;
    }
    std::string Remote() { return server.Root() + "/" + server.UploadFolder(); }
    // The rows with these names selected, every other row not.
    void SelectRemote(std::set<std::string> names)
    {
        for (int i = 0; i < window.LVGetCount(kRemoteList); i++)
            window.LVSetSel(kRemoteList, i, names.count(window.Name(i)) > 0);
    }

    // A stored site made current; its upload counter ("" when never written).
    void CurrentSite()
    {
        LFTPAccountSettings site("Drops", "me");
        snprintf(site.label, sizeof site.label, "%s", "Drops");
        snprintf(site.server, sizeof site.server, "%s", "127.0.0.1");
        snprintf(site.userName, sizeof site.userName, "%s", "me");
        ASSERT_TRUE(site.Save());
        LUserSettingSetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_LABEL, "Drops");
        LUserSettingSetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_SERVER, "127.0.0.1");
        LUserSettingSetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_USER, "me");
    }
    std::string UploadCount()
    {
        char path[260], value[260];
        if (!LFtpAccountCurrentRecordPath(path)) return "no record";
        LUserSettingsRecord(path).GetString("UploadCount", "", value);
        return value;
    }

    // The notices the list posted, once they have arrived.
    std::vector<unsigned> Notices(size_t count)
    {
        GuiPumpUntil([&] { return notices.codes.size() >= count; }, 3000);
        return notices.codes;
    }

    std::string local;
    LExplorerFolderControl* localPane = nullptr;
    NoticeRecorder notices;
};

TEST_F(SyncPanesTest, CancelWithDoNotAskStillSilencesTheNextRunWhichSynchronisesBothPanes)
{
    setenv("TZ", "America/New_York", 1);
    tzset();
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Proftpd));
    setenv("TZ", "Asia/Kolkata", 1);
    tzset();
    Seed(local, Remote());
    Panes(("/" + server.UploadFolder()).c_str());
    Tree before = TreeOf(local);

    answerer.checkAnswer = 1;
    answerer.answers = {2};  // "Cancel", "Do not ask again." ticked
    LSyncCmSynchronize(window, *localPane, window.pane);
    ASSERT_EQ(1u, answerer.log.size());
    const LModalAnswerer::Question& q = answerer.log[0];
    EXPECT_EQ("Synchronize", q.caption);
    EXPECT_EQ("This action will synchronize all data in the local folder\n\"" + local +
                  "\"\nwith the remote folder\n\"/" + server.UploadFolder() + "\".\nDo you want to continue?",
              q.text);
    EXPECT_EQ((std::vector<std::string>{"Synchronize", "Cancel"}), q.buttons);
    EXPECT_EQ("Do not ask again.", q.checkBox);
    EXPECT_FALSE(q.checkState);
    EXPECT_TRUE(window.pane.bSyncDoNotAsk);
    EXPECT_EQ(before, TreeOf(local)) << "Cancel transfers nothing";
    EXPECT_FALSE(log.Has("Synchronizing...This may take a few minutes."));

    answerer.log.clear();
    answerer.checkAnswer = -1;
    answerer.answers.clear();  // every overwrite question: "Overwrite"
    LSyncCmSynchronize(window, *localPane, window.pane);
    for (const LModalAnswerer::Question& asked : answerer.log)
        EXPECT_EQ("Overwrite", asked.caption) << "not asked again: " << asked.text;
    EXPECT_EQ(4u, answerer.log.size());
    EXPECT_TRUE(log.Has("Synchronizing...This may take a few minutes."));
    EXPECT_TRUE(log.Has("Synchronize completed."));
    ExpectSynchronised(local, Remote());
    EXPECT_GE(localPane->LVFindColumnString(kLocalList, 0, "ronly.txt", 0), 0) << "the local pane was refreshed";
    EXPECT_GE(window.Find("lonly.txt"), 0) << "the remote list was listed again";
    EXPECT_EQ(0, LMacWindow::SleepDenyCount());

    answerer.log.clear();
    log.Clear();
    LSyncCmSynchronize(window, *localPane, window.pane);
    EXPECT_TRUE(answerer.log.empty()) << answerer.log[0].text;
    EXPECT_FALSE(Logged("RETR")) << "downloaded again";
    EXPECT_FALSE(Logged("STOR")) << "uploaded again";
    EXPECT_TRUE(log.Has("Synchronize completed."));
    EXPECT_TRUE(TakeScreenshot("synchronized-panes"));
}

TEST_F(SyncPanesTest, CompareSelectsTheNewerSideInEachPane)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Vsftpd));
    Seed(local, Remote());
    ::Put(local + "/.keep", "", T);  // the server's own file, the same time on both sides
    ::Put(Remote() + "/.keep", "", T, true);
    Panes(("/" + server.UploadFolder()).c_str());
    LSyncCmDirectoryComparison(window, *localPane, window.pane);
    EXPECT_EQ((std::set<std::string>{"right.txt", "ronly.txt", "rfolder", "both"}), RemoteSelected());
    EXPECT_EQ((std::set<std::string>{"left.txt", "lonly.txt", "lfolder", "both"}), LocalSelected());
    EXPECT_STREQ(("/" + server.UploadFolder()).c_str(), window.pane.szCurrentDirectory);

    // Identical trees: nothing selected on either side.
    window.pane.bSyncDoNotAsk = true;
    LSyncCmSynchronize(window, *localPane, window.pane);
    LSyncCmDirectoryComparison(window, *localPane, window.pane);
    EXPECT_TRUE(RemoteSelected().empty()) << *RemoteSelected().begin();
    EXPECT_TRUE(LocalSelected().empty()) << *LocalSelected().begin();
}

TEST_F(SyncPanesTest, DroppedItemsOfTwoFoldersLandByNameAndNothingElseIsSent)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    Folder(local + "/a");
    Folder(local + "/b");
    Folder(local + "/b/tree");
    ::Put(local + "/a/one.txt", "one", T);
    ::Put(local + "/b/tree/two.txt", "two", T);
    Panes(("/" + server.UploadFolder()).c_str());
    LStringListTemplate<char> paths;
    paths.Add((local + "/a/one.txt").c_str());
    paths.Add((local + "/b/tree").c_str());
    paths.Add((local + "/b/gone.txt").c_str());

    ASSERT_TRUE(LUserSettingSetString("Settings", "DragSource", "Remote"));
    EXPECT_FALSE(LFtpListUploadDropped(window.pane, paths));
    EXPECT_TRUE(TreeOf(Remote()).empty());

    ASSERT_TRUE(LUserSettingSetString("Settings", "DragSource", "local"));
    LStringListTemplate<char> vanished;
    vanished.Add((local + "/b/gone.txt").c_str());
    EXPECT_FALSE(LFtpListUploadDropped(window.pane, vanished));
    EXPECT_FALSE(Logged("STOR"));

    CurrentSite();
    window.pane.notify.pHandler = &notices;
    EXPECT_TRUE(LFtpListUploadDropped(window.pane, paths));
    EXPECT_EQ((std::vector<unsigned>{0, 1}), Notices(2)) << "a transfer starts, then ends";
    window.pane.notify.pHandler = nullptr;
    EXPECT_EQ("", UploadCount()) << "a drop adds nothing to the site's upload counter";
    std::map<std::string, std::string> contents;
    for (auto& entry : TreeOf(Remote()))
        contents[entry.first] = entry.second.content;
    EXPECT_EQ((std::map<std::string, std::string>{{"one.txt", "one"}, {"tree", "/"}, {"tree/two.txt", "two"}}),
              contents);
    EXPECT_FALSE(log.Has("Cannot upload the file list"));
    EXPECT_GE(window.Find("tree"), 0) << "the list shows what arrived";
}

// Files another application only promised are received first, then uploaded by name.
TEST_F(SyncPanesTest, PromisedFilesOfADropAreReceivedAndUploaded)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    Panes(("/" + server.UploadFolder()).c_str());
    LMemoryPasteboard board("syncpanes-promises");
    board.PutItemData(1, "com.apple.UXCollectionView.draggingitem", "1", 1);
    board.PutItemData(1, LPasteboardTypePromisedFileURL, "file:///promised/a.txt", 22);
    board.PutItemData(2, "com.apple.UXCollectionView.draggingitem", "2", 1);
    LPlatformSetNamedPasteboard("syncpanes-promises", &board);
    SourcePrompter prompter;
    LPromisedFilesForget();
    LPromisedFilesSetPrompter(&prompter);
    SyncPanesDragInfo* info = [SyncPanesDragInfo new];
    LDroppedFileData data;
    data.info = (id<NSDraggingInfo>)info;
    data.view = window.contentView;
    EXPECT_TRUE(window.pane.EvDropFiles(data));
    LPromisedFilesSetPrompter(nullptr);
    LPromisedFilesForget();
    LPlatformSetNamedPasteboard("syncpanes-promises", nullptr);
    [info release];
    std::map<std::string, std::string> contents;
    for (auto& entry : TreeOf(Remote()))
        contents[entry.first] = entry.second.content;
    EXPECT_EQ((std::map<std::string, std::string>{{"a.txt", "promised a.txt"}, {"b.txt", "promised b.txt"}}),
              contents);
    EXPECT_FALSE(board.pasteLocation.empty());
    RemoveAll(board.pasteLocation);
}

// The list's own drag handlers, called as a list drag handler would call them.
TEST_F(SyncPanesTest, DragOverAFolderRowMovesDraggedRowsIntoItOrUploadsThere)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Vsftpd));
    ::Put(Remote() + "/moved.txt", "moved", T, true);
    ::Put(Remote() + "/stays.txt", "stays", T, true);
    Folder(Remote() + "/into", true);
    ::Put(local + "/new.txt", "new", T);
    Panes(("/" + server.UploadFolder()).c_str());
    auto point = [&](const char* name) {
        NSPoint p = window.LinePoint(window.Find(name));
        LPoint at;
        at.x = (int)p.x;
        at.y = (int)p.y;
        return at;
    };
    unsigned effect = 0;

    // Left again: the selection of the start comes back.
    ASSERT_TRUE(LUserSettingSetString("Settings", "DragSource", "remote"));
    SelectRemote({"moved.txt"});
    window.pane.EvDragEnter(effect);
    window.pane.EvDragOver(point("into"), effect);
    EXPECT_EQ((std::set<std::string>{"into", "moved.txt"}), RemoteSelected());
    window.pane.EvDragLeave();
    EXPECT_EQ((std::set<std::string>{"moved.txt"}), RemoteSelected());

    // Dropped on the folder: RNFR and RNTO for each dragged row.
    window.pane.EvDragEnter(effect);
    window.pane.EvDragOver(point("into"), effect);
    window.pane.DropPaths(LStringListTemplate<char>());
    std::map<std::string, std::string> contents;
    for (auto& entry : TreeOf(Remote()))
        contents[entry.first] = entry.second.content;
    EXPECT_EQ((std::map<std::string, std::string>{{"into", "/"}, {"into/moved.txt", "moved"}, {"stays.txt", "stays"}}),
              contents);
    char source[260];
    LUserSettingGetString("Settings", "DragSource", "", source);
    EXPECT_STREQ("local", source);

    // A drag out of the list asks for its files: downloaded into the drag folder, named there.
    Folder(local + "/drag");
    SelectRemote({"stays.txt"});
    LStringListTemplate<char> dragged;
    LSyncDragHandlerNeedsFiles(window.pane, (local + "/drag").c_str(), dragged, true);
    ASSERT_EQ(1u, dragged.GetCount());
    EXPECT_EQ(local + "/drag/stays.txt", dragged[0]);
    EXPECT_EQ("stays", Read(local + "/drag/stays.txt"));

    // From elsewhere onto the folder row: uploaded into it, and the site's upload counter grows
    // by one for the run.
    CurrentSite();
    window.pane.notify.pHandler = &notices;
    window.pane.EvDragEnter(effect);
    EXPECT_TRUE(RemoteSelected().empty());
    window.pane.EvDragOver(point("into"), effect);
    LStringListTemplate<char> paths;
    paths.Add((local + "/new.txt").c_str());
    window.pane.DropPaths(paths);
    EXPECT_EQ("new", TreeOf(Remote())["into/new.txt"].content);
    EXPECT_EQ("1", UploadCount());
    EXPECT_EQ((std::vector<unsigned>{0, 1}), Notices(2));
    window.pane.notify.pHandler = nullptr;

    // A failed upload (the folder row's folder went from the server meanwhile) counts nothing.
    window.pane.EvDragEnter(effect);
    window.pane.EvDragOver(point("into"), effect);
    RemoveAll(Remote() + "/into");
    window.pane.DropPaths(paths);
    EXPECT_FALSE(TreeOf(Remote()).count("into/new.txt"));
    EXPECT_EQ("1", UploadCount());
}

TEST_F(SyncPanesTest, CopyPutsTheDownloadedSelectionOnTheClipboardAndPasteUploadsIt)
{
    LPlatformSetGeneralPasteboard(new LMemoryPasteboard(LPasteboardGeneralName));
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Vsftpd));
    Panes("/");
    char folder[260];
    ASSERT_TRUE(LRemoteCopyFolderPath(folder));
    const std::string copy = folder;
    auto clipboard = [] {
        LStringListTemplate<char> paths;
        LClipboardPasteFilePaths(paths);
        std::vector<std::string> out;
        for (size_t i = 0; i < paths.GetCount(); i++)
            out.push_back(paths[i]);
        return out;
    };

    SelectRemote({"hello.txt", "folder"});
    EXPECT_TRUE(window.pane.IsFolderSelected());
    LSyncCmRemoteCopy(window.pane);
    EXPECT_EQ((std::vector<std::string>{copy + "/folder", copy + "/hello.txt"}), clipboard());
    EXPECT_EQ("Hello, world!\r\n", Read(copy + "/hello.txt"));
    EXPECT_EQ("inner\n", Read(copy + "/folder/inner.txt"));

    // A second Copy leaves only its own selection.
    SelectRemote({"data.bin"});
    EXPECT_FALSE(window.pane.IsFolderSelected()) << "the folder row comes first, unselected";
    LSyncCmRemoteCopy(window.pane);
    EXPECT_EQ((std::vector<std::string>{copy + "/data.bin"}), clipboard());
    EXPECT_TRUE(Read(server.Root() + "/data.bin") == Read(copy + "/data.bin")) << "data.bin byte for byte";
    EXPECT_EQ(1u, TreeOf(copy).size());

    // A link planted in its place is removed as a link: what it leads to stays.
    const std::string keep = local + "/keep";
    Folder(keep);
    ::Put(keep + "/precious.txt", "mine", T);
    RemoveAll(copy);
    ASSERT_EQ(0, symlink(keep.c_str(), copy.c_str()));
    SelectRemote({"hello.txt"});
    LSyncCmRemoteCopy(window.pane);
    EXPECT_EQ((Tree{{"precious.txt", {"mine", T}}}), TreeOf(keep));
    struct stat st;
    ASSERT_EQ(0, lstat(copy.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ((std::vector<std::string>{copy + "/hello.txt"}), clipboard());

    // Paste: two files of two folders, each by name into the shown folder.
    Folder(local + "/x");
    Folder(local + "/y");
    ::Put(local + "/x/one.txt", "first", T);
    ::Put(local + "/y/two.txt", "second", T);
    LStringListTemplate<char> paths;
    paths.Add((local + "/x/one.txt").c_str());
    paths.Add((local + "/y/two.txt").c_str());
    LClipboardCopyFilePaths(paths);
    ASSERT_TRUE(window.pane.CmGo(("/" + server.UploadFolder()).c_str()));
    LSyncCmRemotePaste(window.pane);
    std::map<std::string, std::string> contents;
    for (auto& entry : TreeOf(Remote()))
        contents[entry.first] = entry.second.content;
    EXPECT_EQ((std::map<std::string, std::string>{{"one.txt", "first"}, {"two.txt", "second"}}), contents);
    EXPECT_TRUE(log.Has("Upload complete"));

    // Text only: nothing.
    LPlatformPasteboard* board = LPlatformGeneralPasteboard();
    board->Clear();
    board->PutItemData(1, LPasteboardTypeUTF8Text, "/etc/passwd", 11);
    log.Clear();
    LSyncCmRemotePaste(window.pane);
    EXPECT_FALSE(Logged("STOR"));
    EXPECT_EQ(2u, TreeOf(Remote()).size());
}

}  // namespace
