// Under Xvfb: the remote pane's item operations against real servers, as a user uses them:
// renaming by typing into the list, the New Folder dialog, deleting a tree behind "Confirm
// Delete", the permissions dialog's boxes clicked and the mode read back, Open through a
// recording xdg-open, and Download and Upload of a selection in their progress windows.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <string>

#include "FtpDownloadFileList.h"
#include "NewFolderDlg.h"
#include "gui/LCommandCodes.h"
#include "gui/LListViewLabelEditHandler.h"
#include "gui/LPopupMenu.h"
#include "net/support/FtpScriptPeer.h"
#include "support/GuiTestSupport.h"
#include "support/RecordingFake.h"
#include "support/RemotePaneTest.h"
#include "support/ScopedEnv.h"
#include "support/TestFileTree.h"

namespace {

using Kind = FtpTestServer::Kind;
uid_t Uid(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_uid : (uid_t)-1;
}

unsigned Mode(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? (unsigned)(st.st_mode & 07777) : 0;
}

// The in-place edit of the remote list reaches the pane as the main window routes it.
class EditRouter : public LListViewLabelEditHandler {
public:
    explicit EditRouter(PaneWindow& w) : window(w) {}
    bool EvLVLabelEditBegin(int) override
    {
        window.pane.EvListEditStart();
        return true;
    }
    void EvLVLabelEditFinish(int, const char* text) override
    {
        window.pane.EvListEditComplete(window.LVGetCurSel(kRemoteList), text);
    }
    PaneWindow& window;
};

// A script's last step may be a click whose xdotool is still ending when the dialog it closed
// has already returned: its end is waited for.
bool Finished(UiScript& script)
{
    return GuiPumpUntil([&] { return script.Done() || !script.failure.empty(); }, 5000) && script.Done();
}

// The window object of the modal dialog up now.
LWindow* ModalDialog() { return LMacWindow::GetWindowFromView([[NSApp modalWindow] contentView]); }

std::function<NSView*()> ModalControl(int id)
{
    return [id]() -> NSView* {
        LWindow* d = ModalDialog();
        if (!d) return (NSView*)nullptr;
        return d->GetControlHandle(id);
    };
}

class RemoteFileOpsTest : public RemotePaneTest {
protected:
    void SetUp() override
    {
        RemotePaneTest::SetUp();
        local = TestMakeTempFolder("ravelin-remoteops");
        ASSERT_FALSE(local.empty());
    }
    void TearDown() override
    {
        // A script's poll may still be queued: it must find the script done, not gone.
        for (UiScript& script : scripts)
            script.at = script.steps.size();
        GuiPumpEvents(100);
        RemotePaneTest::TearDown();
        TestRemoveTree(local);
    }
    void Select(std::initializer_list<const char*> names)
    {
        window.LVSelectNone(kRemoteList);
        bool first = true;
        for (const char* n : names) {
            int line = window.Find(n);
            ASSERT_GE(line, 0) << n;
            if (first)
                window.LVSetCurSel(kRemoteList, line);
            else
                window.LVSetSel(kRemoteList, line, true);
            first = false;
        }
    }
    void Focus()
    {
        if (!GuiPumpUntil([&] { return [window.cocoaWindow isKeyWindow] && GuiWindowHasInputFocus(window.cocoaWindow); },
                          2000)) {
            GuiActivateWindow(window.cocoaWindow);
            GuiWaitKeyFocus(window.cocoaWindow, 5000);
        }
    }
    // Rename by typing: the current row's edit, the text typed over the selected name, Return.
    void RenameByTyping(const char* from, const std::string& to)
    {
        Select({from});
        Focus();
        window.pane.CmRename();
        GuiPumpEvents(300);
        const char* argv[] = {"xdotool", "type", "--delay", "40", to.c_str(), nullptr};
        ASSERT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv)));
        ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartKey("Return")));
        GuiPumpUntil([&] { return !window.pane.bEditing; }, 5000);
        GuiPumpEvents(200);
    }
    std::string SelectedName()
    {
        int line = window.LVGetCurSel(kRemoteList);
        return line < 0 ? "" : window.Name(line);
    }
    // A new step script that lives as long as the test.
    UiScript& Script()
    {
        scripts.emplace_back();
        return scripts.back();
    }
    std::string local;
    std::deque<UiScript> scripts;
};

std::vector<std::string> MenuItems(LFtpList& pane)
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
        if (![item isEnabled]) text += "-";
        items.push_back(text);
    }
    return items;
}

TEST_F(RemoteFileOpsTest, ContextMenuItemsFollowTheSelectionAndTheConnection)
{
    EXPECT_EQ((std::vector<std::string>{"Open-", "|", "Download-", "|", "Copy-", "Paste-", "|", "Delete-", "Rename-",
                                        "|", "New Folder-", "|", "Refresh-", "|", "Change File Permissions-"}),
              MenuItems(window.pane));
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    ASSERT_TRUE(Connect());
    EXPECT_EQ((std::vector<std::string>{"Open-", "|", "Download-", "|", "Copy-", "Paste-", "|", "Delete-", "Rename-",
                                        "|", "New Folder", "|", "Refresh", "|", "Change File Permissions-"}),
              MenuItems(window.pane));
    Select({"hello.txt"});
    EXPECT_EQ((std::vector<std::string>{"Open", "|", "Download", "|", "Copy", "Paste-", "|", "Delete", "Rename", "|",
                                        "New Folder", "|", "Refresh", "|", "Change File Permissions"}),
              MenuItems(window.pane));
    Select({"hello.txt", "empty.txt"});
    std::vector<std::string> two = MenuItems(window.pane);
    EXPECT_EQ("Open-", two[0]);
    EXPECT_EQ("Rename-", two[8]);
    EXPECT_EQ("Delete", two[7]);
}

// Typed into the list: a rename, one of letter case only (sent: the server tells cases apart),
// an empty name refused; vsftpd's refusal shows its error box.
TEST_F(RemoteFileOpsTest, RenameInPlaceAlsoOfLetterCaseAndARefusedRenameShowsTheError)
{
    EditRouter router(window);
    router.LVLabelEditInit(window, kRemoteList);
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Proftpd));
    ASSERT_TRUE(Connect());
    RenameByTyping("hello.txt", "renamed.txt");
    EXPECT_TRUE(TestPathExists(server.Root() + "/renamed.txt"));
    EXPECT_FALSE(TestPathExists(server.Root() + "/hello.txt"));
    EXPECT_EQ("renamed.txt", SelectedName());
    EXPECT_TRUE(log.Has("Renaming..."));

    log.Clear();
    RenameByTyping("renamed.txt", "RENAMED.TXT");
    EXPECT_TRUE(log.HasPrefix("Command: RNFR renamed.txt"));
    EXPECT_TRUE(log.HasPrefix("Command: RNTO RENAMED.TXT"));
    EXPECT_TRUE(TestPathExists(server.Root() + "/RENAMED.TXT"));
    EXPECT_FALSE(TestPathExists(server.Root() + "/renamed.txt"));
    EXPECT_EQ("RENAMED.TXT", SelectedName());

    log.Clear();
    RenameByTyping("RENAMED.TXT", "   ");
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Invalid Name", answerer.log[0].caption);
    EXPECT_EQ("File name cannot be empty.", answerer.log[0].text);
    EXPECT_FALSE(log.HasPrefix("Command: RNFR"));
    EXPECT_TRUE(TestPathExists(server.Root() + "/RENAMED.TXT"));
    EXPECT_GE(window.Find("RENAMED.TXT"), 0) << "the row keeps its name";
    window.pane.CmDisconnect();
    server.Stop();

    answerer.log.clear();
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Vsftpd));
    ASSERT_TRUE(Connect());
    RenameByTyping("hello.txt", "moved.txt");
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Cannot rename the file. Please check with your system administrator whether you have write permission "
              "on this folder.",
              answerer.log[0].text);
    EXPECT_TRUE(TestPathExists(server.Root() + "/hello.txt"));
    EXPECT_GE(window.Find("hello.txt"), 0);
}

// The New Folder dialog refuses "a/b" with its tip; the typed name becomes a folder, selected in
// the list; the same name again is "Already exists"; vsftpd's refused MKD is reported.
TEST_F(RemoteFileOpsTest, NewFolderFromTheDialogADuplicateAndARefusal)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    ASSERT_TRUE(Connect());
    Focus();
    bool tipShown = false;
    UiScript& script = Script();
    script.WaitKey([] { return ModalWindowTitled("New Folder"); });
    script.Type("a/b");
    script.Click(ModalControl(kCmdOk));
    script.Add([&] {
        NewFolderDlg* d = (NewFolderDlg*)ModalDialog();
        if (!d || !d->bubbleTip.tipView || ![(NSWindow*)d->bubbleTip.tipView isVisible]) return false;
        tipShown = true;
        d->BubbleTipHide(d->bubbleTip);
        d->SetText(kNewFolderDlgEdit, "");
        return true;
    });
    script.Click(ModalControl(kNewFolderDlgEdit));
    script.Type("Fresh Folder");
    script.Click(ModalControl(kCmdOk));
    script.Start();
    NewFolderDlg dialog;
    ASSERT_TRUE(dialog.Ask(window.contentView)) << script.failure;
    EXPECT_TRUE(tipShown);
    EXPECT_STREQ("Fresh Folder", dialog.name.c_str());
    window.pane.CmNewFolder(dialog.name.c_str());
    struct stat st;
    ASSERT_EQ(0, stat((server.Root() + "/Fresh Folder").c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_FALSE(TestPathExists(server.Root() + "/a"));
    EXPECT_TRUE(log.Has("New folder 'Fresh Folder' created."));
    EXPECT_EQ("Fresh Folder", SelectedName());
    ASSERT_EQ(1u, answerer.log.size()) << "the tip about \"a/b\" only";
    EXPECT_EQ("bubble tip", answerer.log[0].kind);
    answerer.log.clear();

    window.pane.CmNewFolder("Fresh Folder");
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Already exists", answerer.log[0].caption);
    EXPECT_EQ("A file or directory with that name already exists", answerer.log[0].text);
    window.pane.CmDisconnect();
    server.Stop();

    answerer.log.clear();
    log.Clear();
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Vsftpd));
    ASSERT_TRUE(Connect());
    window.pane.CmNewFolder("refused");
    EXPECT_FALSE(TestPathExists(server.Root() + "/refused"));
    EXPECT_TRUE(log.Has("Failed to create directory: refused"));
    EXPECT_TRUE(log.Has("Failed to create folder 'refused'."));
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Folder Creation Failed", answerer.log[0].caption);
    EXPECT_EQ("Failed to create the folder 'refused'. Make sure you have permission to create folders on this server.",
              answerer.log[0].text);
}

// "Confirm Delete": Cancel deletes nothing; a link and a file go by DELE (the folder the link
// leads to stays whole); a folder goes with its tree. Both a server that lists links as links
// and one that calls them folders.
TEST_F(RemoteFileOpsTest, DeleteOfATreeConfirmedAndCancelledAndALinkLeavesItsTarget)
{
    for (Kind kind : {Kind::Proftpd, Kind::Pyftpdlib}) {
        SCOPED_TRACE(FtpTestServer::KindName(kind));
        answerer.log.clear();
        ASSERT_NO_FATAL_FAILURE(Start(kind));
        ASSERT_EQ(0, symlink("folder", (server.Root() + "/link-to-folder").c_str()));
        ASSERT_TRUE(Connect());

        Select({"folder"});
        answerer.answers = {2};
        EXPECT_EQ(0, window.pane.CmDelete());
        ASSERT_EQ(1u, answerer.log.size());
        EXPECT_EQ("Confirm Delete", answerer.log[0].caption);
        EXPECT_EQ("Are you sure you want to delete selected folder:\n\"folder\"?", answerer.log[0].text);
        EXPECT_EQ((std::vector<std::string>{"Delete", "Cancel"}), answerer.log[0].buttons);
        EXPECT_TRUE(TestPathExists(server.Root() + "/folder/inner.txt"));

        Select({"link-to-folder", "hello.txt"});
        answerer.answers = {1};
        EXPECT_EQ(1, window.pane.CmDelete());
        ASSERT_EQ(2u, answerer.log.size());
        EXPECT_EQ("Are you sure you want to delete the selected files or directories?", answerer.log[1].text);
        EXPECT_FALSE(TestPathExists(server.Root() + "/link-to-folder"));
        EXPECT_FALSE(TestPathExists(server.Root() + "/hello.txt"));
        EXPECT_EQ("inner\n", TestReadFile(server.Root() + "/folder/inner.txt")) << "the link's target is untouched";
        EXPECT_TRUE(log.Has("Deleting file: link-to-folder"));
        EXPECT_EQ(-1, window.Find("hello.txt"));

        Select({"folder"});
        answerer.answers = {1};
        EXPECT_EQ(1, window.pane.CmDelete());
        EXPECT_FALSE(TestPathExists(server.Root() + "/folder"));
        EXPECT_TRUE(log.Has("Deleting folder: folder"));
        EXPECT_EQ(-1, window.Find("folder"));
        // The row at the same place (or the last one) is selected again.
        EXPECT_GE(window.LVGetCurSel(kRemoteList), 0);
        EXPECT_EQ(3u, answerer.log.size()) << "no error";

        // The last row deleted: the new last row is selected.
        int last = window.LVGetCount(kRemoteList) - 1;
        ASSERT_GE(last, 1);
        std::string lastName = window.Name(last);
        std::string before = window.Name(last - 1);
        if (lastName == "upload") continue;  // a folder sorts first; nothing to learn here
        Select({lastName.c_str()});
        answerer.answers = {1};
        EXPECT_EQ(1, window.pane.CmDelete());
        EXPECT_EQ(before, SelectedName());

        window.pane.CmDisconnect();
        server.Stop();
    }
}

TEST_F(RemoteFileOpsTest, ARefusedDeleteEndsTheJobWithItsError)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Vsftpd));
    ASSERT_TRUE(Connect());
    Select({"hello.txt"});
    answerer.answers = {1, 1};
    EXPECT_EQ(1, window.pane.CmDelete());
    ASSERT_EQ(2u, answerer.log.size());
    EXPECT_EQ("Deleting", answerer.log[1].caption);
    EXPECT_EQ("Unable to delete file \"hello.txt\".", answerer.log[1].text);
    EXPECT_TRUE(log.Has("Unable to delete file \"hello.txt\"."));
    EXPECT_TRUE(TestPathExists(server.Root() + "/hello.txt"));
    EXPECT_GE(window.Find("hello.txt"), 0);
}

// The dialog shows the row's digits in its boxes; the group's write box clicked gives 664 on
// disk and in the row, read back from the server. vsftpd refuses SITE CHMOD: logged only.
TEST_F(RemoteFileOpsTest, PermissionsChangedByTheBoxesAndReadBack)
{
    for (Kind kind : {Kind::Vsftpd, Kind::Proftpd, Kind::Pyftpdlib}) {
        SCOPED_TRACE(FtpTestServer::KindName(kind));
        log.Clear();
        ASSERT_NO_FATAL_FAILURE(Start(kind));
        ASSERT_TRUE(Connect());
        Select({"hello.txt"});
        std::string before = Cell(window.Find("hello.txt"), 4);
        Focus();
        std::vector<bool> boxes;
        UiScript& script = Script();
        script.WaitKey([] { return ModalWindowTitled("Change File Permissions"); });
        script.Add([&] {
            LWindow* d = ModalDialog();
            if (!d) return false;
            for (int id : {109, 110, 111, 114, 115, 116, 119, 120, 121})
                boxes.push_back(d->GetCheck(id));
            TakeScreenshot("change-file-permissions");
            return true;
        });
        // pyftpdlib's listing carries no mode: the boxes start empty and all of 664 is clicked.
        bool known = kind != Kind::Pyftpdlib;
        for (int id : known ? std::vector<int>{115} : std::vector<int>{109, 110, 114, 115, 119})
            script.Click(ModalControl(id));
        script.Click(ModalControl(kCmdOk));
        script.Start();
        window.pane.CmChangePermissions();
        EXPECT_TRUE(Finished(script)) << script.failure;
        std::vector<bool> expected = known ? std::vector<bool>{true, true, false, true, false, false, true, false, false}
                                           : std::vector<bool>(9, false);
        EXPECT_EQ(expected, boxes)
            << before;
        EXPECT_TRUE(log.Has("Changing Permissions..."));
        if (kind == Kind::Vsftpd) {
            EXPECT_TRUE(log.Has("Changing file permissions failed for file hello.txt."));
            EXPECT_EQ(0644u, Mode(server.Root() + "/hello.txt"));
            EXPECT_EQ(before, Cell(window.Find("hello.txt"), 4));
        } else {
            EXPECT_TRUE(log.Has("File permissions set for file hello.txt."));
            EXPECT_FALSE(log.Has("The server overwrote some of the permissions for hello.txt."));
            EXPECT_EQ(0664u, Mode(server.Root() + "/hello.txt"));
            EXPECT_EQ(before.size() < 10 ? "0664" : before.substr(0, 1) + "rw-rw-r--", Cell(window.Find("hello.txt"), 4));
        }
        window.pane.CmDisconnect();
        server.Stop();
    }
}

// A server answering 504 to SITE chmod: the first file only, then "not supported".
TEST_F(RemoteFileOpsTest, A504ToSiteChmodStopsAfterTheFirstFile)
{
    const std::string entry = "-rw-r--r-- 1 u g 5 Mar  5  2019 ";
    FtpConversation table = {
        Answer("USER*", "331 Password\r\n"),
        Answer("PASS*", "230 Logged on\r\n"),
        Answer("FEAT*", "211-Features:\r\n211 End\r\n"),
        Answer("SYST*", "215 UNIX Type: L8\r\n"),
        Answer("PWD*", "257 \"/\"\r\n"),
        Answer("CWD*", "250 OK\r\n"),
        Answer("TYPE*", "200 OK\r\n"),
        Answer("NOOP*", "200 OK\r\n"),
        Answer("QUIT*", "221 Bye\r\n"),
        {"PASV*", {{Passive()}}},
        {"LIST*",
         {{Reply("150 Here it comes\r\n"), AcceptData(), SendData(entry + "a.txt\r\n" + entry + "b.txt\r\n"), CloseData(),
           Reply("226 Done\r\n")}}},
        Answer("SITE CHMOD*", "504 Command not implemented for that parameter\r\n"),
    };
    FtpScriptPeer peer(table);
    address = peer.Address();
    ASSERT_TRUE(window.pane.CmConnect(address.c_str(), "user", "secret", "", false, false, true));
    Select({"a.txt", "b.txt"});
    Focus();
    UiScript& script = Script();
    script.WaitKey([] { return ModalWindowTitled("Change File Permissions"); });
    script.Click(ModalControl(kCmdOk));
    script.Start();
    window.pane.CmChangePermissions();
    EXPECT_TRUE(Finished(script)) << script.failure;
    EXPECT_TRUE(log.Has("Changing file permissions is not supported on this server."));
    int chmods = 0;
    for (const std::string& c : peer.Commands())
        if (c.compare(0, 10, "SITE chmod") == 0) {
            chmods++;
            EXPECT_EQ("SITE chmod 644 a.txt", c);
        }
    EXPECT_EQ(1, chmods);
}

// Open: the file arrives in a new folder of its own inside a private folder of the run, without
// execute bits, and goes to xdg-open; a desktop entry is downloaded but never opened; a name
// that is not one path component is refused.
TEST_F(RemoteFileOpsTest, OpenDownloadsIntoAPrivateFolderAndHandsTheCopyToXdgOpen)
{
    std::string bin = local + "/bin";
    mkdir(bin.c_str(), 0700);
    RecordingFake fake(bin, "xdg-open");
    std::string path = bin + ":" + (getenv("PATH") ? getenv("PATH") : "");
    ScopedEnv pathEnv("PATH", path.c_str());
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    TestWriteFile(server.Root() + "/run.desktop", "[Desktop Entry]\nExec=false\n");
    chmod((server.Root() + "/hello.txt").c_str(), 0755);
    ASSERT_TRUE(Connect());

    Select({"hello.txt"});
    window.pane.EvDoubleClick(true);
    ASSERT_TRUE(fake.WaitForCalls(1, 5000));
    window.pane.EvDoubleClick(true);
    ASSERT_TRUE(fake.WaitForCalls(2, 5000));
    std::vector<RecordingFake::Call> calls = fake.Calls();
    ASSERT_EQ(2u, calls.size());
    ASSERT_EQ(2u, calls[0].argv.size());
    std::string first = calls[0].argv[1], second = calls[1].argv[1];
    EXPECT_NE(first, second) << "a second open never lands over the first copy";
    EXPECT_EQ("Hello, world!\r\n", TestReadFile(first));
    EXPECT_EQ(0600u, Mode(first));
    std::string folder = first.substr(0, first.rfind('/'));
    std::string run = folder.substr(0, folder.rfind('/'));
    EXPECT_EQ(0700u, Mode(run));
    EXPECT_EQ(run, second.substr(0, run.size()));
    EXPECT_TRUE(log.Has("Open file successfully: hello.txt"));

    EXPECT_FALSE(window.pane.CmOpenFile("run.desktop"));
    EXPECT_TRUE(log.Has("Not opening run.desktop: desktop entries are not started from a server."));
    for (const char* bad : {"../hello.txt", "a/b", "."}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(window.pane.CmOpenFile(bad));
        EXPECT_TRUE(log.Has(std::string("Skipping download of item with suspicious name: ") + bad));
    }
    GuiPumpEvents(300);
    EXPECT_EQ(2u, fake.Calls().size());
}

// A selection of a folder and files downloaded into the local folder in "Downloading file list"
// (throttled, so the window is seen), the server's times kept; then the local tree uploaded
// into the current remote folder in "Uploading file list".
TEST_F(RemoteFileOpsTest, DownloadOfASelectedTreeAndUploadIntoTheCurrentFolder)
{
    FtpTestServer::Options options;
    options.kind = Kind::Vsftpd;
    options.maxRate = 60000;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    address = server.Host() + ":" + std::to_string(server.Port());
    struct timespec old[2] = {{0, UTIME_OMIT}, {1262304000, 0}};
    utimensat(AT_FDCWD, (server.Root() + "/folder/inner.txt").c_str(), old, 0);
    ASSERT_TRUE(Connect());
    std::vector<std::string> seen;
    UiScript& script = Script();
    script.Add([&] {
        if (!ModalWindowTitled("Downloading file list")) return false;
        seen.push_back("Downloading file list");
        TakeScreenshot("remote-download-progress");
        return true;
    });
    script.Start();
    Select({"folder", "hello.txt", "data.bin"});
    EXPECT_EQ(0, window.pane.CmDownloadList(local.c_str()));
    EXPECT_TRUE(Finished(script)) << script.failure;
    TestTree expected = {{"folder", "/"},
                         {"folder/inner.txt", TestReadFile(server.Root() + "/folder/inner.txt")},
                         {"hello.txt", TestReadFile(server.Root() + "/hello.txt")},
                         {"data.bin", TestReadFile(server.Root() + "/data.bin")}};
    EXPECT_EQ(expected, TestContentTree(local));
    struct stat st;
    ASSERT_EQ(0, stat((local + "/folder/inner.txt").c_str(), &st));
    EXPECT_EQ(1262304000, st.st_mtime);
    EXPECT_EQ(3, log.Count("Downloaded file OK.")) << "three files";

    ASSERT_TRUE(window.pane.CmOpenFolder("upload"));
    UiScript& upload = Script();
    upload.Add([&] {
        if (!ModalWindowTitled("Uploading file list")) return false;
        seen.push_back("Uploading file list");
        return true;
    });
    upload.Start();
    LVector<LStringLongTemplate<char>> paths;
    ASSERT_TRUE(paths.SetSize(3));
    paths[0] = (local + "/folder").c_str();
    paths[1] = (local + "/hello.txt").c_str();
    paths[2] = (local + "/data.bin").c_str();
    log.Clear();
    EXPECT_EQ(0, window.pane.CmUploadList(paths, local.c_str()));
    EXPECT_TRUE(Finished(upload)) << upload.failure;
    EXPECT_EQ((std::vector<std::string>{"Downloading file list", "Uploading file list"}), seen);
    TestTree sent = TestContentTree(server.Root() + "/upload");
    sent.erase(".keep");
    EXPECT_EQ(expected, sent);
    EXPECT_TRUE(log.Has("Upload complete"));
    EXPECT_GE(window.Find("folder"), 0);
    EXPECT_GE(window.Find("hello.txt"), 0);
    EXPECT_STREQ("/upload", window.pane.szCurrentDirectory);

    // Dropped on the folder row: into that folder, and the flag is used up.
    TestWriteFile(local + "/dropped.txt", "dropped");
    paths[0] = (local + "/dropped.txt").c_str();
    paths.SetSize(1);
    Select({"folder"});
    window.pane.bDropOnFolder = true;
    EXPECT_EQ(0, window.pane.CmUploadList(paths, local.c_str()));
    EXPECT_FALSE(window.pane.bDropOnFolder);
    EXPECT_EQ("dropped", TestReadFile(server.Root() + "/upload/folder/dropped.txt"));
    EXPECT_FALSE(TestPathExists(server.Root() + "/upload/dropped.txt"));
    EXPECT_EQ("folder", SelectedName()) << "the row current before is current again";
}

// Cancel clicked in "Uploading file list" once the first file arrived: "Delete" removes what this
// upload made, in "Deleting files and folders"; a folder that was there before stays.
TEST_F(RemoteFileOpsTest, UploadCancelledThenDeleteRemovesOnlyWhatItMade)
{
    FtpTestServer::Options options;
    options.kind = Kind::Vsftpd;
    options.maxRate = 200000;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    address = server.Host() + ":" + std::to_string(server.Port());
    mkdir((server.Root() + "/upload/kept").c_str(), 0755);
    chown((server.Root() + "/upload/kept").c_str(), Uid(server.Root() + "/upload"), (gid_t)-1);
    mkdir((local + "/kept").c_str(), 0755);
    TestWriteFile(local + "/kept/small.txt", "small");
    mkdir((local + "/new").c_str(), 0755);
    TestWriteFile(local + "/new/inner.txt", "inner");
    TestWriteFile(local + "/big.bin", std::string(4 << 20, 'b'));
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(window.pane.CmOpenFolder("upload"));
    // The clean-up's window may come and go between two polls of the script: its close is watched.
    __block bool cleanupSeen = false;
    id observer = [[NSNotificationCenter defaultCenter]
        addObserverForName:@"LMacWindowDestroyNotification"
                    object:nil
                     queue:nil
                usingBlock:^(NSNotification* note) {
                    NSString* title = [[(NSView*)[note object] window] title];
                    if ([title isEqualToString:@"Deleting files and folders"]) cleanupSeen = true;
                }];
    UiScript& script = Script();
    script.Add([&] { return ModalWindowTitled("Uploading file list") && TestPathExists(server.Root() + "/upload/big.bin"); });
    script.Click(ModalControl(kCmdCancel));
    script.Start(60000);
    LVector<LStringLongTemplate<char>> paths;
    ASSERT_TRUE(paths.SetSize(3));
    paths[0] = (local + "/big.bin").c_str();  // queued first, sent last
    paths[1] = (local + "/kept").c_str();
    paths[2] = (local + "/new").c_str();
    answerer.answers = {1};
    EXPECT_EQ(1, window.pane.CmUploadList(paths, local.c_str()));
    [[NSNotificationCenter defaultCenter] removeObserver:observer];
    EXPECT_TRUE(Finished(script)) << script.failure;
    EXPECT_TRUE(cleanupSeen);
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Do you wish to delete the already uploaded files and folders?", answerer.log[0].text);
    EXPECT_TRUE(log.Has("User aborted upload"));
    EXPECT_TRUE(log.Has("Files deleted"));
    EXPECT_FALSE(TestPathExists(server.Root() + "/upload/new"));
    EXPECT_FALSE(TestPathExists(server.Root() + "/upload/kept/small.txt"));
    EXPECT_TRUE(TestPathExists(server.Root() + "/upload/kept")) << "the folder was there before";
    EXPECT_FALSE(log.Has("Upload complete"));
}

// Rows named "../x" and "a/b" (as a hostile listing might give them) are refused by the
// download's name guard: nothing is written outside the local folder, or anywhere.
TEST_F(RemoteFileOpsTest, HostileRowNamesWriteNothingOutsideTheLocalFolder)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    TestWriteFile(server.Root() + "/x", "outside");
    mkdir((server.Root() + "/a").c_str(), 0755);
    TestWriteFile(server.Root() + "/a/b", "nested");
    ASSERT_TRUE(Connect());
    std::string target = local + "/target";
    mkdir(target.c_str(), 0700);
    for (const char* bad : {"../x", "a/b"}) {
        SCOPED_TRACE(bad);
        LFtpList::LFtpExpListItem* row = new LFtpList::LFtpExpListItem;
        snprintf(row->name, sizeof row->name, "%s", bad);
        window.pane.rows.Add(row);
        int line = window.LVAddString(kRemoteList, bad, -1, (uintptr_t)row);
        window.LVSetCurSel(kRemoteList, line);
        EXPECT_EQ(0, window.pane.CmDownloadList(target.c_str()));
        EXPECT_TRUE(log.Has(std::string("Skipping download of item with suspicious name: ") + bad));
    }
    EXPECT_EQ((TestTree{{"target", "/"}}), TestContentTree(local));
}

}  // namespace
