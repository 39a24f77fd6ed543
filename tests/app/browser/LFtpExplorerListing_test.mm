// Under Xvfb: the remote folder browser opened through LFtpBrowseDirectory against real servers:
// the fallback of a start folder that does not exist, folders only (links to folders among them),
// up one level, Select with and without a selection, Cancel, the server's order of large folders,
// the keep-alive after the server dropped the session, and the failures that close the browser.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "foundation/LSettings.h"
#include "gui/LCommandCodes.h"
#include "net/LFileTransferProtocolDirIterator.h"
#include "net/support/FtpScriptPeer.h"
#include "support/BrowserTest.h"
#include "support/ScopedEnv.h"

namespace {

TEST(LFtpExplorerUpPathTest, Table)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"/a/b", "/a"},
        {"/a", "/"},
        {"/", "/"},
        {"/a/b/", "/a"},
        {"/a/", "/"},
        {"a/b", "a"},
        {"name", ""},
        {"", ""},
        {"\\a\\b", "\\a"},
        {"//", "/"},
    };
    for (const Case& c : cases) {
        char out[260] = "junk";
        LFtpExplorerUpPath(c.in, out);
        EXPECT_STREQ(c.out, out) << c.in;
    }
}

class BrowserListingTest : public BrowserTest, public ::testing::WithParamInterface<FtpTestServer::Kind> {};

// A start folder that does not exist gives one alert and the server's folder; folders only (a
// link to a folder among them, a link to a file not); up from /a/b, /a and /; a folder with only
// files is empty; Select without a selection returns the folder shown.
TEST_P(BrowserListingTest, FallbackFoldersOnlyUpAndSelect)
{
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    std::string base = server.UploadFolder();
    MakeFolder(base + "/a");
    MakeFolder(base + "/a/b");
    MakeFile(base + "/a/only.txt");
    MakeFolder(base + "/Zeta");
    ASSERT_EQ(0, symlink("a", Root(base + "/linkdir").c_str()));
    ASSERT_EQ(0, symlink("a/only.txt", Root(base + "/linkfile").c_str()));
    char path[260] = "/nowhere";
    std::string up = "/" + base;
    bool ok = Browse(path, [&](LFtpExplorer& e) {
        EXPECT_EQ(1, AlertsWith("Unable to change to the directory \"/nowhere\"."));
        EXPECT_STREQ("/", e.path) << "the server's folder";
        // Into the upload folder, as a double click would.
        e.LVSelectNone(kLFtpExplorerList);
        Select(e, {base});
        e.Command(kLFtpExplorerDoubleClick, 0);
        EXPECT_STREQ(up.c_str(), e.path);
        EXPECT_EQ((std::vector<std::string>{"Zeta", "a", "linkdir"}), Names(e)) << "byte-wise, folders only";
        int link = Find(e, "linkdir");
        ASSERT_GE(link, 0);
        EXPECT_EQ("Folder", Cell(e, link, 2));
        EXPECT_TRUE(e.GetRow(link)->symbolicLink);
        EXPECT_EQ("1 objects selected", Status(e, 0)) << "row 0 selected, a folder";
        EXPECT_EQ("Connected", Status(e, 1));
        Select(e, {"a"});
        e.Command(kLFtpExplorerDoubleClick, 0);
        Select(e, {"b"});
        e.Command(kLFtpExplorerDoubleClick, 0);
        EXPECT_STREQ((up + "/a/b").c_str(), e.path);
        EXPECT_EQ(0, e.LVGetCount(kLFtpExplorerList));
        EXPECT_EQ("0 objects", Status(e, 0));
        e.Command(kLFtpExplorerUp, 0);
        EXPECT_STREQ((up + "/a").c_str(), e.path);
        EXPECT_EQ((std::vector<std::string>{"b"}), Names(e)) << "only.txt is a file";
        e.Command(kLFtpExplorerUp, 0);
        e.Command(kLFtpExplorerUp, 0);
        EXPECT_STREQ("/", e.path);
        e.Command(kLFtpExplorerUp, 0);
        EXPECT_STREQ("/", e.path);
        e.Command(kLFtpExplorerDoubleClick, 0);  // row 0 selected by the listing: the first folder
        e.LVSelectNone(kLFtpExplorerList);
        EXPECT_STREQ("/folder", e.path);
        EXPECT_STREQ("/nowhere", path) << "the caller's buffer is written only at the end";
        e.Command(kCmdOk, 0);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(1, AlertsWith("Unable to change to the directory \"/nowhere\"."));
    EXPECT_NE(std::string("/nowhere"), path);
    EXPECT_EQ(std::string("/folder"), path) << "Select without a selection: the folder shown";
}

INSTANTIATE_TEST_SUITE_P(Servers, BrowserListingTest,
                         ::testing::Values(FtpTestServer::Kind::Vsftpd, FtpTestServer::Kind::Proftpd,
                                           FtpTestServer::Kind::PureFtpd),
                         [](const ::testing::TestParamInfo<FtpTestServer::Kind>& info) {
                             std::string n = FtpTestServer::KindName(info.param);
                             n.erase(std::remove(n.begin(), n.end(), '-'), n.end());
                             return n;
                         });

TEST_F(BrowserTest, SelectWithOneFolderReturnsTheServersNameAndCancelReturnsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    char path[260] = "/";
    EXPECT_TRUE(Browse(path, [&](LFtpExplorer& e) {
        Select(e, {"folder"});
        e.Command(kCmdOk, 0);
    }));
    EXPECT_STREQ("/folder", path);
    strcpy(path, "/");
    EXPECT_FALSE(Browse(path, [&](LFtpExplorer& e) {
        Select(e, {"folder"});
        e.Command(kLFtpExplorerDoubleClick, 0);
        EXPECT_STREQ("/folder", e.path);
        e.Command(kCmdCancel, 0);
    }));
    EXPECT_STREQ("/", path) << "Cancel leaves the caller's folder";
}

// 800 folders stay in the server's order; 799 are sorted.
TEST_F(BrowserTest, LargeFoldersKeepTheServersOrder)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    MakeFolder("upload/big");
    for (int i = 0; i < 800; i++)
        MakeFolder("upload/big/d" + std::to_string((i * 7919) % 1000));
    char path[260] = "/upload/big";
    std::vector<std::string> shown, served, sorted;
    EXPECT_FALSE(Browse(path, [&](LFtpExplorer& e) {
        shown = Names(e);
        LFileTransferProtocolDirIterator it;
        ASSERT_EQ(0, it._LoadList(it.defaultJob, e.ftp, "*"));
        for (auto* item = it.head; item; item = item->next)
            served.push_back(item->name);
        rmdir(Root("upload/big/" + served.back()).c_str());
        e.Command(kLFtpExplorerRefresh, 0);
        sorted = Names(e);
    }));
    ASSERT_EQ(800u, shown.size());
    EXPECT_EQ(served, shown);
    ASSERT_EQ(799u, sorted.size());
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    EXPECT_FALSE(std::is_sorted(served.begin(), served.end())) << "the fixture needs an unsorted server order";
}

// Timer 2 after the server's idle time-out: "Disconnected"; the next operation reconnects.
TEST_F(BrowserTest, KeepAliveAfterADroppedSessionShowsDisconnectedAndUpReconnects)
{
    FtpTestServer::Options options;
    options.kind = Kind::Pyftpdlib;
    options.idleTimeoutSeconds = 1;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    address = server.Host() + ":" + std::to_string(server.Port());
    char path[260] = "/folder";
    EXPECT_FALSE(Browse(path, [&](LFtpExplorer& e) {
        EXPECT_TRUE(e.TimerExists(2));
        // Busy: the keep-alive sends nothing.
        log.Clear();
        e.busy = true;
        e.EvTimer(2);
        e.busy = false;
        EXPECT_FALSE(log.Has("Command: PWD"));
        e.EvTimer(2);
        EXPECT_TRUE(log.Has("Command: PWD"));
        EXPECT_EQ("", Status(e, 1)) << "a keep-alive that works changes nothing";
        GuiPumpEvents(2500);
        e.EvTimer(2);
        EXPECT_EQ("Disconnected", Status(e, 1));
        EXPECT_TRUE(e.TimerExists(2)) << "set again";
        e.Command(kLFtpExplorerUp, 0);
        EXPECT_TRUE(e.ftp.IsOpen());
        EXPECT_STREQ("/", e.path);
        EXPECT_GE(Find(e, "folder"), 0);
    }));
}

// Explicit and implicit TLS with the test CA: the folders are listed over protected data.
TEST_F(BrowserTest, TlsConnectionsListFolders)
{
    struct Case {
        Kind kind;
        FtpTestServer::Tls tls;
    } cases[] = {{Kind::Vsftpd, FtpTestServer::Tls::Explicit}, {Kind::Proftpd, FtpTestServer::Tls::Implicit}};
    for (const Case& c : cases) {
        bool implicit = c.tls == FtpTestServer::Tls::Implicit;
        SCOPED_TRACE(FtpTestServer::KindName(c.kind));
        ASSERT_NO_FATAL_FAILURE(Start(c.kind, c.tls));
        ScopedEnv ca("SSL_CERT_FILE", server.CaFile().c_str());
        log.Clear();
        char path[260] = "/";
        std::vector<std::string> names;
        EXPECT_FALSE(Browse(
            address, server.User(), server.Password(), path,
            [&](LFtpExplorer& e) { names = Names(e); }, true, implicit));
        EXPECT_EQ((std::vector<std::string>{"folder", "upload"}), names);
        EXPECT_TRUE(log.Has("Command: PROT P"));
        server.Stop();
    }
}

// The window's size: 100 x 50 cells at first (the screen may take a little off the height), at
// least 75 x 25, kept under "FtpExplorer".
TEST_F(BrowserTest, TheWindowKeepsItsPlacement)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    char path[260] = "/";
    int cells[4] = {};
    EXPECT_FALSE(Browse(path, [&](LFtpExplorer& e) {
        int w, h;
        e.GetClientSize(w, h);
        cells[0] = (int)(w / e.charWidthPixels + 0.5);
        cells[1] = (int)(h / e.charHeightPixels + 0.5);
        cells[2] = (int)(e.minWidth / e.charWidthPixels + 0.5);
        cells[3] = (int)(e.minHeight / e.charHeightPixels + 0.5);
    }));
    EXPECT_EQ(100, cells[0]);
    EXPECT_LE(cells[1], 50);
    EXPECT_GE(cells[1], 45) << "50 cells, or what the screen's work area leaves of them";
    EXPECT_EQ(75, cells[2]);
    EXPECT_EQ(25, cells[3]);
    char width[260];
    EXPECT_TRUE(LUserSettingGetString("FtpExplorer", "Width", "", width));
}

TEST_F(BrowserTest, AWrongPasswordClosesTheBrowser)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Proftpd));
    char path[260] = "/folder";
    bool ran = false;
    EXPECT_FALSE(Browse(address, server.User(), "wrong", path, [&](LFtpExplorer&) { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_STREQ("/folder", path);
    EXPECT_EQ(1, AlertsWith("Unable to log onto server."));
}

TEST_F(BrowserTest, APassiveConnectionThatFailsClosesTheBrowser)
{
    FtpScriptPeer peer({Answer("USER *", "331 Password required\r\n"), Answer("PASS *", "230 In.\r\n"),
                        Answer("CWD *", "250 OK.\r\n"), Answer("PWD", "257 \"/pub\" is current.\r\n"),
                        Answer("TYPE *", "200 OK.\r\n"),
                        Answer("PASV", "227 Entering Passive Mode (127,0,0,1,0,1).\r\n"),
                        Answer("QUIT", "221 Bye.\r\n")});
    char path[260] = "/pub";
    bool ran = false;
    EXPECT_FALSE(Browse(peer.Address(), "someone", "secret", path, [&](LFtpExplorer&) { ran = true; }));
    EXPECT_FALSE(ran);
    ASSERT_FALSE(answerer.log.empty());
    EXPECT_EQ("FTP Explorer", answerer.log.back().caption);
    EXPECT_EQ(0u, answerer.log.back().text.rfind("Passive Connection Failed!", 0));
    EXPECT_EQ((std::vector<std::string>{"Continue"}), answerer.log.back().buttons);
    for (const std::string& c : peer.Commands())
        EXPECT_NE(0u, c.rfind("LIST", 0)) << "no LIST without a data connection";
}

}  // namespace
