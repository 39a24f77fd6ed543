// Under Xvfb, against real servers: a local folder and a remote folder synchronised and compared
// on small seeded trees, the overwrite questions answered through LModalAnswerer.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "LFtpTransferSession.h"
#include "LCompareFolders.h"
#include "LSynchronizeFolders.h"
#include "gui/LModalAnswerer.h"
#include "gui/support/GuiTestWindow.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpLogOn.h"
#include "net/support/FtpScriptPeer.h"
#include "net/support/FtpTestLog.h"
#include "net/support/TestJob.h"
#include "support/FtpTestServer.h"
#include "support/SyncTrees.h"

namespace {

using Kind = FtpTestServer::Kind;

class SyncTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }

    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        char tmpl[] = "/tmp/synctest-XXXXXX";
        local = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        if (protocol.IsOpen()) {
            // Still in step: NOOP and PWD answered in order.
            TestJob job;
            uint16_t code = 0;
            EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(job, protocol, "NOOP\r\n", &code));
            EXPECT_EQ(200, code);
            char pwd[260];
            EXPECT_EQ(0, ProcessFtpGetCurrentDirectory(job, protocol, pwd));
            protocol.CloseConnection();
        }
        server.Stop();
        RemoveAll(local);
        setenv("TZ", "UTC", 1);
        tzset();
        [pool drain];
    }

    // The server starts in serverZone; the test then runs in zone.
    void Start(Kind kind, const char* serverZone = "UTC", const char* zone = "UTC")
    {
        setenv("TZ", serverZone, 1);
        tzset();
        FtpTestServer::Options options;
        options.kind = kind;
        std::string error;
        ASSERT_TRUE(server.Start(options, &error)) << error;
        setenv("TZ", zone, 1);
        tzset();
        address = server.Host() + ":" + std::to_string(server.Port());
        remote = server.Root() + "/" + server.UploadFolder();
        remoteFolder = "/" + server.UploadFolder();
        ASSERT_TRUE(session.Set(address.c_str(), server.User().c_str(), server.Password().c_str(), "", false, false));
        LogOn();
    }
    void LogOn()
    {
        TestJob job;
        ASSERT_EQ(0, ProcessFtpLogOnServer(job, protocol, address.c_str(), server.User().c_str(),
                                           server.Password().c_str(), false, false));
    }

    int Synchronize(LProcessInterface& job)
    {
        LSyncRequest request;
        request.connection = &protocol;
        request.session = &session;
        request.localFolder = local.c_str();
        request.remoteFolder = remoteFolder.c_str();
        return LSynchronizeFolders(job, request);
    }

    NSAutoreleasePool* pool = nil;
    FtpLogCapture log;
    FtpTestServer server;
    LFileTransferProtocol protocol;
    LFtpTransferSession session;
    std::string address, local, remote, remoteFolder;
};

bool HasCommand(FtpLogCapture& log, const char* verb)
{
    for (const FtpLogLine& line : log.Lines())
        if (line.text.compare(0, strlen(verb), verb) == 0) return true;
    return false;
}

TEST_F(SyncTest, SeededTreesEndWithTheNewerCopiesAndASecondRunTransfersNothing)
{
    struct Case {
        Kind kind;
        const char* serverZone;
        const char* zone;
    } cases[] = {{Kind::Proftpd, "UTC", "UTC"},
                 {Kind::Vsftpd, "UTC", "UTC"},
                 {Kind::Proftpd, "America/New_York", "Asia/Kolkata"},
                 {Kind::Vsftpd, "America/New_York", "Asia/Kolkata"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FtpTestServer::KindName(c.kind)) + " " + c.serverZone + " / " + c.zone);
        ASSERT_NO_FATAL_FAILURE(Start(c.kind, c.serverZone, c.zone));
        Seed(local, remote);
        LModalAnswerer answerer;  // every overwrite question: "Overwrite"
        log.Clear();
        TestJob job;
        EXPECT_EQ(0, Synchronize(job));
        EXPECT_TRUE(log.Has("Synchronize completed."));
        EXPECT_TRUE(log.Has("Downloaded file OK."));
        std::set<std::string> asked;
        for (const LModalAnswerer::Question& q : answerer.log) {
            EXPECT_EQ("Overwrite", q.caption);
            asked.insert(q.text);
        }
        EXPECT_EQ((std::set<std::string>{
                      "A copy of the file \"" + local + "/right.txt\" already exists in the local folder. Do you want to overwrite it?",
                      "A copy of the file \"" + local + "/both/newright.txt\" already exists in the local folder. Do you want to overwrite it?",
                      "A copy of the file \"left.txt\" already exists in the remote folder. Do you want to overwrite it?",
                      "A copy of the file \"newleft.txt\" already exists in the remote folder. Do you want to overwrite it?"}),
                  asked);
        ExpectSynchronised(local, remote);

        // Again: nothing to ask, nothing sent either way.
        answerer.log.clear();
        log.Clear();
        TestJob again;
        EXPECT_EQ(0, Synchronize(again));
        EXPECT_TRUE(answerer.log.empty()) << answerer.log[0].text;
        EXPECT_FALSE(HasCommand(log, "RETR")) << "downloaded again";
        EXPECT_FALSE(HasCommand(log, "STOR")) << "uploaded again";
        EXPECT_TRUE(log.Has("Synchronize completed."));
        ExpectSynchronised(local, remote);
        TearDown();
        SetUp();
    }
}

TEST_F(SyncTest, SkippedQuestionsTransferNothingAndDeleteNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Proftpd));
    Seed(local, remote);
    Tree before = TreeOf(local);
    LModalAnswerer answerer;
    answerer.answers = {2, 2, 2, 2};  // "Skip" every time
    TestJob job;
    EXPECT_EQ(0, Synchronize(job));
    EXPECT_EQ(4u, answerer.log.size());
    Tree after = TreeOf(local);
    // The one-sided items went across; the asked ones stayed as they were on both sides.
    for (const char* name : {"left.txt", "right.txt", "equal.txt", "both/newleft.txt", "both/newright.txt"})
        EXPECT_EQ(before[name], after[name]) << name;
    EXPECT_EQ((Item{"left old!", T}), TreeOf(remote)["left.txt"]);
    EXPECT_EQ((Item{"both: right is new", T + 300}), TreeOf(remote)["both/newright.txt"]);
    EXPECT_EQ("only right", after["ronly.txt"].content);
    EXPECT_EQ("only left", TreeOf(remote)["lonly.txt"].content);
}

// A download cut midway on every attempt: the older local copy stays whole, no temporary file.
TEST_F(SyncTest, CutDownloadLeavesTheOlderLocalCopyWhole)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Vsftpd));
    // Far larger than the sockets' buffers: at 30% the server is still sending, so its final reply
    // cannot have come before the cut (with 4 MiB a loaded machine read the 226 first and the
    // download rightly completed).
    std::string big(32 << 20, 'r');
    for (size_t i = 0; i < big.size(); i += 4096)
        big[i] = (char)('a' + i / 4096 % 26);
    Put(remote + "/big.bin", big, T + 100, true);
    Put(local + "/big.bin", "the user's own older copy", T);
    LModalAnswerer answerer;
    class CuttingJob : public TestJob {
    public:
        LFileTransferProtocol* protocol = nullptr;
        bool cut = false;
        int cuts = 0;
        void SetProgress(double fraction) override
        {
            if (fraction < 0.1) cut = false;
            if (fraction > 0.3 && !cut) {
                cut = true;
                cuts++;
                if (protocol->IsOpen()) shutdown(protocol->control.sock, SHUT_RDWR);
            }
        }
    } job;
    job.protocol = &protocol;
    Synchronize(job);
    EXPECT_EQ(3, job.cuts);
    Tree after = TreeOf(local);
    ASSERT_EQ(1u, after.size()) << "no temporary file";
    EXPECT_EQ("the user's own older copy", after["big.bin"].content.substr(0, 40));
    EXPECT_EQ(T, after["big.bin"].time);
    EXPECT_TRUE(log.Has("downloading of remote file") || log.Has("Failed")) << "the failure is logged";
    EXPECT_EQ(big.size(), Read(remote + "/big.bin").size());
    if (!protocol.IsOpen()) LogOn();
}

// Cancelled during the download stage: no partial file, the older local copy whole.
TEST_F(SyncTest, CancelledSynchroniseLeavesNoPartialFile)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Pyftpdlib));
    std::string big(8 << 20, 'x');
    Put(remote + "/big.bin", big, T + 100, true);
    Put(remote + "/new.bin", big, T + 100, true);
    Put(local + "/big.bin", "older", T);
    LModalAnswerer answerer;
    answerer.answers = {1, 2};  // overwrite big.bin; at the end "Leave Files"
    class StoppingJob : public TestJob {
    public:
        bool downloading = false;
        void SetStatus(const char* text, int line) override
        {
            if (line == 0 && text) downloading = strncmp(text, "Downloading file ", 17) == 0;
        }
        void SetProgress(double fraction) override
        {
            if (downloading && fraction > 0.05) Stop();
        }
    } job;
    EXPECT_EQ(1, Synchronize(job));
    EXPECT_FALSE(gbSynchronizing);
    EXPECT_FALSE(log.Has("Synchronize completed."));
    // The file cut midway left nothing; the older copy was never replaced.
    EXPECT_EQ((Tree{{"big.bin", {"older", T}}}), TreeOf(local));
    if (!protocol.IsOpen()) LogOn();
}

// A link to its own folder on either side: the run ends, no loop/loop anywhere.
TEST_F(SyncTest, LinkLoopsOnEitherSideEnd)
{
    for (Kind kind : {Kind::Proftpd, Kind::Vsftpd}) {
        SCOPED_TRACE(FtpTestServer::KindName(kind));
        ASSERT_NO_FATAL_FAILURE(Start(kind));
        Folder(remote + "/sub", true);
        Put(remote + "/sub/r.txt", "r", T, true);
        ASSERT_EQ(0, symlink(".", (remote + "/sub/loop").c_str()));
        Folder(local + "/sub");
        Put(local + "/sub/l.txt", "l", T);
        ASSERT_EQ(0, symlink(".", (local + "/sub/lloop").c_str()));
        ASSERT_EQ(0, symlink(".", (local + "/top").c_str()));
        LModalAnswerer answerer;
        TestJob job;
        EXPECT_EQ(0, Synchronize(job));
        EXPECT_TRUE(log.Has("Synchronize completed."));
        Tree left = TreeOf(local), right = TreeOf(remote);
        EXPECT_EQ("r", left["sub/r.txt"].content);
        EXPECT_EQ("l", right["sub/l.txt"].content);
        for (const Tree* tree : {&left, &right})
            for (auto& entry : *tree)
                EXPECT_EQ(std::string::npos, entry.first.find("loop/")) << entry.first;
        EXPECT_EQ(0u, right.count("top")) << "a link to the local folder itself is not uploaded as a copy of it";
        struct stat st;
        EXPECT_NE(0, lstat((local + "/sub/loop").c_str(), &st));

        // Compare ends too.
        LCompareResult result;
        ASSERT_EQ(0, ProcessFtpSendAndWaitForReply(job, protocol, ("CWD " + remoteFolder + "\r\n").c_str()));
        EXPECT_EQ(0, LCompareFolders(job, protocol, local.c_str(), result));
        TearDown();
        SetUp();
    }
}

// The remote entries newer or missing locally, the local names newer or missing remotely.
TEST_F(SyncTest, CompareMarksExactlyTheNewerSides)
{
    for (const char* zone : {"UTC", "Asia/Kolkata"}) {
        SCOPED_TRACE(zone);
        ASSERT_NO_FATAL_FAILURE(Start(Kind::Proftpd, "America/New_York", zone));
        Seed(local, remote);
        Folder(local + "/same");
        Folder(remote + "/same", true);
        Put(local + "/same/x.txt", "x", T + 1);
        Put(remote + "/same/x.txt", "x", T + 1, true);
        TestJob job;
        ASSERT_EQ(0, ProcessFtpSendAndWaitForReply(job, protocol, ("CWD " + remoteFolder + "\r\n").c_str()));
        LCompareResult result;
        ASSERT_EQ(0, LCompareFolders(job, protocol, local.c_str(), result));
        std::set<std::string> remoteNewer(result.remoteNewer.begin(), result.remoteNewer.end());
        EXPECT_EQ((std::set<std::string>{".keep", "right.txt", "ronly.txt", "rfolder", "both"}), remoteNewer);
        std::set<std::string> localNewer;
        for (size_t i = 0; i < result.localDifferences.GetCount(); i++)
            localNewer.insert(result.localDifferences[i]);
        EXPECT_EQ((std::set<std::string>{"left.txt", "lonly.txt", "lfolder", "both"}), localNewer);
        char pwd[260];
        ASSERT_EQ(0, ProcessFtpGetCurrentDirectory(job, protocol, pwd));
        EXPECT_EQ(remoteFolder, pwd) << "the compare ends where it began";

        // After a synchronisation both sides are equal: nothing to mark.
        LModalAnswerer answerer;
        EXPECT_EQ(0, Synchronize(job));
        ASSERT_EQ(0, ProcessFtpSendAndWaitForReply(job, protocol, ("CWD " + remoteFolder + "\r\n").c_str()));
        LCompareResult equal;
        ASSERT_EQ(0, LCompareFolders(job, protocol, local.c_str(), equal));
        EXPECT_TRUE(equal.remoteNewer.empty()) << equal.remoteNewer[0];
        std::vector<std::string> locals;
        for (size_t i = 0; i < equal.localDifferences.GetCount(); i++)
            locals.push_back(equal.localDifferences[i]);
        EXPECT_TRUE(locals.empty()) << locals[0];
        TearDown();
        SetUp();
    }
}

// A listing with names that are paths: nothing is written outside the local folder.
TEST_F(SyncTest, HostileRemoteNamesWriteNothingOutsideTheLocalFolder)
{
    const std::string entry = "-rw-r--r-- 1 u g 5 Mar  5  2019 ";
    struct Case {
        std::string names;  // the listing's lines
        int result;         // 0 done; -1 refused
    } cases[] = {
        {entry + "../x\r\n" + entry + "a/b\r\n" + entry + "ok.txt\r\n", 0},
        {entry + "a\\b\r\n" + entry + "ok.txt\r\n", -1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.names);
        FtpConversation table = {
            Answer("USER*", "331 Password\r\n"),
            Answer("PASS*", "230 Logged on\r\n"),
            Answer("FEAT*", "211-Features:\r\n211 End\r\n"),
            Answer("SYST*", "215 UNIX Type: L8\r\n"),
            Answer("PWD*", "257 \"/\"\r\n"),
            Answer("CWD*", "250 OK\r\n"),
            Answer("TYPE*", "200 OK\r\n"),
            Answer("NOOP*", "200 OK\r\n"),
            Answer("SIZE*", "213 5\r\n"),
            {"PASV*", {{Passive()}}},
            {"LIST*", {{Reply("150 Here it comes\r\n"), AcceptData(), SendData(c.names), CloseData(), Reply("226 Done\r\n")}}},
            {"RETR*", {{Reply("150 Sending\r\n"), AcceptData(), SendData("hello"), CloseData(), Reply("226 Sent\r\n")}}},
        };
        FtpScriptPeer peer(table);
        TestJob logOn;
        ASSERT_EQ(0, ProcessFtpLogOnServer(logOn, protocol, peer.Address().c_str(), "user", "secret", false, false));
        ASSERT_TRUE(session.Set(peer.Address().c_str(), "user", "secret", "", false, false));
        std::string target = local + "/target";
        mkdir(target.c_str(), 0700);
        LSyncRequest request;
        request.connection = &protocol;
        request.session = &session;
        request.localFolder = target.c_str();
        request.remoteFolder = "/";
        LModalAnswerer answerer;
        TestJob job;
        int result = LSynchronizeFolders(job, request);
        std::map<std::string, std::string> everything;
        for (auto& item : TreeOf(local))
            everything[item.first] = item.second.content;
        if (c.result == 0) {
            EXPECT_EQ(0, result);
            EXPECT_EQ((std::map<std::string, std::string>{{"target", "/"}, {"target/ok.txt", "hello"}}), everything);
        } else {
            // A name the queue builder refuses ends the run with nothing transferred.
            EXPECT_EQ(2, result);
            EXPECT_EQ((std::map<std::string, std::string>{{"target", "/"}}), everything);
            for (const std::string& command : peer.Commands())
                EXPECT_EQ(std::string::npos, command.find("RETR")) << command;
        }
        protocol.CloseConnection();
        RemoveAll(target);
    }
}

// A server that gives no time for a file: it counts as modified now, so the older local copy is
// replaced (asked first); no local time is set from the unknown one.
TEST_F(SyncTest, UnknownRemoteTimeCountsAsNow)
{
    auto list = [](const std::string& lines) {
        return FtpScriptActions{Reply("150 Here it comes\r\n"), AcceptData(), SendData(lines), CloseData(),
                                Reply("226 Done\r\n")};
    };
    const std::string listing = "-rw-r--r-- 1 u g 5 Mar  5  2019 old.txt\r\n";
    FtpConversation table = {
        Answer("USER*", "331 Password\r\n"),
        Answer("PASS*", "230 Logged on\r\n"),
        Answer("FEAT*", "211-Features:\r\n MDTM\r\n SIZE\r\n211 End\r\n"),
        Answer("SYST*", "215 UNIX Type: L8\r\n"),
        Answer("PWD*", "257 \"/\"\r\n"),
        Answer("CWD*", "250 OK\r\n"),
        Answer("TYPE*", "200 OK\r\n"),
        Answer("NOOP*", "200 OK\r\n"),
        Answer("SIZE*", "213 5\r\n"),
        Answer("MDTM*", "550 No time here\r\n"),
        {"PASV*", {{Passive()}}},
        {"LIST", {list(listing)}},
        {"LIST -a", {list(listing)}},
        {"LIST .", {list(listing)}},
        {"LIST ", {list(listing)}},
        Answer("LIST *", "550 Not listed\r\n"),
        {"RETR*", {{Reply("150 Sending\r\n"), AcceptData(), SendData("hello"), CloseData(), Reply("226 Sent\r\n")}}},
    };
    FtpScriptPeer peer(table);
    TestJob logOn;
    ASSERT_EQ(0, ProcessFtpLogOnServer(logOn, protocol, peer.Address().c_str(), "user", "secret", false, false));
    ASSERT_TRUE(session.Set(peer.Address().c_str(), "user", "secret", "", false, false));
    // Newer than the listing's date, older than now.
    ::Put(local + "/old.txt", "older", (long long)time(nullptr) - 3600);
    LSyncRequest request;
    request.connection = &protocol;
    request.session = &session;
    request.localFolder = local.c_str();
    request.remoteFolder = "/";
    LModalAnswerer answerer;  // "Overwrite"
    TestJob job;
    long long before = (long long)time(nullptr);
    EXPECT_EQ(0, LSynchronizeFolders(job, request));
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Overwrite", answerer.log[0].caption);
    Tree after = TreeOf(local);
    EXPECT_EQ("hello", after["old.txt"].content);
    EXPECT_GE(after["old.txt"].time, before) << "no time was set from an unknown one";
    EXPECT_FALSE(gbSynchronizing);
    protocol.CloseConnection();
}

// The flags of one sub-tree: set only, never cleared.
TEST_F(SyncTest, TestDifferencesOnlySetsFlags)
{
    ASSERT_NO_FATAL_FAILURE(Start(Kind::Vsftpd));
    Folder(local + "/d");
    Folder(remote + "/d", true);
    Put(local + "/d/a.txt", "a", T + 10);
    Put(remote + "/d/a.txt", "a", T, true);  // local newer
    TestJob job;
    ASSERT_EQ(0, ProcessFtpSendAndWaitForReply(job, protocol, ("CWD " + remoteFolder + "/d\r\n").c_str()));
    struct Case {
        bool local, remote;
    } starts[] = {{false, false}, {true, true}, {false, true}};
    for (const Case& c : starts) {
        bool localDiffers = c.local, remoteDiffers = c.remote;
        EXPECT_EQ(0, LCompareTestDifferences(job, protocol, (local + "/d").c_str(), true, localDiffers, remoteDiffers));
        EXPECT_TRUE(localDiffers);
        EXPECT_EQ(c.remote, remoteDiffers);
    }
    Put(remote + "/d/b.txt", "b", T, true);  // missing locally
    bool localDiffers = false, remoteDiffers = false;
    EXPECT_EQ(0, LCompareTestDifferences(job, protocol, (local + "/d").c_str(), true, localDiffers, remoteDiffers));
    EXPECT_TRUE(localDiffers);
    EXPECT_TRUE(remoteDiffers);
}

}  // namespace
