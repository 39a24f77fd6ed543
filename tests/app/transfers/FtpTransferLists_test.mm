// Under Xvfb, against real servers: whole trees downloaded and uploaded through the transfer
// jobs, their questions answered through LModalAnswerer, connections dropped on purpose.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>

#include "ChildInterface.h"
#include "FtpDownloadFileList.h"
#include "FtpUploadFileList.h"
#include "foundation/LSettings.h"
#include "gui/LModalAnswerer.h"
#include "gui/support/GuiTestWindow.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpLogOn.h"
#include "net/support/FtpScriptPeer.h"
#include "net/support/FtpTestLog.h"
#include "support/FtpTestServer.h"
#include "support/TestFileTree.h"
#include "net/support/TestJob.h"

namespace {

time_t MTime(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// A job whose status and progress reach hooks, so a test can act at a given moment.
class HookJob : public TestJob {
public:
    std::function<void(const char*, int)> onStatus;
    std::function<void(double)> onProgress;
    std::function<void()> onIsToStop;
    bool IsToStop() override
    {
        if (onIsToStop) onIsToStop();
        return TestJob::IsToStop();
    }
    void SetStatus(const char* text, int line) override
    {
        if (onStatus) onStatus(text ? text : "", line);
    }
    void SetProgress(double fraction) override
    {
        if (onProgress) onProgress(fraction);
    }
};

// Cuts the control connection as a dying network would: the next read or write fails.
void Drop(LFileTransferProtocol& protocol)
{
    if (protocol.IsOpen()) shutdown(protocol.control.sock, SHUT_RDWR);
}

class TransferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }

    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        local = TestMakeTempFolder("xfertest");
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
        TestRemoveTree(local);
        [pool drain];
    }

    void Start(FtpTestServer::Kind kind)
    {
        FtpTestServer::Options options;
        options.kind = kind;
        std::string error;
        ASSERT_TRUE(server.Start(options, &error)) << error;
        address = server.Host() + ":" + std::to_string(server.Port());
        TestJob job;
        ASSERT_EQ(0, ProcessFtpLogOnServer(job, protocol, address.c_str(), server.User().c_str(),
                                           server.Password().c_str(), false, false));
    }

    void Fill(FtpDownloadFileList& record, std::initializer_list<const char*> names)
    {
        record.connection = &protocol;
        record.localFolder = local.c_str();
        ASSERT_TRUE(record.session.Set(address.c_str(), server.User().c_str(), server.Password().c_str(), "",
                                       false, false));
        strcpy(record.transfer.remoteBase, "/");
        for (const char* n : names)
            record.names.Add(n);
    }

    void Fill(FtpUploadFileList& record, LVector<LStringLongTemplate<char>>& paths,
              std::initializer_list<std::string> items)
    {
        record.connection = &protocol;
        ASSERT_TRUE(record.session.Set(address.c_str(), server.User().c_str(), server.Password().c_str(), "",
                                       false, false));
        snprintf(record.transfer.remoteBase, 260, "/%s", server.UploadFolder().c_str());
        ASSERT_TRUE(paths.SetSize(items.size()));
        size_t i = 0;
        for (const std::string& item : items)
            paths[i++] = item.c_str();
        record.paths = &paths;
    }

    NSAutoreleasePool* pool = nil;
    FtpLogCapture log;
    FtpTestServer server;
    LFileTransferProtocol protocol;
    std::string address;
    std::string local;
};

const FtpTestServer::Kind kKinds[] = {FtpTestServer::Kind::Vsftpd, FtpTestServer::Kind::Proftpd,
                                      FtpTestServer::Kind::PureFtpd, FtpTestServer::Kind::Pyftpdlib};

// The server's tree without the upload folder.
TestTree ServerTree(const FtpTestServer& server)
{
    TestTree t = TestContentTree(server.Root());
    for (auto it = t.begin(); it != t.end();)
        it = it->first.compare(0, 6, "upload") == 0 ? t.erase(it) : std::next(it);
    return t;
}

TEST_F(TransferTest, TreeDownloadedWholeWithTheServersTimesOnEveryServer)
{
    for (const char* zone : {"UTC", "Asia/Kolkata"}) {
        for (FtpTestServer::Kind kind : kKinds) {
            SCOPED_TRACE(std::string(FtpTestServer::KindName(kind)) + " TZ=" + zone);
            setenv("TZ", zone, 1);
            tzset();
            ASSERT_NO_FATAL_FAILURE(Start(kind));
            struct timespec old[2] = {{0, UTIME_OMIT}, {1262304000, 0}};  // 2010-01-01 00:00 UTC
            utimensat(AT_FDCWD, (server.Root() + "/folder/inner.txt").c_str(), old, 0);
            old[1].tv_sec = 1300000007;
            utimensat(AT_FDCWD, (server.Root() + "/data.bin").c_str(), old, 0);

            FtpDownloadFileList record;
            Fill(record, {"hello.txt", "folder", "data.bin", "empty.txt", "name with spaces.txt"});
            HookJob job;
            int result = ProcessFtpDownloadList(job, record);
            FtpDownloadListFinish(record, result);
            EXPECT_EQ(0, result);
            EXPECT_EQ(ServerTree(server), TestContentTree(local));
            // The last selected comes first.
            ASSERT_NE(nullptr, record.items.head);
            EXPECT_STREQ("/name with spaces.txt", record.items.head->remotePath);
            EXPECT_EQ(1262304000, MTime(local + "/folder/inner.txt"));
            EXPECT_EQ(1300000007, MTime(local + "/data.bin"));
            EXPECT_TRUE(log.Has("Downloaded file OK."));
            ASSERT_EQ(1u, record.createdFolders.Count());
            EXPECT_EQ(local + "/folder", record.createdFolders.head->text.c_str());

            TearDown();
            server.Stop();
            SetUp();
        }
    }
    setenv("TZ", "UTC", 1);
    tzset();
}

// Once the walk listed a folder, each of its files costs its data connection and RETR, and an
// MDTM only where the listing gave no exact time (LIST on vsftpd; MLSD elsewhere): no SIZE, no
// TYPE again, no CWD, no read-permission query.
TEST_F(TransferTest, EachListedFileCostsOnlyItsTransferAndItsTime)
{
    for (FtpTestServer::Kind kind : {FtpTestServer::Kind::Vsftpd, FtpTestServer::Kind::Proftpd}) {
        SCOPED_TRACE(FtpTestServer::KindName(kind));
        ASSERT_NO_FATAL_FAILURE(Start(kind));
        std::string many = server.Root() + "/many";
        mkdir(many.c_str(), 0755);
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            TestWriteFile(many + "/" + name, name);
            chmod((many + "/" + name).c_str(), 0644);
            struct timespec times[2] = {{0, UTIME_OMIT}, {1300000007, 0}};
            utimensat(AT_FDCWD, (many + "/" + name).c_str(), times, 0);
        }
        FtpDownloadFileList record;
        Fill(record, {"many"});
        HookJob job;
        log.Clear();
        int result = ProcessFtpDownloadList(job, record);
        FtpDownloadListFinish(record, result);
        EXPECT_EQ(0, result);
        EXPECT_EQ((TestTree{{"many", "/"}, {"many/a.txt", "a.txt"}, {"many/b.txt", "b.txt"}, {"many/c.txt", "c.txt"}}),
                  TestContentTree(local));
        EXPECT_EQ(1300000007, MTime(local + "/many/b.txt"));
        // The commands after the walk's last listing.
        std::map<std::string, int> verbs;
        for (const std::string& line : log.At(LLOG_LEVEL_FTPCOMMAND)) {
            std::string verb = line.substr(9, line.find(' ', 9) - 9);
            if (verb == "LIST" || verb == "MLSD")
                verbs.clear();
            else
                verbs[verb]++;
        }
        verbs.erase("CWD");  // the walk's way back and the list's folder at the end
        verbs.erase("PWD");
        std::map<std::string, int> expected = {{"TYPE", 1}, {"PASV", 3}, {"RETR", 3}};
        if (kind == FtpTestServer::Kind::Vsftpd) expected["MDTM"] = 3;
        EXPECT_EQ(expected, verbs);
        TearDown();
        server.Stop();
        SetUp();
    }
}

TEST_F(TransferTest, OverwriteQuestionAnsweredYesNoAndForAll)
{
    struct Case {
        std::vector<int> answers;
        int check;          // the check box set before the answer (-1 left)
        size_t questions;   // how many were asked (folder/inner.txt first: "folder" was selected first)
        const char* hello;  // hello.txt afterwards
        const char* inner;  // folder/inner.txt afterwards
    } cases[] = {
        {{1, 1}, -1, 2, "Hello, world!\r\n", "inner\n"},
        {{2, 2}, -1, 2, "mine", "mine too"},
        {{1, 2}, -1, 2, "mine", "inner\n"},
        {{2}, 1, 1, "mine", "mine too"},
        {{1}, 1, 1, "Hello, world!\r\n", "inner\n"},
    };
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Pyftpdlib));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.answers));
        TestRemoveTree(local);
        mkdir(local.c_str(), 0700);
        mkdir((local + "/folder").c_str(), 0700);
        TestWriteFile(local + "/hello.txt", "mine");
        TestWriteFile(local + "/folder/inner.txt", "mine too");
        LModalAnswerer answerer;
        answerer.answers = c.answers;
        answerer.checkAnswer = c.check;
        FtpDownloadFileList record;
        Fill(record, {"folder", "hello.txt"});
        HookJob job;
        int result = ProcessFtpDownloadList(job, record);
        FtpDownloadListFinish(record, result);
        EXPECT_EQ(0, result);
        ASSERT_EQ(c.questions, answerer.log.size());
        EXPECT_EQ("Overwrite", answerer.log[0].caption);
        EXPECT_EQ("A copy of the file \"" + local + "/folder/inner.txt\" already exists in the local folder. Do you want to overwrite it?",
                  answerer.log[0].text);
        EXPECT_EQ((std::vector<std::string>{"Overwrite", "Skip"}), answerer.log[0].buttons);
        EXPECT_EQ("Do this for all", answerer.log[0].checkBox);
        EXPECT_EQ(c.hello, TestReadFile(local + "/hello.txt"));
        EXPECT_EQ(c.inner, TestReadFile(local + "/folder/inner.txt"));
        EXPECT_EQ(0u, record.createdFolders.Count());  // the folder existed
    }
}

TEST_F(TransferTest, SuspiciousNamesWriteNothingOutsideTheTarget)
{
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Vsftpd));
    std::string target = local + "/target";
    mkdir(target.c_str(), 0700);
    FtpDownloadFileList record;
    Fill(record, {"hello.txt", "../x", "a/b"});
    record.localFolder = target.c_str();
    HookJob job;
    int result = ProcessFtpDownloadList(job, record);
    FtpDownloadListFinish(record, result);
    EXPECT_EQ(0, result);
    EXPECT_TRUE(log.Has("Skipping download of item with suspicious name: ../x"));
    // The building ended at the first such name; what was queued before it arrived.
    EXPECT_FALSE(log.Has("a/b"));
    EXPECT_EQ((TestTree{{"target", "/"}, {"target/hello.txt", "Hello, world!\r\n"}}), TestContentTree(local));
}

TEST_F(TransferTest, DroppedConnectionIsReconnectedAndTheFileArrives)
{
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Proftpd));
    FtpDownloadFileList record;
    Fill(record, {"hello.txt", "data.bin"});
    HookJob job;
    int drops = 0;
    job.onStatus = [&](const char* text, int line) {
        if (line == 0 && strncmp(text, "Downloading file ", 17) == 0 && drops < 1) {
            drops++;
            Drop(protocol);
        }
    };
    int result = ProcessFtpDownloadList(job, record);
    FtpDownloadListFinish(record, result);
    EXPECT_EQ(0, result);
    EXPECT_EQ(1, drops);
    EXPECT_EQ(TestReadFile(server.Root() + "/data.bin"), TestReadFile(local + "/data.bin"));
    EXPECT_EQ("Hello, world!\r\n", TestReadFile(local + "/hello.txt"));
}

TEST_F(TransferTest, FailedDownloadLeavesTheOriginalByteIdentical)
{
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Vsftpd));
    // Far larger than the sockets' buffers: at 30% the server is still sending, so its final reply
    // cannot have come before the cut (with 4 MiB a loaded machine read the 226 first and the
    // download rightly completed).
    std::string big(32 << 20, 'r');
    for (size_t i = 0; i < big.size(); i += 4096)
        big[i] = (char)('a' + i / 4096 % 26);
    TestWriteFile(server.Root() + "/big.bin", big);
    TestWriteFile(local + "/big.bin", "the user's own copy");
    LModalAnswerer answerer;
    answerer.answers = {1};  // overwrite
    FtpDownloadFileList record;
    Fill(record, {"big.bin"});
    HookJob job;
    int cuts = 0;
    bool cut = false;
    // Every attempt loses its control connection halfway through the file.
    job.onProgress = [&](double fraction) {
        if (fraction < 0.1) cut = false;
        if (fraction > 0.3 && !cut) {
            cut = true;
            cuts++;
            Drop(protocol);
        }
    };
    int result = ProcessFtpDownloadList(job, record);
    FtpDownloadListFinish(record, result);
    EXPECT_EQ(3, cuts);
    ASSERT_NE(nullptr, record.items.head);
    EXPECT_EQ(kLXfrFailed, record.items.head->state);
    EXPECT_TRUE(log.Has("downloading of remote file /big.bin."));
    EXPECT_EQ((TestTree{{"big.bin", "the user's own copy"}}), TestContentTree(local));  // no temporary file either
    TestJob again;
    ASSERT_EQ(0, ProcessFtpLogOnServer(again, protocol, address.c_str(), server.User().c_str(),
                                       server.Password().c_str(), false, false));
}

TEST_F(TransferTest, CancelThenDeleteRemovesOnlyWhatThisDownloadMade)
{
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Pyftpdlib));
    mkdir((server.Root() + "/more").c_str(), 0755);
    TestWriteFile(server.Root() + "/more/one.txt", "one");
    TestWriteFile(server.Root() + "/more/two.txt", "two");
    TestWriteFile(local + "/hello.txt", "kept: never reached");
    mkdir((local + "/folder").c_str(), 0700);  // existed before: stays
    LModalAnswerer answerer;
    answerer.answers = {2, 1};  // Skip hello.txt; then "Delete"
    FtpDownloadFileList record;
    Fill(record, {"hello.txt", "folder", "more"});
    HookJob job;
    int files = 0;
    job.onStatus = [&](const char* text, int line) {
        if (line == 0 && strncmp(text, "Downloading file ", 17) == 0 && ++files == 3) job.Stop();
    };
    int result = ProcessFtpDownloadList(job, record);
    EXPECT_EQ(1, result);
    ASSERT_EQ(2u, answerer.log.size());
    EXPECT_EQ("Download Canceled", answerer.log[1].caption);
    EXPECT_EQ("Delete downloaded local files and folders?", answerer.log[1].text);
    EXPECT_EQ((std::vector<std::string>{"Delete", "Leave Files"}), answerer.log[1].buttons);
    EXPECT_EQ((TestTree{{"folder", "/"}, {"hello.txt", "kept: never reached"}}), TestContentTree(local));
    FtpDownloadListFinish(record, result);
    EXPECT_TRUE(log.Has("User aborted download"));
}

TEST_F(TransferTest, LinkLoopsEndAndEachFileArrivesOnce)
{
    for (FtpTestServer::Kind kind : {FtpTestServer::Kind::Vsftpd, FtpTestServer::Kind::Proftpd,
                                     FtpTestServer::Kind::Pyftpdlib}) {
        SCOPED_TRACE(FtpTestServer::KindName(kind));
        ASSERT_NO_FATAL_FAILURE(Start(kind));
        ASSERT_EQ(0, symlink(".", (server.Root() + "/folder/loop").c_str()));
        ASSERT_EQ(0, symlink("..", (server.Root() + "/folder/up").c_str()));
        FtpDownloadFileList record;
        Fill(record, {"folder"});
        HookJob job;
        int result = ProcessFtpDownloadList(job, record);
        FtpDownloadListFinish(record, result);
        EXPECT_EQ(0, result);
        EXPECT_EQ((TestTree{{"folder", "/"}, {"folder/inner.txt", "inner\n"}}), TestContentTree(local));
        EXPECT_EQ(1u, record.items.Count());
        if (HasFailure())
            for (auto& l : log.Lines())
                printf("LOG %s\n", l.text.c_str());
        TearDown();
        server.Stop();
        SetUp();
    }
}

TEST_F(TransferTest, TreeUploadedWholeOnEveryServer)
{
    for (FtpTestServer::Kind kind : kKinds) {
        SCOPED_TRACE(FtpTestServer::KindName(kind));
        ASSERT_NO_FATAL_FAILURE(Start(kind));
        std::string tree = local + "/tree";
        mkdir(tree.c_str(), 0755);
        mkdir((tree + "/sub").c_str(), 0755);
        mkdir((tree + "/sub/deeper").c_str(), 0755);
        TestWriteFile(tree + "/a.txt", "alpha");
        TestWriteFile(tree + "/sub/b.bin", std::string(300000, 'b'));
        TestWriteFile(tree + "/sub/deeper/c.txt", "");
        TestWriteFile(local + "/single.txt", "single");
        FtpUploadFileList record;
        LVector<LStringLongTemplate<char>> paths;
        Fill(record, paths, {tree, local + "/single.txt"});
        HookJob job;
        int result = ProcessFtpUploadList(job, record);
        FtpUploadListFinish(record, result, job);
        EXPECT_EQ(0, result);
        EXPECT_TRUE(log.Has("Upload complete"));
        TestTree sent = TestContentTree(server.Root() + "/upload");
        sent.erase(".keep");
        EXPECT_EQ(TestContentTree(local), sent);
        EXPECT_EQ(3u, record.createdFolders.Count());
        TearDown();
        server.Stop();
        SetUp();
    }
}

TEST_F(TransferTest, RemoteSizeZeroOverwrittenUnaskedSizeOneAsked)
{
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Pyftpdlib));
    std::string up = server.Root() + "/upload";
    TestWriteFile(up + "/zero.txt", "");
    TestWriteFile(up + "/one.txt", "1");
    TestWriteFile(local + "/zero.txt", "new zero");
    TestWriteFile(local + "/one.txt", "new one");
    for (int answer : {2, 1}) {
        LModalAnswerer answerer;
        answerer.answers = {answer};
        FtpUploadFileList record;
        LVector<LStringLongTemplate<char>> paths;
        Fill(record, paths, {local + "/zero.txt", local + "/one.txt"});
        HookJob job;
        int result = ProcessFtpUploadList(job, record);
        FtpUploadListFinish(record, result, job);
        EXPECT_EQ(0, result);
        ASSERT_EQ(1u, answerer.log.size());
        EXPECT_EQ("A copy of the file \"one.txt\" already exists in the remote folder. Do you want to overwrite it?",
                  answerer.log[0].text);
        EXPECT_EQ("new zero", TestReadFile(up + "/zero.txt"));
        EXPECT_EQ(answer == 1 ? "new one" : "1", TestReadFile(up + "/one.txt"));
        TestWriteFile(up + "/zero.txt", "");
    }
}

TEST_F(TransferTest, ItemsFromTwoFoldersAndAnExistingFolderLandByName)
{
    for (FtpTestServer::Kind kind : {FtpTestServer::Kind::Vsftpd, FtpTestServer::Kind::Pyftpdlib}) {
        SCOPED_TRACE(FtpTestServer::KindName(kind));
        ASSERT_NO_FATAL_FAILURE(Start(kind));
        mkdir((server.Root() + "/upload/there").c_str(), 0777);
        chmod((server.Root() + "/upload/there").c_str(), 0777);
        mkdir((local + "/a").c_str(), 0755);
        mkdir((local + "/b").c_str(), 0755);
        mkdir((local + "/b/there").c_str(), 0755);
        TestWriteFile(local + "/a/x.txt", "x");
        TestWriteFile(local + "/b/there/y.txt", "y");
        // A local link loop: entered once.
        ASSERT_EQ(0, symlink(".", (local + "/b/there/loop").c_str()));
        FtpUploadFileList record;
        LVector<LStringLongTemplate<char>> paths;
        Fill(record, paths, {local + "/a/x.txt", local + "/b/there"});
        HookJob job;
        int result = ProcessFtpUploadList(job, record);
        FtpUploadListFinish(record, result, job);
        EXPECT_EQ(0, result);
        TestTree sent = TestContentTree(server.Root() + "/upload");
        sent.erase(".keep");
        EXPECT_EQ((TestTree{{"there", "/"}, {"there/y.txt", "y"}, {"x.txt", "x"}}), sent);
        EXPECT_EQ(0u, record.createdFolders.Count());  // it existed
        EXPECT_EQ(2u, record.items.Count());
        TearDown();
        server.Stop();
        SetUp();
    }
}

TEST_F(TransferTest, AbortThenDeleteRemovesOnlyWhatThisUploadMade)
{
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Proftpd));
    std::string up = server.Root() + "/upload";
    mkdir((up + "/old").c_str(), 0777);
    chmod((up + "/old").c_str(), 0777);
    TestWriteFile(up + "/old/keep.txt", "keep");
    mkdir((local + "/old").c_str(), 0755);
    mkdir((local + "/new").c_str(), 0755);
    TestWriteFile(local + "/old/a.txt", "a");
    TestWriteFile(local + "/new/b.txt", "b");
    TestWriteFile(local + "/new/c.txt", "c");
    LModalAnswerer answerer;
    answerer.answers = {1};  // "Delete"
    FtpUploadFileList record;
    LVector<LStringLongTemplate<char>> paths;
    Fill(record, paths, {local + "/old", local + "/new"});
    HookJob job;
    int files = 0;
    job.onStatus = [&](const char* text, int line) {
        if (line == 0 && strncmp(text, "Uploading file ", 15) == 0 && ++files == 3) job.Stop();
    };
    int result = ProcessFtpUploadList(job, record);
    EXPECT_EQ(1, result);
    EXPECT_EQ(2u, record.uploadedFiles.GetCount());
    TestJob cleanupJob;
    FtpUploadListFinish(record, result, cleanupJob);
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Do you wish to delete the already uploaded files and folders?", answerer.log[0].text);
    EXPECT_TRUE(log.Has("Files deleted"));
    TestTree left = TestContentTree(up);
    left.erase(".keep");
    EXPECT_EQ((TestTree{{"old", "/"}, {"old/keep.txt", "keep"}}), left);
}

TEST_F(TransferTest, ControlConnectionDroppedAfterTheFirstStorIsRetried)
{
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Vsftpd));
    TestWriteFile(local + "/one.txt", "one");
    TestWriteFile(local + "/two.txt", "two");
    FtpUploadFileList record;
    LVector<LStringLongTemplate<char>> paths;
    Fill(record, paths, {local + "/one.txt", local + "/two.txt"});
    HookJob job;
    job.onStatus = [&](const char* text, int line) {
        if (line == 0 && strcmp(text, "Uploading file 2 of 2") == 0) Drop(protocol);
    };
    int result = ProcessFtpUploadList(job, record);
    FtpUploadListFinish(record, result, job);
    EXPECT_EQ(0, result);
    size_t logOns = 0;
    for (const FtpLogLine& line : log.Lines())
        logOns += line.text.find("Command: USER") != std::string::npos;
    EXPECT_EQ(2u, logOns);  // the test's own and one silent reconnect
    EXPECT_EQ("one", TestReadFile(server.Root() + "/upload/one.txt"));
    EXPECT_EQ("two", TestReadFile(server.Root() + "/upload/two.txt"));
}

TEST_F(TransferTest, UnreadableFileIsRefusedBeforeAnyTransfer)
{
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Vsftpd));
    TestWriteFile(server.Root() + "/secret.bin", "secret");
    chmod((server.Root() + "/secret.bin").c_str(), 0200);
    FtpDownloadFileList record;
    Fill(record, {"secret.bin"});
    HookJob job;
    int result = ProcessFtpDownloadList(job, record);
    FtpDownloadListFinish(record, result);
    EXPECT_EQ(2, result);
    EXPECT_TRUE(log.Has("You do not have permission to view/download \"secret.bin\" with the current user."));
    EXPECT_TRUE(TestContentTree(local).empty());

    // The one-file job: the same test, then the transfer.
    DownloadFile one;
    one.connection = &protocol;
    snprintf(one.remotePath, 260, "/secret.bin");
    snprintf(one.localPath, 260, "%s/secret.bin", local.c_str());
    EXPECT_EQ(2, Process(job, one));
    snprintf(one.remotePath, 260, "/hello.txt");
    snprintf(one.localPath, 260, "%s/hello.txt", local.c_str());
    EXPECT_EQ(0, Process(job, one));
    EXPECT_EQ((TestTree{{"hello.txt", "Hello, world!\r\n"}}), TestContentTree(local));
}

TEST_F(TransferTest, FileLargerThanTheFreeSpaceIsNotTransferred)
{
    std::string small = local + "/small";
    mkdir(small.c_str(), 0700);
    ASSERT_EQ(0, mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m")) << "CI runs as root: " << strerror(errno);
    EXPECT_EQ(1024u * 1024u, LFtpLocalFreeSpace(small.c_str()));
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Pyftpdlib));
    TestWriteFile(server.Root() + "/big.bin", std::string(2 << 20, 'x'));
    FtpDownloadFileList record;
    Fill(record, {"hello.txt", "big.bin"});
    record.localFolder = small.c_str();
    HookJob job;
    int result = ProcessFtpDownloadList(job, record);
    FtpDownloadListFinish(record, result);
    EXPECT_TRUE(log.Has("Not enough space to download: /big.bin downloading of remote file /big.bin."));
    EXPECT_EQ((TestTree{{"hello.txt", "Hello, world!\r\n"}}), TestContentTree(small));
    umount(small.c_str());
}

TEST_F(TransferTest, StandbyDuringAFileLogsOnAgainAndCompletes)
{
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Vsftpd));
    std::string big(6 << 20, 'z');
    TestWriteFile(server.Root() + "/big.bin", big);
    FtpDownloadFileList record;
    Fill(record, {"big.bin"});
    HookJob job;
    bool slept = false, reconnecting = false;
    int calls = 0;
    // The power commands as the main window gives them: suspend sets the flag and stops the
    // file's interface; resume clears both a little later.
    job.onProgress = [&](double fraction) {
        if (fraction > 0.2 && !slept && gpFtpCurrentInterface) {
            slept = true;
            gbFtpPowerSuspendStandBy = true;
            gpFtpCurrentInterface->stop = true;
        }
    };
    job.onIsToStop = [&] {
        if (gbFtpPowerSuspendStandBy && ++calls == 5) {
            gbFtpPowerSuspendStandBy = false;
            if (gpFtpCurrentInterface) gpFtpCurrentInterface->stop = false;
        }
    };
    job.onStatus = [&](const char* text, int line) {
        if (line == 1 && strcmp(text, "Reconnecting to Server...") == 0) reconnecting = true;
    };
    int result = ProcessFtpDownloadList(job, record);
    FtpDownloadListFinish(record, result);
    EXPECT_TRUE(slept);
    EXPECT_TRUE(reconnecting);
    EXPECT_EQ(0, result);
    EXPECT_EQ(big, TestReadFile(local + "/big.bin"));
    EXPECT_EQ(nullptr, gpFtpCurrentInterface);
}

TEST_F(TransferTest, LinksToAFolderAndToAFile)
{
    for (FtpTestServer::Kind kind : {FtpTestServer::Kind::Vsftpd, FtpTestServer::Kind::Pyftpdlib}) {
        SCOPED_TRACE(FtpTestServer::KindName(kind));
        ASSERT_NO_FATAL_FAILURE(Start(kind));
        ASSERT_EQ(0, symlink("folder", (server.Root() + "/data").c_str()));
        ASSERT_EQ(0, symlink("hello.txt", (server.Root() + "/note").c_str()));
        FtpDownloadFileList record;
        Fill(record, {"data", "note"});
        HookJob job;
        int result = ProcessFtpDownloadList(job, record);
        FtpDownloadListFinish(record, result);
        EXPECT_EQ(0, result);
        EXPECT_EQ((TestTree{{"data", "/"}, {"data/inner.txt", "inner\n"}, {"note", "Hello, world!\r\n"}}), TestContentTree(local));
        TearDown();
        server.Stop();
        SetUp();
    }
}

// The scripted peer lists hostile names inside a folder: the engine leaves out "../x" and "a/b",
// the job refuses "a\b" and ends the walk there; what was queued before arrives, inside the target.
TEST_F(TransferTest, HostileListedNamesWriteNothingOutsideTheTarget)
{
    const std::string entry = "-rw-r--r-- 1 u g 5 Mar  5  2019 ";
    auto list = [](const std::string& lines) {
        return FtpScriptActions{Reply("150 Here it comes\r\n"), AcceptData(), SendData(lines), CloseData(),
                                Reply("226 Done\r\n")};
    };
    FtpConversation table = {
        Answer("USER*", "331 Password\r\n"),
        Answer("PASS*", "230 Logged on\r\n"),
        Answer("FEAT*", "211-Features:\r\n211 End\r\n"),
        Answer("SYST*", "215 UNIX Type: L8\r\n"),
        {"PWD*", {{Reply("257 \"/\"\r\n")}, {Reply("257 \"/\"\r\n")}, {Reply("257 \"/d\"\r\n")}, {Reply("257 \"/\"\r\n")}}},
        Answer("CWD*", "250 OK\r\n"),
        Answer("TYPE*", "200 OK\r\n"),
        Answer("NOOP*", "200 OK\r\n"),
        {"PASV*", {{Passive()}}},
        {"LIST*", {list("drwxr-xr-x 2 u g 4096 Mar  5  2019 d\r\n"), list(entry + "../x\r\n" + entry + "a/b\r\n" + entry + "ok.txt\r\n" + entry + "a\\b\r\n" + entry + "z.txt\r\n"), list(entry + "ok.txt\r\n")}},
        {"RETR*", {{Reply("150 Sending\r\n"), AcceptData(), SendData("hello"), CloseData(), Reply("226 Sent\r\n")}}},
    };
    FtpScriptPeer peer(table);
    address = peer.Address();
    TestJob logOn;
    ASSERT_EQ(0, ProcessFtpLogOnServer(logOn, protocol, address.c_str(), "user", "secret", false, false));
    std::string target = local + "/target";
    mkdir(target.c_str(), 0700);
    FtpDownloadFileList record;
    record.connection = &protocol;
    record.localFolder = target.c_str();
    ASSERT_TRUE(record.session.Set(address.c_str(), "user", "secret", "", false, false));
    strcpy(record.transfer.remoteBase, "/");
    record.names.Add("d");
    HookJob job;
    int result = ProcessFtpDownloadList(job, record);
    FtpDownloadListFinish(record, result);
    EXPECT_EQ(0, result);
    EXPECT_TRUE(log.Has("Skipping download of item with suspicious name: a\\b"));
    EXPECT_EQ((TestTree{{"target", "/"}, {"target/d", "/"}, {"target/d/ok.txt", "hello"}}), TestContentTree(local));
    for (const std::string& command : peer.Commands())
        EXPECT_EQ(std::string::npos, command.find("z.txt"));
    protocol.CloseConnection();
}

// Files inside a walked folder take their size and permissions from the folder's listing: no
// SIZE and no per-file LIST for the files that arrive; one unreadable by its listed mode is
// refused with the same line.
TEST_F(TransferTest, FilesOfAWalkedFolderAreCheckedByTheirListing)
{
    auto list = [](const std::string& lines) {
        return FtpScriptActions{Reply("150 Here it comes\r\n"), AcceptData(), SendData(lines), CloseData(),
                                Reply("226 Done\r\n")};
    };
    FtpConversation table = {
        Answer("USER*", "331 Password\r\n"),
        Answer("PASS*", "230 Logged on\r\n"),
        Answer("FEAT*", "211-Features:\r\n211 End\r\n"),
        Answer("SYST*", "215 UNIX Type: L8\r\n"),
        {"PWD*", {{Reply("257 \"/\"\r\n")}, {Reply("257 \"/\"\r\n")}, {Reply("257 \"/d\"\r\n")}, {Reply("257 \"/\"\r\n")}}},
        Answer("CWD*", "250 OK\r\n"),
        Answer("TYPE*", "200 OK\r\n"),
        Answer("MDTM*", "550 No time\r\n"),
        {"PASV*", {{Passive()}}},
        // A connection's first listing also shows the unreadable file: the refused file's later
        // attempts, each on a new connection, find it there.
        {"LIST*", {list("drwxr-xr-x 2 u g 4096 Mar  5  2019 d\r\n--w------- 1 u g 5 Mar  5  2019 secret\r\n"), list("-rw-r--r-- 1 u g 5 Mar  5  2019 a.txt\r\n--w------- 1 u g 5 Mar  5  2019 secret\r\n"
                                                                                                                    "-rw-r--r-- 1 u g 5 Mar  5  2019 b.txt\r\n")}},
        {"RETR*", {{Reply("150 Sending\r\n"), AcceptData(), SendData("hello"), CloseData(), Reply("226 Sent\r\n")}}},
    };
    FtpScriptPeer peer(table);
    address = peer.Address();
    TestJob logOn;
    ASSERT_EQ(0, ProcessFtpLogOnServer(logOn, protocol, address.c_str(), "user", "secret", false, false));
    FtpDownloadFileList record;
    record.connection = &protocol;
    record.localFolder = local.c_str();
    ASSERT_TRUE(record.session.Set(address.c_str(), "user", "secret", "", false, false));
    strcpy(record.transfer.remoteBase, "/");
    record.names.Add("d");
    HookJob job;
    int result = ProcessFtpDownloadList(job, record);
    FtpDownloadListFinish(record, result);
    EXPECT_EQ(0, result) << "the last file (a.txt) arrived";
    EXPECT_TRUE(log.Has("You do not have permission to view/download \"secret\" with the current user."));
    EXPECT_EQ((TestTree{{"d", "/"}, {"d/a.txt", "hello"}, {"d/b.txt", "hello"}}), TestContentTree(local));
    // Before the first file's RETR only the folder's own listing is a bare LIST: the file's
    // read test took the listed mode.
    int bareLists = 0;
    for (const std::string& command : peer.Commands()) {
        EXPECT_NE(0, command.compare(0, 4, "SIZE")) << command;
        if (command == "RETR /d/b.txt") break;
        bareLists += command == "LIST";
    }
    EXPECT_EQ(1, bareLists);
    protocol.CloseConnection();
}

// Files of a folder this upload created are queued without a size query (nothing there can be
// overwritten) and sent one after the other without a CWD each; a folder that existed asks.
TEST_F(TransferTest, AFreshRemoteFolderIsFilledWithoutPerFileQueries)
{
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Pyftpdlib));
    mkdir((local + "/fresh").c_str(), 0755);
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        TestWriteFile(local + "/fresh/" + name, name);
    mkdir((server.Root() + "/upload/old").c_str(), 0755);
    TestWriteFile(server.Root() + "/upload/old/x.txt", "server's");
    mkdir((local + "/old").c_str(), 0755);
    TestWriteFile(local + "/old/x.txt", "mine");
    FtpUploadFileList record;
    LVector<LStringLongTemplate<char>> paths;
    Fill(record, paths, {local + "/fresh", local + "/old"});
    LModalAnswerer answerer;
    answerer.answers = {2};  // Skip
    HookJob job;
    int result = ProcessFtpUploadList(job, record);
    FtpUploadListFinish(record, result, job);
    EXPECT_EQ(0, result);
    EXPECT_EQ((TestTree{{"a.txt", "a.txt"}, {"b.txt", "b.txt"}, {"c.txt", "c.txt"}}), TestContentTree(server.Root() + "/upload/fresh"));
    EXPECT_EQ("server's", TestReadFile(server.Root() + "/upload/old/x.txt"));
    ASSERT_EQ(1u, answerer.log.size()) << "the existing folder's file is asked about";
    int sizes = 0, freshCwds = 0;
    for (const FtpLogLine& line : log.Lines()) {
        sizes += line.text.find("SIZE") != std::string::npos && line.text.find("x.txt") == std::string::npos &&
                 line.text.compare(0, 8, "Command:") == 0;
        freshCwds += line.text.find("Command: CWD") == 0 && line.text.find("/upload/fresh") != std::string::npos;
    }
    EXPECT_EQ(0, sizes);
    EXPECT_EQ(2, freshCwds) << "the queue builder's and the first file's";
}

TEST_F(TransferTest, StandbyDuringAnUploadLogsOnAgainAndCompletes)
{
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Vsftpd));
    std::string big(6 << 20, 'u');
    TestWriteFile(local + "/big.bin", big);
    FtpUploadFileList record;
    LVector<LStringLongTemplate<char>> paths;
    Fill(record, paths, {local + "/big.bin"});
    HookJob job;
    bool slept = false, reconnecting = false;
    int calls = 0;
    job.onProgress = [&](double fraction) {
        if (fraction > 0.2 && !slept && gpFtpCurrentInterface) {
            slept = true;
            gbFtpPowerSuspendStandBy = true;
            gpFtpCurrentInterface->stop = true;
        }
    };
    job.onIsToStop = [&] {
        if (gbFtpPowerSuspendStandBy && ++calls == 5) {
            gbFtpPowerSuspendStandBy = false;
            if (gpFtpCurrentInterface) gpFtpCurrentInterface->stop = false;
        }
    };
    job.onStatus = [&](const char* text, int line) {
        if (line == 1 && strcmp(text, "Reconnecting to Server...") == 0) reconnecting = true;
    };
    int result = ProcessFtpUploadList(job, record);
    FtpUploadListFinish(record, result, job);
    EXPECT_TRUE(slept);
    EXPECT_TRUE(reconnecting);
    EXPECT_EQ(0, result);
    EXPECT_EQ(big, TestReadFile(server.Root() + "/upload/big.bin"));
}

TEST_F(TransferTest, CleanNamesStoreMyFileTxtAsMyUnderscoreFile)
{
    ASSERT_NO_FATAL_FAILURE(Start(FtpTestServer::Kind::Pyftpdlib));
    ASSERT_TRUE(LUserSettingSetString("Settings", "FtpNoSpaces", "1"));
    ASSERT_TRUE(LUserSettingSetString("Settings", "FtpLowerCase", "1"));
    mkdir((local + "/Folder A").c_str(), 0755);
    TestWriteFile(local + "/Folder A/My File.TXT", "mine");
    FtpUploadFileList record;
    LVector<LStringLongTemplate<char>> paths;
    Fill(record, paths, {local + "/Folder A"});
    HookJob job;
    int result = ProcessFtpUploadList(job, record);
    FtpUploadListFinish(record, result, job);
    LUserSettingSetString("Settings", "FtpNoSpaces", "0");
    LUserSettingSetString("Settings", "FtpLowerCase", "0");
    EXPECT_EQ(0, result);
    TestTree sent = TestContentTree(server.Root() + "/upload");
    sent.erase(".keep");
    // Folder names stay as they are; the local file keeps its name.
    EXPECT_EQ((TestTree{{"Folder A", "/"}, {"Folder A/my_file.txt", "mine"}}), sent);
    EXPECT_EQ("mine", TestReadFile(local + "/Folder A/My File.TXT"));
}

}  // namespace
