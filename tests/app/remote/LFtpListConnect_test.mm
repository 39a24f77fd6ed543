// Under Xvfb: the remote pane's connect paths against scripted and real servers: the anonymous
// retry, a proxy that refuses, the silent reconnect of a folder change after the connection was
// lost, the connection check; the change-directory job's PWD reading; the row order.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#include "CreateSiteMenu.h"
#include "LFTPAccountSettings.h"
#include "LFtpDisconnectQuestion.h"
#include "LProcessSecureFtpChangeDirectory.h"
#include "gui/LPopupMenu.h"
#include "net/LFtpLogOn.h"
#include "net/support/FtpScriptPeer.h"
#include "support/RemotePaneTest.h"

namespace {

// A server that lets "anonymous" in only with a password, and lists one file.
FtpConversation AnonymousNeedsAPassword()
{
    return {Answer("USER anonymous", "331 Send your e-mail address\r\n"),
            Answer("PASS ", "530 Anonymous needs a password\r\n"),
            Answer("PASS", "530 Anonymous needs a password\r\n"),
            Answer("PASS *", "230 Welcome\r\n"),
            Answer("CWD *", "250 OK\r\n"),
            Answer("PWD", "257 \"/\" is the current folder\r\n"),
            Answer("TYPE *", "200 OK\r\n"),
            {"PASV", {{Passive()}}},
            {"LIST*",
             {{Reply("150 Here it comes\r\n"), AcceptData(), SendData("-rw-r--r-- 1 u g 5 Jan 01  2024 a.txt\r\n"),
               CloseData(), Reply("226 Done\r\n")}}},
            Answer("QUIT", "221 Bye\r\n")};
}

int CountOf(const std::vector<std::string>& lines, const std::string& text)
{
    return (int)std::count(lines.begin(), lines.end(), text);
}

TEST_F(RemotePaneTest, AnonymousWithoutAPasswordIsTriedAgainWithOne)
{
    FtpScriptPeer peer(AnonymousNeedsAPassword());
    std::string where = peer.Address();
    ASSERT_TRUE(window.pane.CmConnect(where.c_str(), "anonymous", "", "", false, false, true));
    std::vector<std::string> commands = peer.Commands();
    EXPECT_EQ(2, CountOf(commands, "USER anonymous"));
    EXPECT_EQ(
        std::string("PASS ") + kLFtpAnonymousPassword, commands.empty() ? "" : [&] {
            std::string last;
            for (const std::string& c : commands)
                if (c.rfind("PASS", 0) == 0) last = c;
            return last;
        }());
    EXPECT_TRUE(log.Has("Command: PASS " + std::string(strlen(kLFtpAnonymousPassword), '*'))) << "masked";
    EXPECT_TRUE(log.Has("Connected OK."));
    EXPECT_EQ(0, window.Find("a.txt") < 0 ? 1 : 0);
    ASSERT_EQ(1u, answerer.log.size()) << "the first refusal's alert, then no prompt";
    EXPECT_EQ("Unable to log onto server.", answerer.log[0].text);
    EXPECT_STREQ(kLFtpAnonymousPassword, LFtpList::szLastPassword) << "silent reconnects use what logged on";
}

TEST_F(RemotePaneTest, ARefusedLogOnThroughAProxyGivesProxyFailureAndNoPrompt)
{
    FtpScriptPeer proxy({Answer("OPEN *", "220 Connected to the server\r\n"), Answer("USER *", "530 Not you\r\n")});
    std::string where = proxy.Address();
    ASSERT_TRUE(LNetSetFtpProxySettings(where.c_str(), "", "", kLFtpProxyOpen));
    Keys before = All();
    EXPECT_FALSE(window.pane.CmConnect("ftp.example.com", "someone", "secret", "", false, false, true));
    ASSERT_EQ(2u, answerer.log.size());
    EXPECT_EQ("Unable to log onto server.", answerer.log[0].text);
    EXPECT_EQ("Proxy Failure", answerer.log[1].caption);
    EXPECT_EQ("Please check your proxy settings in the options or turn them off to connect directly.",
              answerer.log[1].text);
    EXPECT_EQ((std::vector<std::string>{"OK"}), answerer.log[1].buttons);
    EXPECT_EQ(nil, ModalWindowTitled("User Login"));
    EXPECT_FALSE(window.pane.IsConnected());
    EXPECT_EQ(before, All());
}

TEST_F(RemotePaneTest, AFolderChangeAfterALostConnectionReconnectsSilently)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    ASSERT_TRUE(Connect());
    window.pane.ftp.CloseConnection();  // as a server's idle time-out leaves it
    log.Clear();
    ASSERT_TRUE(window.pane.CmOpenFolder("folder")) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Has("Connecting to server: " + address + "."));
    EXPECT_TRUE(log.Has("Connected OK."));
    EXPECT_EQ(0, window.Find("inner.txt"));
    EXPECT_STREQ("/folder", window.pane.szCurrentDirectory);
    EXPECT_TRUE(answerer.log.empty()) << "no window for a silent reconnect";
}

TEST_F(RemotePaneTest, TheCheckFindsAConnectionTheServerDropped)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    ASSERT_TRUE(Connect());
    log.Clear();
    window.pane.EvCheckConnection();
    EXPECT_TRUE(window.pane.IsConnected());
    EXPECT_FALSE(log.HasPrefix("Changing directory")) << "quiet";
    server.Stop();
    window.pane.EvCheckConnection();
    EXPECT_FALSE(window.pane.IsConnected());
    EXPECT_TRUE(log.Has("The server has timed out the connection."));
}

// The server's idle time-out drops the session; the check notices, and a reconnect from the last
// values lists the folder again.
TEST_F(RemotePaneTest, TheCheckNoticesTheServersIdleTimeOutAndTheLastValuesReconnect)
{
    FtpTestServer::Options options;
    options.kind = Kind::Pyftpdlib;
    options.idleTimeoutSeconds = 2;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    address = server.Host() + ":" + std::to_string(server.Port());
    ASSERT_TRUE(Connect(nullptr, "/folder"));
    GuiPumpEvents(3500);
    log.Clear();
    window.pane.EvCheckConnection();
    EXPECT_FALSE(window.pane.IsConnected());
    EXPECT_TRUE(log.Has("The server has timed out the connection."));
    window.pane.CmDisconnect();
    ASSERT_TRUE(window.pane.CmConnect(LFtpList::szLastServer, LFtpList::szLastUsername, LFtpList::szLastPassword,
                                      LFtpList::szLastDirectory, LFtpList::bLastSecure, LFtpList::bLastImplicitSSL,
                                      true));
    EXPECT_TRUE(log.Has("Connected OK."));
    EXPECT_STREQ("/folder", window.pane.szCurrentDirectory);
    EXPECT_EQ(0, window.Find("inner.txt"));
}

TEST_F(RemotePaneTest, AfterADisconnectFolderCommandsDoNotReconnect)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    ASSERT_TRUE(Connect());
    window.pane.CmDisconnect();
    EXPECT_FALSE(window.pane.IsBackAccessible());
    log.Clear();
    window.pane.CmRefresh();
    EXPECT_FALSE(window.pane.CmOpenFolder("folder"));
    window.pane.CmUp();
    EXPECT_FALSE(log.HasPrefix("Connecting to server"));
    EXPECT_FALSE(window.pane.ftp.IsOpen());
    EXPECT_EQ(0, window.LVGetCount(kRemoteList));
}

TEST_F(RemotePaneTest, ColumnMenuCommandsShowAndHideColumns)
{
    EXPECT_TRUE(window.LVIsColumnHidden(kRemoteList, 5));
    EXPECT_TRUE(window.LVIsColumnHidden(kRemoteList, 6));
    EXPECT_FALSE(window.LVIsColumnHidden(kRemoteList, 1));
    window.pane.EvColumnChange(kCmdRemoteColumnSize + 4);  // Owner
    EXPECT_FALSE(window.LVIsColumnHidden(kRemoteList, 5));
    window.pane.EvColumnChange(kCmdRemoteColumnSize);  // Size
    EXPECT_TRUE(window.LVIsColumnHidden(kRemoteList, 1));
    window.pane.EvColumnChange(kCmdRemoteColumnOwnerGroup + 1);
    EXPECT_TRUE(window.LVIsColumnHidden(kRemoteList, 6)) << "not a column command";
}

// The items of a site menu: "tag title state" for items, "-" for separators.
std::vector<std::string> MenuItems(int base)
{
    LPopupMenu menu;
    menu.Create(nullptr, "");
    CreateSiteMenu(menu, base);
    std::vector<std::string> out;
    for (NSMenuItem* item in [menu.pMenu itemArray]) {
        if ([item isSeparatorItem]) {
            out.push_back("-");
            continue;
        }
        out.push_back(std::to_string([item tag]) + " " + [[item title] UTF8String] +
                      ([item state] == NSOnState ? " on" : ""));
    }
    return out;
}

TEST_F(RemotePaneTest, SiteMenusNumberTheStoredSitesAndCheckTheCurrentOne)
{
    EXPECT_EQ((std::vector<std::string>{"6998 New Site ... on"}), MenuItems(6000)) << "the default item alone";
    struct Site {
        const char *label, *server, *user;
    } sites[] = {{"beta", "b.example.com", "u2"}, {"Alpha", "a.example.com", "u1"}, {"beta", "b.example.com", "u3"}};
    for (const Site& s : sites) {
        LFTPAccountSettings site(s.label, s.user);
        strcpy(site.label, s.label);
        strcpy(site.server, s.server);
        strcpy(site.userName, s.user);
        ASSERT_TRUE(site.Save());
    }
    SetCurrent("BETA", "b.example.com", "U3");
    EXPECT_EQ((std::vector<std::string>{"6001 Alpha / u1", "6002 beta / u2", "6003 beta / u3 on", "-", "6998 New Site ..."}),
              MenuItems(6000));
    EXPECT_EQ((std::vector<std::string>{"5001 Alpha / u1", "5002 beta / u2", "5003 beta / u3 on", "-", "5998 New Site ..."}),
              MenuItems(5000));
}

TEST_F(RemotePaneTest, DisconnectAndReconnectQuestionsNameTheSiteAndCancelDeclines)
{
    SetCurrent("Work", "ftp.example.com", "me");
    answerer.answers = {2, 1, 1};
    EXPECT_FALSE(LFtpAskDisconnect(window.contentView, false));
    EXPECT_TRUE(LFtpAskDisconnect(window.contentView, false));
    EXPECT_TRUE(LFtpAskDisconnect(window.contentView, true));
    ASSERT_EQ(3u, answerer.log.size());
    EXPECT_EQ("Disconnect Confirm", answerer.log[0].caption);
    EXPECT_EQ("You are connected to Work as me.\nAre you sure you want to disconnect?", answerer.log[0].text);
    EXPECT_EQ((std::vector<std::string>{"Disconnect", "Cancel"}), answerer.log[0].buttons);
    EXPECT_TRUE(answerer.log[0].ownerSet);
    EXPECT_EQ("Reconnect Confirm", answerer.log[2].caption);
    EXPECT_EQ("You are currently connected to Work, do you wish to reconnect?", answerer.log[2].text);
    EXPECT_EQ((std::vector<std::string>{"Reconnect", "Cancel"}), answerer.log[2].buttons);
}

// The change-directory job: CWD, then PWD read by the engine's reader.
TEST(ChangeDirectoryJob, PwdNamesWithQuotesStayWholeAndARefusalChangesNothing)
{
    FtpScriptPeer peer({Answer("USER *", "230 In\r\n"), Answer("CWD /refused", "550 No such folder\r\n"),
                        Answer("CWD *", "250 OK\r\n"), Answer("PWD", "257 \"/a \"\"quoted\"\" name\" is current\r\n")});
    std::string where = peer.Address();
    LFileTransferProtocol protocol;
    LProcessInterfaceVoid job;
    ASSERT_EQ(0, ProcessFtpLogOnServer(job, protocol, where.c_str(), "u", "p", false, false));
    LProcessSecureFtpChangeDirectory record;
    record.protocol = &protocol;
    strcpy(record.folder, "/a \"quoted\" name");
    EXPECT_EQ(0, Process(job, record));
    EXPECT_STREQ("/a \"quoted\" name", record.folder);
    strcpy(record.folder, "/refused");
    EXPECT_EQ(2, Process(job, record));
    EXPECT_STREQ("/refused", record.folder);
    record.folder[0] = 0;
    EXPECT_EQ(0, Process(job, record)) << "an empty folder: PWD only";
    EXPECT_STREQ("/a \"quoted\" name", record.folder);
    std::vector<std::string> commands = peer.Commands();
    EXPECT_EQ("PWD", commands.back());
    EXPECT_EQ("CWD /refused", commands[commands.size() - 2]) << "no CWD for the empty folder";
}

TEST(RemoteRowOrder, FoldersFirstInEveryColumnAndDirectionSizesByLengthTimesByValue)
{
    LFtpList::LFtpExpListItem folder, small, big, link;
    folder.type = LFtpList::kFolder;
    small.modified = 100;
    big.modified = 200;
    link.type = LFtpList::kLink;
    for (int column : {0, 1, 2, 3}) {
        for (bool ascending : {true, false}) {
            EXPECT_LT(LFtpListCompareRows(folder, small, "", "1 KB", column, ascending), 0) << column;
            EXPECT_GT(LFtpListCompareRows(link, folder, "x", "", column, ascending), 0) << "a link is not a folder";
        }
    }
    EXPECT_LT(LFtpListCompareRows(small, big, "999 KB", "1,000 KB", 1, true), 0);
    EXPECT_GT(LFtpListCompareRows(small, big, "999 KB", "1,000 KB", 1, false), 0);
    EXPECT_LT(LFtpListCompareRows(small, big, "b", "a", 3, true), 0) << "by time, not by text";
    EXPECT_GT(LFtpListCompareRows(small, big, "b", "a", 3, false), 0);
    EXPECT_LT(LFtpListCompareRows(small, big, "file2", "file10", 0, true), 0) << "logical order";
    char size[32];
    big.size = 1024000;
    LFtpListSizeText(big, size);
    EXPECT_STREQ("1,000 KB", size);
    LFtpListSizeText(folder, size);
    EXPECT_STREQ("", size);
}

}  // namespace
