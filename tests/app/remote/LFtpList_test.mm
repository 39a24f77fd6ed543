// Under Xvfb: the remote pane in a window against real servers, as a user uses it: connect in
// the "FTP Connect" window, the rows of the server's tree, a double click into a folder and Up
// again, a link, sorting by a header click; a refused log-on brings "User Login", typed by
// xdotool; a server that is not there is reported and asks nothing.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <map>
#include <string>

#include "LFTPAccountSettings.h"
#include "gui/LModalAnswerer.h"
#include "app/support/AppStoreTest.h"
#include "support/FtpTestServer.h"
#include "gui/support/GuiTestFocus.h"
#include "support/GuiEventPump.h"
#include "support/RemotePaneTest.h"
#include "support/ScopedEnv.h"

namespace {

using Kind = FtpTestServer::Kind;

// Rows equal the server's tree on every kind: LIST only (vsftpd), MLSD (proftpd, pure-ftpd,
// pyftpdlib); no "." or "..". A link the listing marks as one is a Link row (vsftpd's "l",
// pure-ftpd's and proftpd's "OS.unix=symlink"); pyftpdlib follows the link and calls it a folder.
TEST_F(RemotePaneTest, RowsEqualTheServersTreeOnEveryKind)
{
    struct Case {
        Kind kind;
        int linkType;
    } cases[] = {{Kind::Vsftpd, LFtpList::kLink},
                 {Kind::Proftpd, LFtpList::kLink},
                 {Kind::PureFtpd, LFtpList::kLink},
                 {Kind::Pyftpdlib, LFtpList::kFolder}};
    for (const Case& c : cases) {
        Kind kind = c.kind;
        SCOPED_TRACE(FtpTestServer::KindName(kind));
        ASSERT_NO_FATAL_FAILURE(Start(kind));
        ASSERT_EQ(0, symlink("folder", (server.Root() + "/link-to-folder").c_str()));
        const long long minute = Minute();  // once: the check below may fall in the next minute
        std::vector<ExpectedRow> expected = RowsOfFolder(server.Root(), minute);
        for (ExpectedRow& row : expected)
            if (row.type == LFtpList::kLink) row.type = c.linkType;
        log.Clear();
        ASSERT_TRUE(Connect());
        EXPECT_TRUE(answerer.log.empty()) << answerer.log[0].text;
        EXPECT_TRUE(log.Has("Connecting to server: " + address + "."));
        EXPECT_TRUE(log.Has("Connected OK."));
        EXPECT_TRUE(window.pane.IsConnected());
        EXPECT_STREQ("/", window.pane.szCurrentDirectory);
        EXPECT_EQ(expected, RowsOfPane(window.pane));
        EXPECT_EQ((int)expected.size(), window.LVGetCount(kRemoteList));
        int link = window.Find("link-to-folder");
        ASSERT_GE(link, 0);
        EXPECT_EQ(LFtpListTypeText(c.linkType), Cell(link, 2));
        int folder = window.Find("folder");
        ASSERT_GE(folder, 0);
        EXPECT_EQ("Folder", Cell(folder, 2));
        EXPECT_EQ("", Cell(folder, 1));
        int data = window.Find("data.bin");
        ASSERT_GE(data, 0);
        EXPECT_EQ("98 KB", Cell(data, 1));
        EXPECT_EQ("File", Cell(data, 2));
        char when[64];
        time_t t = (time_t)minute;
        strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", localtime(&t));
        EXPECT_EQ(when, Cell(data, 3));
        window.pane.CmDisconnect();
        EXPECT_TRUE(log.Has("Disconnected from server."));
        EXPECT_EQ(0, window.LVGetCount(kRemoteList));
        server.Stop();
    }
}

TEST_F(RemotePaneTest, DoubleClickOpensAFolderAndALinkUpComesBackToTheFolderItLeft)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Vsftpd));
    ASSERT_EQ(0, symlink("folder", (server.Root() + "/link-to-folder").c_str()));
    ASSERT_TRUE(Connect());
    int folder = window.Find("folder");
    ASSERT_GE(folder, 0);
    ASSERT_TRUE(DoubleClick(folder));
    GuiPumpUntil([&] { return window.Find("inner.txt") >= 0; }, 5000);
    EXPECT_EQ((std::vector<std::string>{"inner.txt"}), Names());
    EXPECT_STREQ("/folder", window.pane.szCurrentDirectory);
    EXPECT_TRUE(log.Has("Change directory successfully: /folder"));
    EXPECT_TRUE(window.pane.IsBackAccessible());

    window.pane.CmUp();
    EXPECT_STREQ("/", window.pane.szCurrentDirectory);
    ASSERT_GE(window.LVGetCurSel(kRemoteList), 0);
    EXPECT_EQ("folder", window.Name(window.LVGetCurSel(kRemoteList))) << "the folder it came from is selected";

    int link = window.Find("link-to-folder");
    ASSERT_GE(link, 0);
    ASSERT_TRUE(DoubleClick(link));
    GuiPumpUntil([&] { return window.Find("inner.txt") >= 0; }, 5000);
    EXPECT_TRUE(log.Has("Attempt to open symbolic link as directory: link-to-folder"));
    EXPECT_STREQ("/folder", window.pane.szCurrentDirectory) << "the folder as PWD reports it";
    EXPECT_EQ((std::vector<std::string>{"inner.txt"}), Names());

    window.pane.CmBack();
    EXPECT_STREQ("/", window.pane.szCurrentDirectory);
    EXPECT_TRUE(window.pane.IsForwardAccessible());
    window.pane.CmForward();
    EXPECT_STREQ("/folder", window.pane.szCurrentDirectory);
    EXPECT_TRUE(TakeScreenshot("remote-pane-link-opened"));
}

TEST_F(RemotePaneTest, SizeHeaderSortsWithFoldersFirstBothWaysAndRefreshKeepsTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Proftpd));
    ASSERT_TRUE(Connect());
    NSPoint header = window.HeaderPoint(1);
    auto typesAndSizes = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < window.LVGetCount(kRemoteList); i++)
            out.push_back(Cell(i, 2) + " " + Cell(i, 1));
        return out;
    };
    // A loaded machine can take longer than any fixed pause over the click: wait for the sort.
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartClick((int)header.x, (int)header.y)));
    ASSERT_TRUE(GuiPumpUntil([&] { return window.pane.GetSortColumn() == 1; }, 10000))
        << "sort column " << window.pane.GetSortColumn();
    GuiPumpEvents(100);
    bool ascending = window.pane.IsAscending();
    std::vector<std::string> first = typesAndSizes();
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartClick((int)header.x, (int)header.y)));
    EXPECT_TRUE(GuiPumpUntil([&] { return window.pane.IsAscending() != ascending; }, 10000));
    GuiPumpEvents(100);
    std::vector<std::string> second = typesAndSizes();
    for (const auto* order : {&first, &second}) {
        ASSERT_EQ(6u, order->size());
        EXPECT_EQ("Folder ", (*order)[0]);
        EXPECT_EQ("Folder ", (*order)[1]);
    }
    std::vector<std::string> up = window.pane.IsAscending() ? second : first;
    EXPECT_EQ((std::vector<std::string>{"Folder ", "Folder ", "File 0 KB", "File 1 KB", "File 1 KB", "File 98 KB"}), up)
        << "empty.txt 0 B, hello.txt and the spaces file 1 KB, data.bin 98 KB";

    int hello = window.Find("hello.txt");
    window.LVSetCurSel(kRemoteList, hello);
    log.Clear();
    window.pane.CmRefresh();
    EXPECT_EQ((std::vector<std::string>{"Refreshing...", "Refreshed."}),
              std::vector<std::string>({log.Lines().front(), log.Lines().back()}));
    EXPECT_FALSE(log.HasPrefix("Changing directory")) << "quiet while refreshing";
    ASSERT_GE(window.LVGetCurSel(kRemoteList), 0);
    EXPECT_EQ("hello.txt", window.Name(window.LVGetCurSel(kRemoteList)));
    EXPECT_TRUE(TakeScreenshot("remote-pane-connected"));
}

TEST_F(RemotePaneTest, FilterKeepsFoldersAndMatchingFilesAndARefusedStartFolderListsTheRoot)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::PureFtpd));
    strcpy(window.pane.szFilter, "txt");
    ASSERT_TRUE(Connect(nullptr, "/no-such-folder"));
    EXPECT_TRUE(log.Has("Unable to change to the directory \"/no-such-folder\". Please check if you have permission on "
                        "the directory."));
    EXPECT_STREQ("/", window.pane.szCurrentDirectory);
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"empty.txt", "folder", "hello.txt", "name with spaces.txt", "upload"}), names);
    EXPECT_TRUE(window.pane.IsConnected());
}

// A wrong stored password: the job's alert, then "User Login" with the server and user read-only;
// the right password typed there logs on and is stored enciphered for the site that remembers it.
TEST_F(RemotePaneTest, RefusedLogOnBringsTheLogOnPromptAndTheTypedPasswordIsStored)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    LFTPAccountSettings site("Work", server.User().c_str());
    strcpy(site.label, "Work");
    strcpy(site.server, address.c_str());
    strcpy(site.userName, server.User().c_str());
    strcpy(site.password, "wrong-password");
    site.rememberPassword = true;
    ASSERT_TRUE(site.Save());
    SetCurrent("Work", address.c_str(), server.User().c_str());
    std::string before = Under("FTPAccounts/Work/" + address + "/0/")["__Password"];

    UiScript script;
    std::string shownServer, shownUser;
    bool serverEditable = true, userEditable = true;
    script.WaitKey([] { return ModalWindowTitled("User Login"); });
    script.Add([&] {
        LWindow* prompt = LMacWindow::GetWindowFromView([ModalWindowTitled("User Login") contentView]);
        if (!prompt) return false;
        char text[260];
        prompt->GetText(104, text);
        shownServer = text;
        prompt->GetText(107, text);
        shownUser = text;
        serverEditable = [(NSTextField*)prompt->ControlGetRealControlHandle(104) isEditable];
        userEditable = [(NSTextField*)prompt->ControlGetRealControlHandle(107) isEditable];
        TakeScreenshot("user-login");
        return true;
    });
    script.Type("  " + server.Password() + " ");
    script.Key("Return");
    script.Start();
    EXPECT_TRUE(Connect("wrong-password"));
    EXPECT_TRUE(script.Done()) << script.failure;
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Unable to log onto server.", answerer.log[0].text);
    EXPECT_EQ("FTP Connect", answerer.log[0].caption);
    EXPECT_EQ(address, shownServer);
    EXPECT_EQ(server.User(), shownUser);
    EXPECT_FALSE(serverEditable);
    EXPECT_FALSE(userEditable);
    EXPECT_EQ(2, log.Count("Connecting to server: " + address + "."));
    EXPECT_TRUE(log.Has("Connected OK."));
    EXPECT_GT(window.LVGetCount(kRemoteList), 0);

    Keys record = Under("FTPAccounts/Work/" + address + "/0/");
    EXPECT_NE(before, record["__Password"]) << "the typed password replaced the wrong one";
    EXPECT_EQ(0u, record.count("Password"));
    for (const auto& kv : All())
        EXPECT_EQ(std::string::npos, kv.second.find(server.Password())) << kv.first;
    LFTPAccountSettings loaded("Work", server.User().c_str());
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(server.Password(), std::string(loaded.password)) << "blanks trimmed";
}

// A server that is not there, and one whose certificate fails the check: the job's alert, no
// log-on prompt, nothing stored.
TEST_F(RemotePaneTest, UnreachableServerAndUntrustedCertificateAreReportedWithoutAPrompt)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    SetCurrent("Work", address.c_str(), server.User().c_str());
    Keys before = All();
    server.Stop();
    EXPECT_FALSE(Connect("whatever"));
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Unable to log onto server.", answerer.log[0].text);
    EXPECT_FALSE(window.pane.IsConnected());
    EXPECT_EQ(before, All());
    EXPECT_FALSE(log.Has("Connected OK."));

    ASSERT_NO_FATAL_FAILURE(Start(Kind::Vsftpd, FtpTestServer::Tls::Explicit, "untrusted"));
    ScopedEnv ca("SSL_CERT_FILE", server.CaFile().c_str());
    answerer.log.clear();
    log.Clear();
    EXPECT_FALSE(Connect(nullptr, "", true, false));
    ASSERT_EQ(1u, answerer.log.size()) << "no log-on prompt after the alert";
    EXPECT_EQ("Unable to log onto server.", answerer.log[0].text);
    EXPECT_TRUE(log.HasPrefix("Connection to server 127.0.0.1 on port")) << "the reason is in the log";
    EXPECT_EQ(before, All());
}

// Explicit and implicit TLS: AUTH TLS only for explicit, PBSZ 0 and PROT P before the listing,
// PASS masked, rows listed.
TEST_F(RemotePaneTest, TlsConnectionsProtectTheListing)
{
    struct Case {
        Kind kind;
        FtpTestServer::Tls tls;
    } cases[] = {{Kind::Vsftpd, FtpTestServer::Tls::Explicit},
                 {Kind::Proftpd, FtpTestServer::Tls::Explicit},
                 {Kind::PureFtpd, FtpTestServer::Tls::Explicit},
                 {Kind::Vsftpd, FtpTestServer::Tls::Implicit},
                 {Kind::Proftpd, FtpTestServer::Tls::Implicit}};
    for (const Case& c : cases) {
        bool implicit = c.tls == FtpTestServer::Tls::Implicit;
        SCOPED_TRACE(std::string(FtpTestServer::KindName(c.kind)) + (implicit ? " implicit" : " explicit"));
        ASSERT_NO_FATAL_FAILURE(Start(c.kind, c.tls));
        ScopedEnv ca("SSL_CERT_FILE", server.CaFile().c_str());
        log.Clear();
        ASSERT_TRUE(Connect(nullptr, "", true, implicit));
        std::vector<std::string> lines = log.Lines();
        auto at = [&](const std::string& text) {
            return std::find(lines.begin(), lines.end(), text) - lines.begin();
        };
        EXPECT_EQ(implicit, at("Command: AUTH TLS") == (long)lines.size());
        EXPECT_LT(at("Command: PBSZ 0"), at("Command: PROT P"));
        EXPECT_LT(at("Command: PROT P"), (long)lines.size());
        EXPECT_TRUE(log.Has("Command: PASS " + std::string(server.Password().size(), '*')));
        EXPECT_GE(window.Find("hello.txt"), 0);
        window.pane.CmDisconnect();
        server.Stop();
    }
}

}  // namespace

namespace {

// The header's right-click menu, as a user uses it: right-press on a header, move to an item,
// release. Its items are usable only with a row selected; a column's item shows and hides it.
TEST_F(RemotePaneTest, HeaderMenuHidesAndShowsColumnsAndDisabledItemsDoNothing)
{
    constexpr int kHeaderMenu = kCmdRemoteHeaderMenu, kType = kCmdRemoteColumnSize + 1;
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    ASSERT_TRUE(Connect());
    window.HandleLVHeaderRightClick(kRemoteList, kHeaderMenu);
    std::vector<int> seen;
    window.onCommand = [&](GuiTestWindow&, int id) {
        seen.push_back(id);
        if (id == kHeaderMenu) {
            window.pane.EvRightClickHeader();
        } else {
            window.pane.EvColumnChange(id);
        }
    };
    NSPoint header = window.HeaderPoint(3);
    // Press on the Date header, move onto the menu's second item (Type), release.
    auto gesture = [&](const char* shot) {
        std::string at = std::to_string((int)header.x) + " " + std::to_string((int)header.y);
        return "xdotool mousemove " + at + " sleep 0.3 mousedown 3 sleep 0.8; import -window root png:" +
               GuiArtifactPath(shot) + "; xdotool mousemove_relative 30 30 sleep 0.4 mouseup 3";
    };
    auto run = [&](const char* shot) {
        const char* argv[] = {"sh", "-c", nullptr, nullptr};
        std::string script = gesture(shot);
        argv[2] = script.c_str();
        EXPECT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv)));
        GuiPumpEvents(400);
    };
    ASSERT_FALSE(window.LVIsColumnHidden(kRemoteList, 2));
    // Nothing selected: the items are greyed and choosing one does nothing.
    window.LVSelectNone(kRemoteList);
    run("remote-header-menu-disabled");
    EXPECT_EQ((std::vector<int>{kHeaderMenu}), seen);
    EXPECT_FALSE(window.LVIsColumnHidden(kRemoteList, 2));
    // A row selected: Type hides its column, and shows it again.
    window.LVSetCurSel(kRemoteList, window.Find("hello.txt"));
    seen.clear();
    run("remote-header-menu");
    EXPECT_EQ((std::vector<int>{kHeaderMenu, kType}), seen);
    EXPECT_TRUE(window.LVIsColumnHidden(kRemoteList, 2));
    seen.clear();
    run("remote-header-menu-type-hidden");
    EXPECT_EQ((std::vector<int>{kHeaderMenu, kType}), seen);
    EXPECT_FALSE(window.LVIsColumnHidden(kRemoteList, 2));
}

}  // namespace
