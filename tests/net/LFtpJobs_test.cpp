// The connect, single-download and site-test jobs, run through a plain job interface against the
// fault peer (listings of any size, refusals) and real servers (accounts that may or may not
// write).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LTLSOpenSSL.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpJobs.h"
#include "support/FtpFaultPeer.h"
#include "support/FtpScriptPeer.h"
#include "support/FtpTestLog.h"
#include "support/FtpTestServer.h"
#include "support/ScopedEnv.h"

namespace {

class RecordingJob : public LProcessInterfaceVoid {
public:
    bool stop = false;
    std::string error;
    std::vector<std::string> status1;
    bool IsToStop() override { return stop; }
    void SetError(const char* text) override { error = text; }
    void SetStatus(const char* text, int line) override
    {
        if (line == 1) status1.push_back(text);
    }
};

// Copies the list into a vector so that it can be compared as a whole and printed when a check
// fails.
std::vector<std::string> Names(const LStringListTemplate<char>& list)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < list.GetCount(); ++i)
        names.push_back(list[i]);
    return names;
}

// Builds one line of a Unix-style LIST answer. The first mode letter is what tells folder from
// file: ListLine("d18", true) starts with "drwxr-xr-x" and ends in "d18".
std::string ListLine(const std::string& name, bool folder)
{
    return std::string(folder ? "drwxr-xr-x" : "-rw-r--r--") + "    1 0        0             123 Jan 01  2024 " + name;
}

class FtpJobs : public ::testing::Test {
protected:
    FtpLogCapture log;
    // The captured FTP log is printed only for a failed test, so passing runs stay quiet.
    void TearDown() override
    {
        if (HasFailure())
            for (const FtpLogLine& line : log.Lines())
                std::fprintf(stderr, "%s\n", line.text.c_str());
    }
};

TEST_F(FtpJobs, ConnectToAnUnknownHostEndsBeforeAnySocket)
{
    LFileTransferProtocol p;
    RecordingJob job;
    LProcessSecureFtpConnect record;
    record.protocol = &p;
    // The top-level name "invalid" is reserved never to resolve, so the lookup fails on any
    // machine.
    record.server = "no-such-host.invalid:21";
    EXPECT_EQ(2, Process(job, record));
    EXPECT_EQ("Unable to connect to server.", job.error);
    EXPECT_FALSE(record.logOnRefused);
    EXPECT_FALSE(p.IsOpen());
    // An empty command log shows that no FTP command was sent.
    EXPECT_TRUE(log.At(LLOG_LEVEL_FTPCOMMAND).empty());
}

TEST_F(FtpJobs, ConnectLogsOnOrSaysWhy)
{
    FtpTestServer server;
    std::string error;
    ASSERT_TRUE(server.Start(FtpTestServer::Options(), &error)) << error;
    const std::string where = server.Host() + ":" + std::to_string(server.Port());
    {
        // Each attempt gets its own connection object and record, so nothing of a successful logon
        // can leak into the next check.
        LFileTransferProtocol p;
        RecordingJob job;
        LProcessSecureFtpConnect record{&p, where.c_str(), server.User().c_str(), server.Password().c_str()};
        EXPECT_EQ(0, Process(job, record));
        EXPECT_TRUE(p.IsOpen());
        EXPECT_FALSE(record.logOnRefused);
        EXPECT_EQ((std::vector<std::string>{"Connecting...", "Logon..."}), job.status1);
    }
    {
        LFileTransferProtocol p;
        RecordingJob job;
        LProcessSecureFtpConnect record{&p, where.c_str(), server.User().c_str(), "wrong"};
        EXPECT_EQ(2, Process(job, record));
        EXPECT_EQ("Unable to log onto server.", job.error);
        EXPECT_TRUE(record.logOnRefused) << "530 to PASS";
    }
}

// Only the server's answer to USER or PASS is a refusal: a server that is not there, or one whose
// certificate fails the check, is not.
TEST_F(FtpJobs, ConnectTellsARefusedLogOnFromOtherFailures)
{
    {
        // The refusal comes before any password is asked for, and it must count just as one to
        // PASS does.
        FtpScriptPeer peer({Answer("USER *", "530 Not this user\r\n")});
        std::string where = peer.Address();
        LFileTransferProtocol p;
        RecordingJob job;
        LProcessSecureFtpConnect record{&p, where.c_str(), "nobody", "x"};
        EXPECT_EQ(2, Process(job, record));
        EXPECT_TRUE(record.logOnRefused) << "530 to USER";
    }
    {
        // 421 is a temporary refusal and not a wrong password, yet as an answer to PASS it still
        // sets logOnRefused.
        FtpScriptPeer peer({Answer("USER *", "331 Password\r\n"), Answer("PASS *", "421 Too many users\r\n")});
        std::string where = peer.Address();
        LFileTransferProtocol p;
        RecordingJob job;
        LProcessSecureFtpConnect record{&p, where.c_str(), "someone", "x"};
        EXPECT_EQ(2, Process(job, record));
        EXPECT_TRUE(record.logOnRefused) << "421 to PASS";
    }
    {
        FtpTestServer server;
        std::string error;
        ASSERT_TRUE(server.Start(FtpTestServer::Options(), &error)) << error;
        const std::string where = server.Host() + ":" + std::to_string(server.Port());
        // Starting and then stopping the server gives an address whose port was free to use a
        // moment ago and where nobody answers now.
        server.Stop();
        LFileTransferProtocol p;
        RecordingJob job;
        LProcessSecureFtpConnect record{&p, where.c_str(), "u", "p"};
        EXPECT_EQ(2, Process(job, record));
        // This is the same text that a wrong password gives, so a caller can tell the two apart
        // only by logOnRefused.
        EXPECT_EQ("Unable to log onto server.", job.error);
        EXPECT_FALSE(record.logOnRefused) << "nothing listens";
    }
    {
        FtpTestServer server;
        FtpTestServer::Options options;
        options.tls = FtpTestServer::Tls::Explicit;
        options.certificate = "untrusted";
        std::string error;
        ASSERT_TRUE(server.Start(options, &error)) << error;
        // OpenSSL takes its default trusted certificates from this variable, so the check runs
        // against the test's own CA file and does not depend on the machine's store. It has to be
        // set before the connection is made.
        ScopedEnv ca("SSL_CERT_FILE", server.CaFile().c_str());
        // Drops what was logged so far, so the loop below looks only at the commands of this
        // connection.
        log.Clear();
        const std::string where = server.Host() + ":" + std::to_string(server.Port());
        LFileTransferProtocol p;
        RecordingJob job;
        LProcessSecureFtpConnect record{&p, where.c_str(), server.User().c_str(), server.Password().c_str(), true};
        EXPECT_EQ(2, Process(job, record));
        EXPECT_FALSE(record.logOnRefused) << "the certificate check failed";
        // A find() result of 0 would mean that the line begins with the USER command. None may,
        // because the user name must not go out before the certificate has passed.
        for (const std::string& line : log.At(LLOG_LEVEL_FTPCOMMAND))
            EXPECT_NE(0u, line.find("Command: USER")) << "no USER went out";
    }
}

TEST_F(FtpJobs, DownloadRecordRunsTheDownload)
{
    FtpFaultPeer::Plan plan;
    plan.file = "remote bytes";
    FtpFaultPeer peer(plan);
    LFileTransferProtocol p;
    RecordingJob job;
    const std::string server = peer.Server();
    // Both records point to the same protocol object: the connect job opens the session and the
    // download job then uses it, so this order is required.
    LProcessSecureFtpConnect connect{&p, server.c_str(), "u", "p"};
    ASSERT_EQ(0, Process(job, connect));
    char folder[] = "/tmp/ravelin-jobs-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    LProcessSecureFtpDownloadFile record;
    record.protocol = &p;
    // The record holds its paths in fixed arrays, so each is filled with its own size as the
    // limit.
    snprintf(record.localPath, sizeof record.localPath, "%s/f.txt", folder);
    snprintf(record.remoteName, sizeof record.remoteName, "f.txt");
    EXPECT_EQ(0, Process(job, record));
    std::ifstream in(record.localPath);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ("remote bytes", got.str());
    EXPECT_STREQ("", record.error);
    // rmdir() removes only an empty folder, so the file has to go first.
    unlink(record.localPath);
    rmdir(folder);
}

// A long folder lists 20 names and "[More...]"; an empty one " [no files]".
TEST_F(FtpJobs, ReadOnlyTestReportsTheListing)
{
    // In the long case the 20 names shown are f0 to f17 and the folders d18 and d19; d20 to d24
    // are cut off. The files list then holds 18 names plus the "[More...]" entry, which makes 19,
    // while folders holds just two.
    struct Case {
        const char* name;
        int entries;
        const char* contains;
        size_t files;
    } cases[] = {{"25 entries", 25, " f0 f1 f2 f3 f4 f5 f6 f7 f8 f9 f10 f11 f12 f13 f14 f15 f16 f17 d18 d19\r\n", 19},
                 {"empty", 0, "Contains: [no files]\r\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpFaultPeer::Plan plan;
        // The first 18 entries are files and the rest folders, so the cut at 20 falls among the
        // folders and both lists are affected.
        for (int i = 0; i < c.entries; ++i)
            plan.listing.push_back(ListLine((i < 18 ? "f" : "d") + std::to_string(i), i >= 18));
        FtpFaultPeer peer(plan);
        const std::string server = peer.Server();
        LFileTransferProtocol p;
        RecordingJob job;
        ProcessSecureFtpTestReadOnly record;
        record.server = server.c_str();
        record.user = "u";
        record.password = "p";
        EXPECT_EQ(0, ProcessTestReadOnly(job, p, record));
        EXPECT_EQ(kLFtpTestPassed, record.stage);
        EXPECT_NE(std::string::npos, std::string(record.report.c_str()).find(c.contains)) << record.report.c_str();
        EXPECT_EQ(c.files, record.files.GetCount());
        if (c.entries == 25) {
            // The marker is an ordinary last entry of the files list, so code that walks the list
            // meets it among the real names.
            EXPECT_STREQ("[More...]", record.files[record.files.GetCount() - 1]);
            EXPECT_EQ((std::vector<std::string>{"d18", "d19"}), Names(record.folders));
        }
        EXPECT_EQ(kLFtpTestStepPassed, record.folderState) << "an empty start folder passes without CWD";
        // With no start folder given the test must stay where the logon put it, which PWD reports
        // as "/".
        EXPECT_EQ(0u, peer.Count("CWD"));
        EXPECT_EQ(kLFtpTestStepPassed, record.listingState);
        EXPECT_STREQ("/", record.currentFolder);
    }
}

// One site test against a real server. The expected outcome is in stage and not in the return
// value, which is 0 for refusals too.
struct TestCase {
    const char* name;
    FtpTestServer::Kind kind;
    bool wrongPassword;
    const char* folder;
    bool readWrite;
    int stage;
    const char* reportEnd;  // the report ends with this text
};

TEST_F(FtpJobs, SiteTestsAgainstRealServers)
{
    // The read-only rows cover the stages in turn: logon refused, folder refused, passed. The last
    // two rows run the read-write test, once where the account may write and once where it may
    // not.
    const TestCase cases[] = {
        {"good account", FtpTestServer::Kind::Pyftpdlib, false, "", false, kLFtpTestPassed, "\r\n"},
        {"wrong password", FtpTestServer::Kind::Pyftpdlib, true, "", false, kLFtpTestLogOnRefused,
         "or entered password."},
        {"missing start folder", FtpTestServer::Kind::Pyftpdlib, false, "no-such-folder", false,
         kLFtpTestFolderRefused, "Unable to change to the directory \"no-such-folder\"."},
        {"start folder", FtpTestServer::Kind::Pyftpdlib, false, "folder", false, kLFtpTestPassed,
         "Directory changed OK.\r\nCurrent directory is: /folder\r\nContains: inner.txt\r\n"},
        {"read-write", FtpTestServer::Kind::Pyftpdlib, false, "upload", true, kLFtpTestPassed, "File deleted OK.\r\n"},
        {"read-write on a folder it cannot write", FtpTestServer::Kind::Vsftpd, false, "", true,
         kLFtpTestUploadRefused, " Unable to upload to the server."},
    };
    // Every row starts its own server, so an upload in one row cannot change the listing seen in
    // another.
    for (const TestCase& c : cases) {
        SCOPED_TRACE(c.name);
        FtpTestServer server;
        FtpTestServer::Options options;
        options.kind = c.kind;
        std::string error;
        ASSERT_TRUE(server.Start(options, &error)) << error;
        const std::string where = server.Host() + ":" + std::to_string(server.Port());
        const std::string password = c.wrongPassword ? "wrong" : server.Password();
        RecordingJob job;
        ProcessSecureFtpTestReadWrite record;
        record.server = where.c_str();
        record.user = server.User().c_str();
        record.password = password.c_str();
        record.folder = c.folder;
        LFileTransferProtocol p;
        // The read-write record also serves for the read-only test. Only the read-only call is
        // handed the connection p; for the read-write rows it stays unused.
        EXPECT_EQ(0, c.readWrite ? Process(job, record) : ProcessTestReadOnly(job, p, record));
        EXPECT_EQ(c.stage, record.stage);
        const std::string report = record.report.c_str();
        const std::string end = c.reportEnd;
        // The size check must come first: with a report shorter than the expected end the
        // subtraction would wrap around and compare() would throw.
        EXPECT_TRUE(report.size() >= end.size() && report.compare(report.size() - end.size(), end.size(), end) == 0)
            << report;
        // hello.txt and folder lie in the server's root, so they can be expected only in rows
        // without a start folder. Find() gives -1 for a name that is not listed.
        if (c.stage == kLFtpTestPassed && !c.folder[0]) {
            EXPECT_NE(-1, record.folders.Find("folder"));
            EXPECT_NE(-1, record.files.Find("hello.txt"));
        }
        if (c.readWrite && c.stage == kLFtpTestPassed) {
            EXPECT_EQ(kLFtpTestStepPassed, record.uploadState);
            EXPECT_EQ(kLFtpTestStepPassed, record.deleteState);
            // This looks at the server's disk directly, so it does not rely on the report's word
            // that the file was deleted.
            EXPECT_NE(0, access((server.Root() + "/upload/_ftptest").c_str(), F_OK)) << "test file left";
        }
        if (c.stage == kLFtpTestUploadRefused) EXPECT_EQ(kLFtpTestStepFailed, record.uploadState);
    }
}

// The read-write test never replaces a file: it uploads under a name the listing lacks (names past
// the 20 shown count too, letter case ignored) and deletes only that one.
TEST_F(FtpJobs, ReadWriteTestUploadsUnderAFreeNameAndLeavesOtherFiles)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    const std::string folder = server.Root() + "/upload";
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the test lists the folder.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    };
    // These fillers, a100 to a124, already exceed the 20 names shown; with the two files below the
    // folder holds 27.
    for (int i = 0; i < 25; ++i)
        write("a" + std::to_string(100 + i), "x");
    // Takes the first name the test would use. The next file takes the second one in capitals, so
    // it counts as taken only if letter case is ignored.
    write("_ftptest", "keep me\n");
    write("_FTPTEST1", "and me\n");
    auto read = [&](const std::string& name) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string where = server.Host() + ":" + std::to_string(server.Port());
    RecordingJob job;
    ProcessSecureFtpTestReadWrite record;
    record.server = where.c_str();
    record.user = server.User().c_str();
    record.password = server.Password().c_str();
    record.folder = "upload";
    EXPECT_EQ(0, Process(job, record));
    EXPECT_EQ(kLFtpTestPassed, record.stage) << record.report.c_str();
    // _ftptest is there, _ftptest1 clashes with _FTPTEST1, so _ftptest2 is the first free name.
    EXPECT_STREQ("_ftptest2", record.testFileName);
    // The names list must hold all 27 entries, unlike the files and folders lists, which stop at
    // what is shown. A free name picked from the shown part alone could be one that exists.
    EXPECT_GE(record.names.GetCount(), 27u) << "names past the 20 shown";
    EXPECT_NE(-1, record.names.Find("_FTPTEST1"));
    // Comparing the content shows that the file was neither replaced nor deleted, since a missing
    // file would read as "".
    EXPECT_EQ("keep me\n", read("_ftptest"));
    EXPECT_EQ("and me\n", read("_FTPTEST1"));
    EXPECT_NE(0, access((folder + "/_ftptest2").c_str(), F_OK)) << "test file left";
    EXPECT_NE(std::string::npos, std::string(record.report.c_str()).find("File uploaded OK.\r\nFile deleted OK.\r\n"));
    for (const FtpLogLine& line : log.Lines()) {
        // The \r ends the name in the search text, so the permitted commands for _ftptest2 do not
        // match it.
        EXPECT_EQ(std::string::npos, line.text.find("STOR _ftptest\r")) << line.text;
        EXPECT_EQ(std::string::npos, line.text.find("DELE _ftptest\r")) << line.text;
    }
}

// Without a whole listing the test cannot know which names are free: it uploads nothing.
TEST_F(FtpJobs, ReadWriteTestUploadsNothingWithoutAWholeListing)
{
    // Logon, PWD, TYPE and PASV succeed, and then both forms of listing are refused with 425, so
    // the failure falls on the listing alone. The last two numbers of the PASV answer give the
    // data port as 0 * 256 + 1 = 1.
    FtpScriptPeer peer({Answer("USER *", "331 Password\r\n"), Answer("PASS *", "230 In\r\n"),
                        Answer("PWD", "257 \"/\"\r\n"), Answer("TYPE *", "200 Ok\r\n"),
                        Answer("PASV", "227 Entering Passive Mode (127,0,0,1,0,1).\r\n"),
                        Answer("LIST*", "425 Can't open data connection.\r\n"),
                        Answer("MLSD*", "425 Can't open data connection.\r\n")});
    const std::string server = peer.Address();
    RecordingJob job;
    ProcessSecureFtpTestReadWrite record;
    record.server = server.c_str();
    record.user = "u";
    record.password = "p";
    EXPECT_EQ(0, Process(job, record));
    // The missing listing is reported as a refused upload, with the job itself still returning 0.
    EXPECT_EQ(kLFtpTestUploadRefused, record.stage) << record.report.c_str();
    EXPECT_FALSE(record.listedWhole);
    for (const std::string& line : peer.Commands()) {
        // compare() gives 0 when the line begins with these four letters, so this demands that no
        // STOR, and below no DELE, ever reached the peer.
        EXPECT_NE(0u, line.compare(0, 4, "STOR")) << line;
        EXPECT_NE(0u, line.compare(0, 4, "DELE")) << line;
    }
}

TEST_F(FtpJobs, StoppedTestReturnsOne)
{
    FtpFaultPeer::Plan plan;
    FtpFaultPeer peer(plan);
    const std::string server = peer.Server();
    LFileTransferProtocol p;
    RecordingJob job;
    // The stop is set before the test begins, so it ends at its first poll. It must return 1, and
    // the stage must stay "not finished" so that nobody reads the record as a result.
    job.stop = true;
    ProcessSecureFtpTestReadOnly record;
    record.server = server.c_str();
    EXPECT_EQ(1, ProcessTestReadOnly(job, p, record));
    EXPECT_EQ(kLFtpTestNotFinished, record.stage);
}

TEST_F(FtpJobs, UnknownServerIsReportedNotFailed)
{
    RecordingJob job;
    ProcessSecureFtpTestReadOnly record;
    record.server = "no-such-host.invalid";
    LFileTransferProtocol p;
    // The connect job returns 2 for such a host, but a site test has done its work once it can say
    // what is wrong, so it returns 0 and puts the failure in stage, serverState and the report.
    EXPECT_EQ(0, ProcessTestReadOnly(job, p, record));
    EXPECT_EQ(kLFtpTestServerNotFound, record.stage);
    EXPECT_EQ(kLFtpTestStepFailed, record.serverState);
    EXPECT_STREQ("Unable to connect to server \"no-such-host.invalid\".", record.report.c_str());
}

}  // namespace
