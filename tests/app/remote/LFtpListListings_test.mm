// Under Xvfb: listings the remote pane must read whole: a DOS-style listing of a Windows server
// with the name filter, a passive port nobody listens on, a folder of 150 entries, and the times
// of MLSD servers under another time zone.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "gui/LStringCompareLogical.h"
#include "net/support/FtpScriptPeer.h"
#include "support/RemotePaneTest.h"
#include "support/ScopedEnv.h"

namespace {

FtpConversation WindowsServer(FtpScriptActions passive, FtpScriptActions list)
{
    return {Answer("USER *", "331 Password required\r\n"),
            Answer("PASS *", "230 User logged in.\r\n"),
            Answer("SYST", "215 Windows_NT\r\n"),
            Answer("CWD *", "250 CWD command successful.\r\n"),
            Answer("PWD", "257 \"/\" is current directory.\r\n"),
            Answer("TYPE *", "200 Type set.\r\n"),
            {"PASV", {passive}},
            {"LIST*", {list}},
            Answer("QUIT", "221 Goodbye.\r\n")};
}

TEST_F(RemotePaneTest, DosListingOfAWindowsServerWithTheFilter)
{
    const std::string listing = "01-15-24  10:30AM       <DIR>          docs\r\n"
                                "01-15-24  10:31AM                 1234 README.TXT\r\n"
                                "02-01-24  09:05PM                 2048 notes.doc\r\n";
    FtpScriptPeer peer(WindowsServer(
        {Passive()}, {Reply("125 Data connection already open.\r\n"), AcceptData(), SendData(listing), CloseData(),
                      Reply("226 Transfer complete.\r\n")}));
    std::string where = peer.Address();
    strcpy(window.pane.szFilter, "txt");
    ASSERT_TRUE(window.pane.CmConnect(where.c_str(), "someone", "secret", "", false, false, true));
    EXPECT_EQ(2, window.LVGetCount(kRemoteList)) << "notes.doc is filtered out";
    int docs = window.Find("docs"), readme = window.Find("README.TXT");
    ASSERT_GE(docs, 0);
    ASSERT_GE(readme, 0);
    EXPECT_EQ(LFtpList::kFolder, window.pane.GetRow(docs)->type);
    LFtpList::LFtpExpListItem* row = window.pane.GetRow(readme);
    EXPECT_EQ(LFtpList::kFile, row->type);
    EXPECT_EQ(1234u, row->size);
    char when[64];
    time_t t = (time_t)row->modified;
    strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", localtime(&t));
    EXPECT_STREQ("2024-01-15 10:31:00", when);
    EXPECT_EQ(0, docs) << "folders first";
}

TEST_F(RemotePaneTest, APassivePortNobodyListensOnIsReported)
{
    FtpScriptPeer peer(WindowsServer({Reply("227 Entering Passive Mode (127,0,0,1,0,1).\r\n")},
                                     {Reply("500 Not expected\r\n")}));
    std::string where = peer.Address();
    EXPECT_TRUE(window.pane.CmConnect(where.c_str(), "someone", "secret", "/pub", false, false, true))
        << "connected, though nothing could be listed";
    EXPECT_TRUE(log.Has("Passive Connection Failed!"));
    EXPECT_STREQ("/", window.pane.szCurrentDirectory) << "the start folder's listing failed, then the root's";
    EXPECT_EQ(0, window.LVGetCount(kRemoteList));
    for (const std::string& c : peer.Commands())
        EXPECT_NE(0u, c.rfind("LIST", 0)) << "no LIST without a data connection";
}

// 150 entries: the pre-sort is skipped, the list's own sort still orders them.
TEST_F(RemotePaneTest, AHundredAndFiftyEntriesAreStillSorted)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::PureFtpd));
    for (int i = 1; i <= 144; i++) {
        std::string path = server.Root() + "/file" + std::to_string(i) + ".txt";
        int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    ASSERT_TRUE(Connect());
    ASSERT_EQ(150, window.LVGetCount(kRemoteList));
    EXPECT_EQ(0, window.pane.GetSortColumn());
    std::vector<std::string> names;
    for (int i = 0; i < 150; i++)
        names.push_back(window.Name(i));
    bool ascending = window.pane.IsAscending();
    EXPECT_TRUE((names[0] == "folder" && names[1] == "upload") || (names[0] == "upload" && names[1] == "folder"));
    for (int i = 3; i < 150; i++) {
        int c = LStringCompareLogical(names[i - 1].c_str(), names[i].c_str());
        EXPECT_TRUE(ascending ? c <= 0 : c >= 0) << names[i - 1] << " before " << names[i];
    }
}

// MLSD times are instants: under another zone the rows keep the server's times to the second and
// the Date column shows them in that zone.
TEST_F(RemotePaneTest, MlsdTimesUnderAnotherTimeZone)
{
    ScopedEnv zone("TZ", "Asia/Kolkata");
    tzset();
    for (Kind kind : {Kind::Proftpd, Kind::Pyftpdlib}) {
        SCOPED_TRACE(FtpTestServer::KindName(kind));
        ASSERT_NO_FATAL_FAILURE(Start(kind));
        long long at = Minute() + 17;  // not a whole minute
        std::vector<ExpectedRow> expected = RowsOfFolder(server.Root(), at);
        ASSERT_TRUE(Connect());
        EXPECT_EQ(expected, RowsOfPane(window.pane));
        int hello = window.Find("hello.txt");
        ASSERT_GE(hello, 0);
        char when[64];
        time_t t = (time_t)at;
        strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", localtime(&t));
        EXPECT_EQ(when, Cell(hello, 3));
        window.pane.CmDisconnect();
        server.Stop();
    }
    unsetenv("TZ");
    setenv("TZ", "UTC", 1);
    tzset();
}

}  // namespace
