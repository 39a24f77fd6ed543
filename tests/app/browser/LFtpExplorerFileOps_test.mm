// Under Xvfb: the remote folder browser's file operations against real and scripted servers:
// delete (a tree goes, a link to a folder goes as a link, a kind that cannot be asked is deleted
// with DELE only, the first failure ends the loop), new folder and rename by the edit callbacks,
// two folders opened at once, the context menu, and the viewing mode's downloads (the overwrite
// question remembered, a cancelled folder chooser, hostile names).
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "foundation/LSettings.h"
#include "gui/LCommandCodes.h"
#include "gui/LPopupMenu.h"
#include "net/support/FtpScriptPeer.h"
#include "gui/LSmallToolBarButton.h"
#include "support/BrowserTest.h"
#include "support/RecordingFake.h"
#include "support/ScopedEnv.h"
#include "support/TestFileTree.h"

namespace {

int CommandsStartingWith(const std::vector<std::string>& commands, const std::string& prefix)
{
    return (int)std::count_if(commands.begin(), commands.end(),
                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

class BrowserDeleteTest : public BrowserTest, public ::testing::WithParamInterface<FtpTestServer::Kind> {};

// A folder tree goes; a link to a folder outside is deleted as a link and the folder keeps every
// file.
TEST_P(BrowserDeleteTest, ATreeGoesAndALinkToAFolderGoesAsALink)
{
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    std::string base = server.UploadFolder();
    for (const char* f : {"victim", "victim/sub", "outside"})
        MakeFolder(base + "/" + f);
    for (const char* f : {"victim/sub/x.txt", "victim/y.txt", "outside/keep1.txt", "outside/keep2.txt"})
        MakeFile(base + "/" + f);
    ASSERT_EQ(0, symlink("outside", Root(base + "/outlink").c_str()));
    char path[260];
    snprintf(path, sizeof path, "/%s", base.c_str());
    EXPECT_FALSE(Browse(path, [&](LFtpExplorer& e) {
        EXPECT_EQ((std::vector<std::string>{"outlink", "outside", "victim"}), Names(e));
        Select(e, {"outlink", "victim"});
        e.Command(kLFtpExplorerMenuDelete, 0);
        EXPECT_EQ((std::vector<std::string>{"outside"}), Names(e)) << "listed again";
    }));
    ASSERT_FALSE(answerer.log.empty());
    EXPECT_EQ("FTP Explorer - Confirm Delete", answerer.log[0].caption);
    EXPECT_EQ("Are you sure you want to delete the selected file(s) or directory(s)?", answerer.log[0].text);
    EXPECT_EQ((std::vector<std::string>{"Delete", "Don't Delete"}), answerer.log[0].buttons);
    EXPECT_EQ(1u, answerer.log.size()) << "no failure";
    EXPECT_FALSE(TestPathExists(Root(base + "/victim")));
    EXPECT_FALSE(TestPathExists(Root(base + "/outlink")));
    EXPECT_TRUE(TestPathExists(Root(base + "/outside/keep1.txt")));
    EXPECT_TRUE(TestPathExists(Root(base + "/outside/keep2.txt")));
    EXPECT_TRUE(log.Has("Deleting folder: victim"));
    EXPECT_TRUE(log.Has("Deleting file: outlink"));
}

INSTANTIATE_TEST_SUITE_P(Servers, BrowserDeleteTest,
                         ::testing::Values(FtpTestServer::Kind::Vsftpd, FtpTestServer::Kind::Proftpd),
                         [](const ::testing::TestParamInfo<FtpTestServer::Kind>& info) {
                             return std::string(FtpTestServer::KindName(info.param));
                         });

// A server whose second and later LIST fail: the kind of an entry cannot be asked.
FtpConversation KindsUnknown(FtpScriptActions dele)
{
    const std::string listing = "drwxr-xr-x 2 u g 4096 Jan 01  2024 alpha\r\n"
                                "drwxr-xr-x 2 u g 4096 Jan 01  2024 beta\r\n"
                                "drwxr-xr-x 2 u g 4096 Jan 01  2024 gamma\r\n";
    return {Answer("USER *", "331 Password required\r\n"),
            Answer("PASS *", "230 In.\r\n"),
            Answer("CWD *", "250 OK.\r\n"),
            Answer("PWD", "257 \"/pub\" is current.\r\n"),
            Answer("TYPE *", "200 OK.\r\n"),
            {"PASV", {{Passive()}}},
            {"LIST*",
             {{Reply("150 Here it comes\r\n"), AcceptData(), SendData(listing), CloseData(), Reply("226 Done\r\n")},
              {Reply("550 No listing for you\r\n")}}},
            {"DELE *", {dele, {Reply("550 Permission denied\r\n")}}},
            Answer("QUIT", "221 Bye.\r\n")};
}

TEST_F(BrowserTest, AnEntryOfUnknownKindGetsDeleAndTheFirstFailureEndsTheLoop)
{
    FtpScriptPeer peer(KindsUnknown({Reply("250 Deleted.\r\n")}));
    char path[260] = "/pub";
    EXPECT_FALSE(Browse(peer.Address(), "someone", "secret", path, [&](LFtpExplorer& e) {
        EXPECT_EQ((std::vector<std::string>{"alpha", "beta", "gamma"}), Names(e));
        Select(e, {"alpha", "beta", "gamma"});
        e.Command(kLFtpExplorerDelete, 0);
    }));
    std::vector<std::string> commands = peer.Commands();
    EXPECT_EQ(1, CommandsStartingWith(commands, "DELE alpha"));
    EXPECT_EQ(1, CommandsStartingWith(commands, "DELE beta"));
    EXPECT_EQ(0, CommandsStartingWith(commands, "DELE gamma")) << "the first failure ends the loop";
    EXPECT_EQ(0, CommandsStartingWith(commands, "CWD alpha"));
    EXPECT_EQ(0, CommandsStartingWith(commands, "CWD beta"));
    EXPECT_EQ(0, CommandsStartingWith(commands, "RMD"));
    EXPECT_EQ(1, AlertsWith("Unable to delete file \"beta\"."));
    for (const LModalAnswerer::Question& q : answerer.log)
        if (q.text == "Unable to delete file \"beta\".") {
            EXPECT_EQ("FTP Explorer - Delete File", q.caption);
            EXPECT_EQ((std::vector<std::string>{"Continue"}), q.buttons);
        }
}

TEST_F(BrowserTest, DontDeleteSendsNothing)
{
    FtpScriptPeer peer(KindsUnknown({Reply("250 Deleted.\r\n")}));
    answerer.answers = {2};
    char path[260] = "/pub";
    EXPECT_FALSE(Browse(peer.Address(), "someone", "secret", path, [&](LFtpExplorer& e) {
        Select(e, {"alpha"});
        e.Command(kLFtpExplorerDelete, 0);
    }));
    EXPECT_EQ(0, CommandsStartingWith(peer.Commands(), "DELE"));
}

// New folder and rename through the edit callbacks; an empty name sends nothing; a refused rename
// shows its alert and lists again; two folders opened at once do nothing.
TEST_F(BrowserTest, NewFolderRenameAndTheirRefusals)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    MakeFolder("upload/gone");
    MakeFolder("upload/other");
    char path[260] = "/upload";
    EXPECT_FALSE(Browse(path, [&](LFtpExplorer& e) {
        // Two folders opened at once: nothing.
        Select(e, {"gone", "other"});
        log.Clear();
        e.Command(kLFtpExplorerDoubleClick, 0);
        EXPECT_STREQ("/upload", e.path);
        EXPECT_FALSE(log.HasPrefix("Command: CWD"));
        // A new folder whose name is left empty.
        e.Command(kLFtpExplorerMenuNewFolder, 0);
        EXPECT_TRUE(e.editing);
        EXPECT_EQ(3, e.LVGetCount(kLFtpExplorerList));
        e.EvLVLabelEditFinish(kLFtpExplorerList, "");
        EXPECT_FALSE(e.editing);
        EXPECT_EQ((std::vector<std::string>{"gone", "other"}), Names(e));
        EXPECT_FALSE(log.HasPrefix("Command: MKD"));
        // A named one.
        e.Command(kLFtpExplorerNewFolder, 0);
        e.EvLVLabelEditFinish(kLFtpExplorerList, "made");
        EXPECT_TRUE(log.Has("Command: MKD made"));
        EXPECT_EQ((std::vector<std::string>{"gone", "made", "other"}), Names(e));
        // Rename.
        Select(e, {"made"});
        e.Command(kLFtpExplorerRename, 0);
        EXPECT_TRUE(e.editing);
        e.EvLVLabelEditFinish(kLFtpExplorerList, "renamed");
        EXPECT_EQ((std::vector<std::string>{"gone", "other", "renamed"}), Names(e));
        // Refused by the server: the folder went meanwhile.
        rmdir(Root("upload/gone").c_str());
        Select(e, {"gone"});
        e.Command(kLFtpExplorerMenuRename, 0);
        e.EvLVLabelEditFinish(kLFtpExplorerList, "back");
        EXPECT_EQ((std::vector<std::string>{"other", "renamed"}), Names(e)) << "listed again";
    }));
    EXPECT_TRUE(TestPathExists(Root("upload/renamed")));
    EXPECT_FALSE(TestPathExists(Root("upload/made")));
    EXPECT_FALSE(TestPathExists(Root("upload/back")));
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("FTP Explorer - Rename File", answerer.log[0].caption);
    EXPECT_EQ("Rename file failed.\r\n\r\nCheck you have permission to rename files with this FTP user account.",
              answerer.log[0].text);
}

// The context menu's items for the selection: "*" checked, "-" disabled.
std::vector<std::string> MenuItems(LFtpExplorer& e)
{
    LPopupMenu menu;
    e.BuildContextMenu(menu);
    std::vector<std::string> items;
    for (NSMenuItem* item in [menu.pMenu itemArray]) {
        std::string text = [[item title] UTF8String];
        if ([item state] == NSOnState) text += "*";
        if (![item isEnabled]) text += "-";
        items.push_back(text);
    }
    return items;
}

// The toolbar's items 112, 111, 113, 114: "+" enabled, "-" disabled; 112 with its tip.
std::vector<std::string> ToolBarState(LFtpExplorer& e)
{
    e.EnableControls();
    std::vector<std::string> out;
    for (int id : {kLFtpExplorerOpen, kLFtpExplorerView, kLFtpExplorerRename, kLFtpExplorerDelete})
        for (size_t i = 0; i < e.toolBar.buttons.size; i++) {
            LSmallToolBarButton* b = e.toolBar.buttons[i];
            if ([b->view tag] != id) continue;
            std::string text = b->IsEnabled() ? "+" : "-";
            if (id == kLFtpExplorerOpen) text += [[b->view toolTip] UTF8String];
            out.push_back(text);
        }
    return out;
}

TEST_F(BrowserTest, ContextMenuAndToolbarFollowTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    char path[260] = "/";
    std::vector<std::vector<std::string>> menus, bars;
    std::string renameTip;
    EXPECT_FALSE(View(address, path, [&](LFtpExplorer& e) {
        // The input, the new-folder button and the up button stand side by side.
        int x, y, w, h, ux, uy, uw, uh;
        ASSERT_TRUE(e.GetControlPixels(kLFtpExplorerPath, x, y, w, h));
        ASSERT_TRUE(e.GetControlPixels(kLFtpExplorerUp, ux, uy, uw, uh));
        NSView* button = nil;
        for (NSView* v in [e.contentView subviews])
            if ([v tag] == kLFtpExplorerNewFolder && [v isKindOfClass:[NSButton class]]) button = v;
        ASSERT_NE(nil, button);
        NSRect f = [button frame];
        EXPECT_LE(x + w, (int)NSMinX(f));
        EXPECT_LE((int)NSMaxX(f), ux);
        EXPECT_NE(nil, [(NSButton*)button image]);
        for (const std::vector<std::string>& names : std::vector<std::vector<std::string>>{
                 {"folder"},
                 {"hello.txt"},
                 {"hello.txt", "empty.txt"},
                 {"folder", "hello.txt"},
                 {}}) {
            Select(e, names);
            menus.push_back(MenuItems(e));
            bars.push_back(ToolBarState(e));
        }
        for (size_t i = 0; i < e.toolBar.buttons.size; i++)
            if ([e.toolBar.buttons[i]->view tag] == kLFtpExplorerRename)
                renameTip = [[e.toolBar.buttons[i]->view toolTip] UTF8String];
    }));
    const std::vector<std::vector<std::string>> expectedBars = {
        {"+Change Directory (Enter)", "-", "+", "+"},
        {"+Download File (Enter)", "+", "+", "+"},
        {"+Download File (Enter)", "-", "-", "+"},
        {"-Download File (Enter)", "-", "-", "+"},
        {"-Download File (Enter)", "-", "-", "-"},
    };
    EXPECT_EQ(expectedBars, bars);
    EXPECT_EQ("Rename (F2)", renameTip);
    const std::vector<std::vector<std::string>> expected = {
        {"Download File (Enter)-", "View or Open File-", "Change Directory (Enter)*", "Create new directory",
         "Rename", "Delete"},
        {"Download File (Enter)*", "View or Open File", "Change Directory (Enter)-", "Create new directory", "Rename",
         "Delete"},
        {"Download File (Enter)*", "View or Open File-", "Change Directory (Enter)-", "Create new directory",
         "Rename-", "Delete"},
        {"Download File (Enter)*-", "View or Open File-", "Change Directory (Enter)-", "Create new directory",
         "Rename-", "Delete"},
        {"Download File (Enter)*-", "View or Open File-", "Change Directory (Enter)-", "Create new directory",
         "Rename-", "Delete-"},
    };
    EXPECT_EQ(expected, menus);
}

// The viewing mode: "Don't Overwrite" remembered skips existing files and goes on with the rest.
TEST_F(BrowserTest, ViewingModeRemembersDontOverwriteAndGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    std::string target = home + "/target";
    mkdir(target.c_str(), 0755);
    {
        std::ofstream old(target + "/hello.txt");
        old << "old";
    }
    answerer.panelPaths = {target};
    answerer.answers = {3};
    answerer.checkAnswer = 1;
    char path[260] = "/";
    EXPECT_FALSE(View(address, path, [&](LFtpExplorer& e) {
        Select(e, {"empty.txt", "hello.txt", "name with spaces.txt"});
        e.Command(kLFtpExplorerOpen, 0);
        // Again: everything exists now, nothing is asked.
        answerer.panelPaths = {target};
        Select(e, {"hello.txt", "name with spaces.txt"});
        e.Command(kLFtpExplorerMenuDownload, 0);
    }));
    EXPECT_EQ("old", TestReadFile(target + "/hello.txt"));
    EXPECT_TRUE(TestPathExists(target + "/empty.txt"));
    EXPECT_EQ("spaces\n", TestReadFile(target + "/name with spaces.txt"));
    char remembered[260];
    ASSERT_TRUE(LUserSettingGetString("Settings", "FTPExplorerAlwaysOverwrite", "", remembered));
    EXPECT_STREQ("0", remembered);
    char folder[260];
    LUserSettingGetString("Settings", "SaveAsFolder", "", folder);
    EXPECT_EQ(target, folder);
    int questions = 0;
    for (const LModalAnswerer::Question& q : answerer.log)
        if (q.kind == "alert") {
            questions++;
            EXPECT_EQ(" hello.txt\n\nThe file already exists. Do you want to overwrite it?", q.text);
            EXPECT_EQ((std::vector<std::string>{"Overwrite - Overwrite File", "Cancel", "Don't Overwrite"}), q.buttons);
            EXPECT_EQ("Remember this choice", q.checkBox);
            EXPECT_FALSE(q.checkState);
        }
    EXPECT_EQ(1, questions);
}

TEST_F(BrowserTest, ViewingModeACancelledFolderChooserDownloadsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    answerer.panelPaths = {""};
    char path[260] = "/";
    EXPECT_FALSE(View(address, path, [&](LFtpExplorer& e) {
        Select(e, {"empty.txt", "hello.txt"});
        e.Command(kLFtpExplorerOpen, 0);
    }));
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("folder panel", answerer.log[0].kind);
    EXPECT_FALSE(log.HasPrefix("Command: RETR"));
}

// View downloads into a private folder of its own and opens the file there; a single download
// asks through the save panel, then whether to open the file.
TEST_F(BrowserTest, ViewingModeViewsAndDownloadsOneFile)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    std::string bin = home + "/bin";
    mkdir(bin.c_str(), 0755);
    RecordingFake opener(bin, "xdg-open");
    ScopedEnv pathEnv("PATH", (bin + ":" + getenv("PATH")).c_str());
    std::string target = home + "/saved";
    mkdir(target.c_str(), 0755);
    answerer.panelPaths = {target + "/copy.txt"};
    answerer.answers = {2};
    char path[260] = "/";
    EXPECT_FALSE(View(address, path, [&](LFtpExplorer& e) {
        Select(e, {"hello.txt"});
        e.Command(kLFtpExplorerView, 0);
        Select(e, {"hello.txt"});
        e.Command(kLFtpExplorerDoubleClick, 0);
    }));
    ASSERT_TRUE(opener.WaitForCalls(1, 5000));
    std::vector<RecordingFake::Call> calls = opener.Calls();
    ASSERT_EQ(1u, calls.size()) << "Don't Open opens nothing";
    ASSERT_EQ(2u, calls[0].argv.size());
    std::string viewed = calls[0].argv[1];
    EXPECT_EQ(0u, viewed.rfind(home + "/", 0)) << viewed;
    EXPECT_NE(std::string::npos, viewed.find("/ravelin-view-")) << viewed;
    EXPECT_EQ("Hello, world!\r\n", TestReadFile(viewed));
    struct stat st;
    ASSERT_EQ(0, stat(viewed.substr(0, viewed.rfind('/')).c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    EXPECT_EQ("Hello, world!\r\n", TestReadFile(target + "/copy.txt"));
    ASSERT_EQ(2u, answerer.log.size());
    EXPECT_EQ("save panel", answerer.log[0].kind);
    EXPECT_EQ("hello", answerer.log[0].name) << "the extension goes with the type group";
    EXPECT_EQ("Do you want to open the file now?", answerer.log[1].text);
    EXPECT_EQ("FTP Explorer - Open File", answerer.log[1].caption);
    EXPECT_EQ((std::vector<std::string>{"Open", "Don't Open"}), answerer.log[1].buttons);
}

// Names a hostile listing holds never become local paths: the listing leaves them out, and a
// name given to the download itself is refused before anything is sent.
TEST_F(BrowserTest, ViewingModeHostileNamesWriteNothingOutside)
{
    const std::string listing = "-rw-r--r-- 1 u g 5 Jan 01  2024 ../evil\r\n"
                                "-rw-r--r-- 1 u g 5 Jan 01  2024 a/b\r\n"
                                "-rw-r--r-- 1 u g 5 Jan 01  2024 fine.txt\r\n";
    FtpScriptPeer peer({Answer("USER *", "331 Password required\r\n"), Answer("PASS *", "230 In.\r\n"), Answer("CWD *", "250 OK.\r\n"), Answer("PWD", "257 \"/pub\" is current.\r\n"), Answer("TYPE *", "200 OK.\r\n"), Answer("QUIT", "221 Bye.\r\n"), {"PASV", {{Passive()}}}, {"LIST*", {{Reply("150 Here it comes\r\n"), AcceptData(), SendData(listing), CloseData(), Reply("226 Done\r\n")}}}});
    std::string target = home + "/inside/target";
    mkdir((home + "/inside").c_str(), 0755);
    mkdir(target.c_str(), 0755);
    answerer.panelPaths = {target, target};
    char path[260] = "/pub";
    bool refused = false;
    EXPECT_FALSE(View(peer.Address(), path, [&](LFtpExplorer& e) {
        EXPECT_EQ((std::vector<std::string>{"fine.txt"}), Names(e));
        refused = e.CmOpenFile("../evil", false, true) && e.CmOpenFile("a/b", false, true);
    }));
    EXPECT_TRUE(refused) << "the batch goes on";
    EXPECT_FALSE(TestPathExists(home + "/inside/evil"));
    EXPECT_FALSE(TestPathExists(target + "/a"));
    EXPECT_EQ(0, CommandsStartingWith(peer.Commands(), "RETR"));
}

}  // namespace
