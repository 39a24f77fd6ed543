// One-file transfers against a fault peer (refusals, drops, short files, 426, NOOP answers that
// come late, stops) and against the real servers (plain and TLS, byte for byte). Every case ends
// by checking the control connection: a NOOP and a PWD get their own replies, or the connection
// was closed (never a shifted reply).
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LTLSOpenSSL.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFileTransferProtocolDirIterator.h"
#include "net/LFtpLogOn.h"
#include "net/LFtpTransfer.h"
#include "support/FtpFaultPeer.h"
#include "support/FtpScriptPeer.h"
#include "support/FtpTestLog.h"
#include "support/FtpTestServer.h"
#include "support/TestJob.h"
#include "support/TestFileTree.h"

namespace {

// The FTP traffic of a test, shown when it failed.
std::string Traffic(FtpLogCapture& log)
{
    std::string text;
    for (const FtpLogLine& line : log.Lines())
        text += line.text + "\n";
    return text;
}

// Records what a transfer reports; stops once the progress passed stopAt.
class RecordingJob : public LProcessInterfaceVoid {
public:
    // Progress comes as a fraction, so the default 2.0 is out of reach of a report of 1.0 and the
    // job is never stopped. lastProgress starts below zero for the same comparison: with stopAt at
    // 0.1, -1 >= 0.1 is false until a report of 0.1 or more arrives.
    double stopAt = 2.0;
    double lastProgress = -1;
    int statusCount = 0;
    std::vector<std::string> phases;
    std::string error;
    bool IsToStop() override { return lastProgress >= stopAt; }
    void SetStatus(const char* text, int line) override
    {
        ++statusCount;
        if (line == 0) phases.push_back(text);
    }
    void SetProgress(double f) override { lastProgress = f; }
    void SetError(const char* text) override { error = text; }
};

// A file that cannot be opened reads as an empty string, the same as an empty file. Where an empty
// file is expected, the comparison alone does not show that the file exists; DownloadOutcomes gets
// that from its FolderNames check.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held, which is how the tests plant an old local copy. The length
// comes from the string, so zero bytes in it are written too.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

// Every byte value, in a pattern that does not repeat every 256 bytes.
std::string Binary(size_t n)
{
    std::string s(n, '\0');
    // The seed is fixed, so each call gives the same bytes and a shorter result is a prefix of a
    // longer one. It must not be zero: shifts and XORs of zero give zero for ever.
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Positions 0 to 255 hold their own index, so any file of 256 bytes or more has every byte
        // value, line ends and zero included. From 256 on the low byte of the generator is used,
        // which shows blocks that were swapped, repeated or lost.
        s[i] = (char)(i < 256 ? i : (x & 0xFF));
    }
    return s;
}

// Only "." and ".." are left out, so hidden names such as a temporary file's do show up. The order
// is whatever readdir gives, so callers compare with a list of one name or walk through the names.
// A folder that cannot be opened gives an empty list.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char t[] = "/tmp/ravelin-xfer-XXXXXX";
        path = mkdtemp(t);
    }
    ~TempFolder() { TestRemoveTree(path); }
    std::string path;
};

// The connection answers NOOP with 200 and PWD with 257 as its own replies, or was closed.
::testing::AssertionResult InStepOrClosed(LFileTransferProtocol& p)
{
    // Two commands with different codes are needed to see a shift. A leftover 226 would answer the
    // NOOP and fail at once. A leftover 200 from an earlier NOOP would pass as this one's answer,
    // but then the real 200 answers the PWD, where 257 is expected.
    if (!p.IsOpen()) return ::testing::AssertionSuccess() << "closed";
    LProcessInterfaceVoid never;
    uint16_t code = 0;
    ProcessFtpSendAndWaitForReply(never, p, "NOOP\r\n", &code);
    if (code != 200) return ::testing::AssertionFailure() << "NOOP answered " << code;
    // Cleared so that the NOOP's 200 cannot be shown as the PWD's answer when no reply is stored.
    code = 0;
    ProcessFtpSendAndWaitForReply(never, p, "PWD\r\n", &code);
    if (code != 257) return ::testing::AssertionFailure() << "PWD answered " << code;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult InStep(LFileTransferProtocol& p)
{
    // The stricter form, for cases where the transfer may fail or be stopped but the control
    // connection has to survive it.
    if (!p.IsOpen()) return ::testing::AssertionFailure() << "the connection was closed";
    return InStepOrClosed(p);
}

// ---------------------------------------------------------------- fault peer

class FaultPeerTransfer : public ::testing::Test {
protected:
    FtpLogCapture log;  // also keeps the settings (proxy) and log files private
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the log still holds the traffic here.
        if (HasFailure()) std::fprintf(stderr, "%s", Traffic(log).c_str());
    }
    // Members are destroyed in reverse order: first the connection p, then this folder with its
    // files, and the log capture last.
    TempFolder local;
    LFileTransferProtocol p;
    std::string target() const { return local.path + "/file.bin"; }
    bool LogOn(FtpFaultPeer& peer)
    {
        LProcessInterfaceVoid never;
        // The two false arguments ask for neither TLS nor implicit TLS, in the order
        // RealServerTransfer::LogOn passes them. ProcessFtpLogOnServer returns 0 on success.
        return ProcessFtpLogOnServer(never, p, peer.Server().c_str(), "u", "p", false, false) == 0;
    }
};

struct DownloadCase {
    const char* name;
    FtpFaultPeer::Plan plan;
    // 0 when the whole file arrived, 2 when the download failed. A stop gives 1 and is tested
    // separately.
    int result;
    const char* errorText;  // expected in the error text ("" none)
};

// Each case starts from a copy of one plan, a peer that serves 300000 bytes, and changes only the
// fields its name speaks of. What a case does not set stays at the plan's defaults.
std::vector<DownloadCase> DownloadCases()
{
    const std::string file = Binary(300000);
    std::vector<DownloadCase> cases;
    FtpFaultPeer::Plan plan;
    plan.file = file;
    {
        DownloadCase c{"refused", plan, 2, "No such file."};
        c.plan.retrReply = "550 No such file.\r\n";
        cases.push_back(c);
    }
    {
        // The data connection breaks after 100000 of 300000 bytes. A success reply on the control
        // connection must not outweigh that, and as the server named no error, the error text
        // stays empty.
        DownloadCase c{"reset midway, 226", plan, 2, ""};
        c.plan.dropAfter = 100000;
        c.plan.resetData = true;
        cases.push_back(c);
    }
    {
        // In a stream transfer the end of the file is just the close of the data connection, so an
        // early close looks like a normal end. Only the known size shows the loss: 100000 received
        // against 300000 announced.
        DownloadCase c{"closed early, 226, size known", plan, 2, ""};
        c.plan.dropAfter = 100000;
        cases.push_back(c);
    }
    {
        // The expected error text is the server's final reply without its code and line end.
        DownloadCase c{"closed early, 426", plan, 2, "Connection closed; transfer aborted."};
        c.plan.dropAfter = 100000;
        c.plan.finalReply = "426 Connection closed; transfer aborted.\r\n";
        cases.push_back(c);
    }
    {
        DownloadCase c{"closed early, 451", plan, 2, "Local error."};
        c.plan.dropAfter = 100000;
        c.plan.finalReply = "451 Local error.\r\n";
        cases.push_back(c);
    }
    {
        // With no size to compare, the orderly close and the 226 are all there is to go by, and
        // together they count as a whole file.
        DownloadCase c{"whole, size unknown, 226", plan, 0, ""};
        c.plan.sizeKnown = false;
        cases.push_back(c);
    }
    {
        // The reverse of an early close: all 300000 bytes are there and match the size, so the 426
        // does not turn the download into a failure and leaves no error text.
        DownloadCase c{"whole, size known, 426", plan, 0, ""};
        c.plan.finalReply = "426 Connection closed.\r\n";
        cases.push_back(c);
    }
    {
        // Zero bytes is a valid result: the old local file must be replaced by an empty one, not
        // kept as if nothing had come.
        DownloadCase c{"empty file", plan, 0, ""};
        c.plan.file.clear();
        cases.push_back(c);
    }
    return cases;
}

TEST_F(FaultPeerTransfer, DownloadOutcomes)
{
    for (const DownloadCase& c : DownloadCases()) {
        SCOPED_TRACE(c.name);
        // Every case gets its own peer, while the connection object p is shared by all of them,
        // which is why the loop ends with CloseConnection.
        FtpFaultPeer peer(c.plan);
        ASSERT_TRUE(LogOn(peer));
        WriteFile(target(), "the old file");
        RecordingJob job;
        // Starts as "x" so that the cases expecting "" prove that the download clears the buffer,
        // rather than leaving it untouched.
        char error[260] = "x";
        EXPECT_EQ(c.result, ProcessFtpDownload(job, p, "file.bin", target().c_str(), error));
        EXPECT_STREQ(c.errorText, error);
        if (c.result == 0)
            EXPECT_EQ(c.plan.file, ReadFile(target()));
        else
            EXPECT_EQ("the old file", ReadFile(target())) << "a failed download changed the local file";
        // The planted file must be the only name in the folder, so this catches a temporary file
        // after a success as well as after a failure.
        EXPECT_EQ(std::vector<std::string>{"file.bin"}, FolderNames(local.path)) << "temporary file left";
        EXPECT_TRUE(InStep(p));
        p.CloseConnection();
    }
}

TEST_F(FaultPeerTransfer, DownloadIntoAMissingFileCreatesIt)
{
    FtpFaultPeer::Plan plan;
    plan.file = "hello";
    FtpFaultPeer peer(plan);
    ASSERT_TRUE(LogOn(peer));
    RecordingJob job;
    EXPECT_EQ(0, ProcessFtpDownload(job, p, "hello.txt", target().c_str(), nullptr));
    EXPECT_EQ("hello", ReadFile(target()));
    EXPECT_EQ((std::vector<std::string>{"Preparing for download...", "Downloading file..."}), job.phases);
    EXPECT_DOUBLE_EQ(1.0, job.lastProgress);
    // The commands: the size first, then TYPE I, PASV and RETR.
    std::vector<std::string> sent = peer.Commands();
    auto at = [&](const std::string& s) {
        for (size_t i = 0; i < sent.size(); ++i)
            if (sent[i] == s) return (int)i;
        return -1;
    };
    EXPECT_LT(at("SIZE hello.txt"), at("PASV"));
    // The type has to be set before RETR, since a transfer in ASCII type may change line ends on
    // the way.
    EXPECT_LT(at("TYPE I"), at("RETR hello.txt"));
}

// A size the listing gave spares the SIZE before the transfer; when the bytes received differ
// from it, the server's SIZE after the transfer decides: a file that changed since it was listed
// arrives whole, a cut one still fails and leaves the old file.
TEST_F(FaultPeerTransfer, DownloadWithAListedSize)
{
    const std::string file = Binary(300000);
    // The right size, 300000 listed and received, needs no query. With 1000 listed and 300000
    // received, one SIZE answers 300000 and the download succeeds. With 300000 listed but 100000
    // received, that same SIZE confirms the loss and the result is 2. A dropAfter of npos lets the
    // peer send everything.
    struct Case {
        const char* name;
        uint64_t listed;
        size_t dropAfter;
        int result;
        size_t sizeQueries;
    } cases[] = {
        {"listed size right", file.size(), std::string::npos, 0, 0},
        {"file grew since the listing", 1000, std::string::npos, 0, 1},
        {"cut midway", file.size(), 100000, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpFaultPeer::Plan plan;
        plan.file = file;
        plan.dropAfter = c.dropAfter;
        FtpFaultPeer peer(plan);
        ASSERT_TRUE(LogOn(peer));
        WriteFile(target(), "the old file");
        LFtpTransferOptions options;
        options.hasListedSize = true;
        options.listedSize = c.listed;
        RecordingJob job;
        EXPECT_EQ(c.result, ProcessFtpDownload(job, p, "file.bin", target().c_str(), nullptr, &options));
        EXPECT_EQ(c.result == 0 ? file : "the old file", ReadFile(target()));
        // Counted before InStep and for this peer only, so the number covers just the SIZE
        // commands of the one download.
        EXPECT_EQ(c.sizeQueries, peer.Count("SIZE"));
        EXPECT_EQ(std::vector<std::string>{"file.bin"}, FolderNames(local.path)) << "temporary file left";
        EXPECT_TRUE(InStep(p));
        p.CloseConnection();
    }
}

// TYPE I goes once per connection while nothing else changes the type; a listing's TYPE A, a
// TYPE sent by another way and a new log-on make the next transfer send it again.
TEST_F(FaultPeerTransfer, TypeIsSentOnlyWhenItChanges)
{
    FtpFaultPeer::Plan plan;
    plan.file = "hello";
    plan.listing = {"-rw-r--r-- 1 u g 5 Jan 01 2024 hello.txt"};
    FtpFaultPeer peer(plan);
    ASSERT_TRUE(LogOn(peer));
    RecordingJob job;
    LProcessInterfaceVoid never;
    // Picks the TYPE commands out of all that the peer has received so far. The list grows over
    // the whole test, so each check states the full history and not only the latest step.
    auto types = [&] {
        std::vector<std::string> out;
        for (const std::string& line : peer.Commands())
            if (line.compare(0, 5, "TYPE ") == 0) out.push_back(line);
        return out;
    };
    EXPECT_EQ(0, ProcessFtpDownload(job, p, "file.bin", target().c_str(), nullptr));
    // The second download in a row must add no TYPE, so the list after it still has one entry.
    EXPECT_EQ(0, ProcessFtpDownload(job, p, "file.bin", target().c_str(), nullptr));
    EXPECT_EQ((std::vector<std::string>{"TYPE I"}), types());
    LFileTransferProtocolDirIterator list;
    EXPECT_EQ(0, list._LoadList(never, p, "*"));
    EXPECT_EQ(0, ProcessFtpDownload(job, p, "file.bin", target().c_str(), nullptr));
    EXPECT_EQ((std::vector<std::string>{"TYPE I", "TYPE A", "TYPE I"}), types());
    // Sent through the general command function and not by the transfer code. The remembered type
    // has to follow this path too, or the next download would run in ASCII type.
    EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(never, p, "TYPE A\r\n"));
    EXPECT_EQ(0, ProcessFtpDownload(job, p, "file.bin", target().c_str(), nullptr));
    EXPECT_EQ((std::vector<std::string>{"TYPE I", "TYPE A", "TYPE I", "TYPE A", "TYPE I"}), types());
    // Logs on again to the same peer, whose command list carries on. A new session starts with the
    // server's own default type, so what was remembered from the old one no longer holds.
    ASSERT_TRUE(LogOn(peer));
    EXPECT_EQ(0, ProcessFtpDownload(job, p, "file.bin", target().c_str(), nullptr));
    // The five TYPE commands checked above and one more after the new log-on.
    EXPECT_EQ(6u, types().size());
    EXPECT_EQ("hello", ReadFile(target()));
    EXPECT_TRUE(InStep(p));
}

TEST_F(FaultPeerTransfer, StoppedDownloadSendsAborKeepsTheOldFileAndStaysInStep)
{
    FtpFaultPeer::Plan plan;
    plan.file = Binary(2000000);
    plan.chunk = 16384;
    // 2000000 bytes in chunks of 16384 are 123 chunks, and with 5 ms for each the transfer lasts
    // about 0.6 s. The stop at 0.2 of the file therefore comes while the peer is still sending.
    plan.chunkDelayMs = 5;
    FtpFaultPeer peer(plan);
    ASSERT_TRUE(LogOn(peer));
    WriteFile(target(), "the old file");
    RecordingJob job;
    job.stopAt = 0.2;
    char error[260];
    EXPECT_EQ(1, ProcessFtpDownload(job, p, "file.bin", target().c_str(), error));
    // Exactly one ABOR may go out. A server can answer it with two replies, one for the transfer
    // and one for the ABOR itself, and the InStep check fails if either is left unread.
    EXPECT_EQ(1u, peer.Count("ABOR"));
    EXPECT_EQ("the old file", ReadFile(target()));
    EXPECT_EQ(std::vector<std::string>{"file.bin"}, FolderNames(local.path));
    EXPECT_TRUE(InStep(p));
}

// NOOPs keep the control connection alive; their answers may come at once or only after the
// transfer, and either way none is left to answer a later command.
TEST_F(FaultPeerTransfer, NoopsDuringASlowDownloadAreAnsweredAndCounted)
{
    for (bool answeredAtOnce : {true, false}) {
        SCOPED_TRACE(answeredAtOnce ? "answered at once" : "answered after the transfer");
        FtpFaultPeer::Plan plan;
        plan.file = Binary(200000);
        plan.chunk = 8192;
        // 200000 bytes in chunks of 8192 make 25 chunks of 20 ms each.
        plan.chunkDelayMs = 20;  // about 0.5 s in all
        plan.noopDuringTransfer = answeredAtOnce;
        FtpFaultPeer peer(plan);
        ASSERT_TRUE(LogOn(peer));
        LFtpTransferOptions options;
        options.noopIntervalMs = 100;
        RecordingJob job;
        EXPECT_EQ(0, ProcessFtpDownload(job, p, "file.bin", target().c_str(), nullptr, &options));
        EXPECT_EQ(plan.file, ReadFile(target()));
        // An interval of 100 ms leaves room for about four NOOPs in half a second; asking for two
        // gives slack on a busy machine. The count has to be taken before InStep, which sends a
        // NOOP of its own.
        EXPECT_GE(peer.Count("NOOP"), 2u);
        EXPECT_TRUE(InStep(p));
        p.CloseConnection();
    }
}

TEST_F(FaultPeerTransfer, ResumedUploadAppendsOnlyFromAKnownSize)
{
    const std::string whole = Binary(150000);
    WriteFile(target(), whole);
    // The local file has 150000 bytes. Appending is right only when the server's size is known and
    // not larger than that; in the other cases the file is sent from byte 0 with STOR. sentFrom is
    // the offset in the local file where the sent bytes must begin.
    struct Case {
        const char* name;
        bool sizeKnown;
        size_t remote;
        const char* verb;
        size_t sentFrom;
    } cases[] = {
        {"unknown size: the whole file with STOR", false, 50000, "STOR", 0},
        {"smaller: the rest with APPE", true, 50000, "APPE", 50000},
        {"equal: nothing more with APPE", true, 150000, "APPE", 150000},
        {"larger: another file, the whole with STOR", true, 200000, "STOR", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpFaultPeer::Plan plan;
        // The remote file is the start of the local one, padded with 'x' where it has to be
        // longer. For 50000 it is the first 50000 bytes; for 200000 it is all 150000 bytes and
        // then 50000 times 'x'.
        plan.file = whole.substr(0, std::min(c.remote, whole.size())) + std::string(c.remote > whole.size() ? c.remote - whole.size() : 0, 'x');
        plan.sizeKnown = c.sizeKnown;
        FtpFaultPeer peer(plan);
        ASSERT_TRUE(LogOn(peer));
        RecordingJob job;
        // The final true asks for a resumed upload; UploadEndings passes false here.
        EXPECT_EQ(0, ProcessFtpUpload(job, p, "file.bin", target().c_str(), nullptr, true));
        EXPECT_EQ(1u, peer.Count(c.verb));
        EXPECT_EQ(0u, peer.Count(std::string(c.verb) == "STOR" ? "APPE" : "STOR"));
        // Stored is compared with only the bytes this transfer should send. For equal sizes,
        // substr(150000) of a string of 150000 bytes is valid and empty. The comparison sits
        // inside EXPECT_TRUE so that a failure prints a count and not the binary content.
        EXPECT_TRUE(peer.Stored() == whole.substr(c.sentFrom)) << peer.Stored().size() << " bytes stored";
        EXPECT_TRUE(InStep(p));
        p.CloseConnection();
    }
}

TEST_F(FaultPeerTransfer, UploadEndings)
{
    const std::string whole = Binary(70000);
    WriteFile(target(), whole);
    // After a 426 the size on the server decides: 70000 matches the local file and counts as
    // success, 1000 does not and gives the server's text. A 451 fails in any case. The refused
    // case has no final reply, because the 553 ends the command before any data is sent.
    struct Case {
        const char* name;
        std::string storReply, finalReply;
        size_t remoteSize;
        int result;
        const char* errorText;
    } cases[] = {
        {"226", "150 Ok.\r\n", "226 Done.\r\n", 0, 0, ""},
        {"426 with the whole file there", "150 Ok.\r\n", "426 Closed.\r\n", 70000, 0, ""},
        {"426 with part of it", "150 Ok.\r\n", "426 Closed.\r\n", 1000, 2, "Closed."},
        {"451", "150 Ok.\r\n", "451 Disk trouble.\r\n", 0, 2, "Disk trouble."},
        {"refused", "553 Not allowed.\r\n", "", 0, 2, "Not allowed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpFaultPeer::Plan plan;
        // The peer's file is made of 'r' and so differs from the local bytes. It only supplies the
        // size that the server reports, which is what the two 426 cases depend on.
        plan.file = std::string(c.remoteSize, 'r');
        plan.storReply = c.storReply;
        plan.storFinalReply = c.finalReply;
        FtpFaultPeer peer(plan);
        ASSERT_TRUE(LogOn(peer));
        RecordingJob job;
        char error[260] = "x";
        EXPECT_EQ(c.result, ProcessFtpUpload(job, p, "file.bin", target().c_str(), error, false));
        EXPECT_STREQ(c.errorText, error);
        EXPECT_TRUE(InStep(p));
        p.CloseConnection();
    }
}

TEST_F(FaultPeerTransfer, StoppedUploadSendsAborAndStaysInStep)
{
    WriteFile(target(), Binary(4000000));
    FtpFaultPeer::Plan plan;
    FtpFaultPeer peer(plan);
    ASSERT_TRUE(LogOn(peer));
    RecordingJob job;
    // A tenth of 4000000 bytes is 400000, so the stop comes with most of the file still unsent.
    // The small piece size below gives the upload many points at which it can notice the stop.
    job.stopAt = 0.1;
    LFtpTransferOptions options;
    options.pieceBytes = 4096;
    EXPECT_EQ(1, ProcessFtpUpload(job, p, "file.bin", target().c_str(), nullptr, false, &options));
    EXPECT_EQ(1u, peer.Count("ABOR"));
    EXPECT_TRUE(InStep(p));
}

TEST(LFtpMakeLocalPath, OnlySafeNamesBecomeLocalPaths)
{
    // A name is accepted only when it is one plain file name. Anything with a slash, the two dot
    // names and the empty name are refused, while spaces and letters outside ASCII are fine.
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"report.txt", true}, {"name with spaces ü.txt", true}, {"../x", false}, {"..", false}, {".", false}, {"a/b", false}, {"", false}, {"/etc/passwd", false}};
    for (const Case& c : cases) {
        // Starts as "x" because a refused name must leave an empty string behind, so a caller that
        // overlooks the result does not go on with an old path.
        char out[260] = "x";
        EXPECT_EQ(c.ok, LFtpMakeLocalPath(out, "/tmp/target", c.name)) << c.name;
        EXPECT_EQ(c.ok ? std::string("/tmp/target/") + c.name : std::string(), out) << c.name;
    }
    char out[260];
    // The folder and its slash take 12 characters, so with 255 more and the final zero 268 bytes
    // would be needed where 260 are available. The name is refused and not cut, since a cut name
    // would be a different file.
    EXPECT_FALSE(LFtpMakeLocalPath(out, "/tmp/target", std::string(255, 'n').c_str())) << "too long";
}

// A listing with hostile names: only the safe entry is downloaded, and nothing lands outside the
// chosen folder.
TEST_F(FaultPeerTransfer, HostileListingNamesWriteNothingOutsideTheFolder)
{
    FtpFaultPeer::Plan plan;
    plan.file = "content";
    plan.listing = {"-rw-r--r--    1 0        0               7 Jan 01  2024 ../evil",
                    "-rw-r--r--    1 0        0               7 Jan 01  2024 a/b",
                    "-rw-r--r--    1 0        0               7 Jan 01  2024 good.txt"};
    FtpFaultPeer peer(plan);
    ASSERT_TRUE(LogOn(peer));
    TempFolder outer;
    // The target folder lies one level inside another temporary folder, so a file written through
    // "../evil" would land in outer, where the check below sees it.
    const std::string inner = outer.path + "/inner";
    ASSERT_EQ(0, mkdir(inner.c_str(), 0755));
    RecordingJob job;
    LFileTransferProtocolDirIterator listing;
    ASSERT_EQ(0, listing._LoadList(job, p, "*"));
    int downloads = 0;
    // Walks the listing as a caller would: each name goes through LFtpMakeLocalPath, and one that
    // is refused is skipped without ending the loop.
    for (LFileTransferProtocolDirIterator::Item* item = listing.GetCurrent(); item; item = item->next) {
        char path[260];
        if (!LFtpMakeLocalPath(path, inner.c_str(), item->name)) continue;
        EXPECT_EQ(0, ProcessFtpDownload(job, p, item->name, path, nullptr));
        ++downloads;
    }
    EXPECT_EQ(1, downloads);
    EXPECT_EQ(std::vector<std::string>{"inner"}, FolderNames(outer.path));
    EXPECT_EQ(std::vector<std::string>{"good.txt"}, FolderNames(inner));
    // A local path whose last part is not a usable name is refused before anything is sent.
    const size_t before = peer.Commands().size();
    EXPECT_EQ(2, ProcessFtpDownload(job, p, "x", (inner + "/..").c_str(), nullptr));
    EXPECT_EQ(before, peer.Commands().size());
    EXPECT_TRUE(InStep(p));
}

// ---------------------------------------------------------------- scripted peer

// The test's rows first, then a server that logs on, knows the size and opens data connections.
FtpConversation TransferTable(FtpConversation rows, size_t size)
{
    // The standard rows follow the test's rows, so a test can bring its own answer to a command
    // listed here, as the late SIZE case does. RETR has no row, because how it is answered is what
    // the tests vary.
    FtpConversation standard = {
        Answer("USER *", "331 Password please\r\n"),
        Answer("PASS *", "230 Logged on\r\n"),
        Answer("FEAT", "211-Features:\r\n SIZE\r\n211 End\r\n"),
        Answer("TYPE *", "200 Type set\r\n"),
        Answer("SIZE *", "213 " + std::to_string(size) + "\r\n"),
        {"PASV", {{Passive()}}},
        Answer("NOOP", "200 NOOP ok\r\n"),
        Answer("PWD", "257 \"/\" is current\r\n"),
        {"ABOR", {{CloseData(), Reply("226 Aborted\r\n")}}},
    };
    rows.insert(rows.end(), standard.begin(), standard.end());
    return rows;
}

struct EndlessCase {
    const char* name;
    FtpConversation rows;
    long stopAfterMs;     // -1: never stopped
    bool afterWholeFile;  // stopAfterMs counts from when the whole file had come
    int result;
    // Text that the error log must contain; an empty string skips that check.
    const char* logged;
};

// Stops stopAfterMs after its start, or after the progress reached the whole file.
class LateStopJob : public LProcessInterfaceVoid {
public:
    LateStopJob(long stopAfterMs, bool afterWholeFile)
        : stopAfterMs_(stopAfterMs), afterWholeFile_(afterWholeFile), start_(TestNowMs()) {}
    void SetProgress(double fraction) override
    {
        // Only the first report of the whole file sets the time, so repeated reports of 1.0 do not
        // push the stop back.
        if (fraction >= 1.0 && !whole_) whole_ = TestNowMs();
    }
    bool IsToStop() override
    {
        // whole_ is 0 until the whole file has come, and the test for 0 keeps the job running
        // until then; without it the difference would be the full clock value and stop at once.
        // With stopAfterMs 200 and the whole file at 1000, the stop begins at 1200.
        long long from = afterWholeFile_ ? whole_ : start_;
        return stopAfterMs_ >= 0 && from != 0 && TestNowMs() - from >= stopAfterMs_;
    }

private:
    long stopAfterMs_;
    bool afterWholeFile_;
    long long start_, whole_ = 0;
};

// A server that never ends a transfer, or never answers, cannot hold a download: preliminary
// replies are bounded and a stop reaches every wait. The old file stays, no temporary file is
// left, and the connection is closed or in step.
TEST_F(FaultPeerTransfer, ServerThatNeverEndsCannotHoldADownload)
{
    const std::string file = Binary(50000);
    // Sends the complete file and closes the data connection but gives no final reply, so the
    // client is left waiting on the control connection. The scripts below differ in what follows.
    FtpScriptActions whole = {Reply("150 Opening\r\n"), AcceptData(), SendData(file), CloseData()};
    FtpScriptActions working = whole;
    // 200 replies at 50 ms each keep coming for 10 s, twice the limit checked below, so a download
    // that merely waited for the script to run out would fail.
    for (int i = 0; i < 200; ++i) {
        working.push_back(Pause(50));
        working.push_back(Reply("150 still working\r\n"));
    }
    FtpScriptActions silent = whole;
    silent.push_back(Pause(30000));
    silent.push_back(Reply("226 Late\r\n"));
    // The first case has no stop, so only the bound on preliminary replies can end it, as a
    // failure. The next two are stopped 200 ms after the whole file came. The last is stopped
    // before any data, while SIZE is held back for 1500 ms, so its time counts from the start.
    EndlessCase cases[] = {
        {"1xx without end", {{"RETR file.bin", {working}}}, -1, false, 2, "preliminary replies without end"},
        {"1xx without end, stopped", {{"RETR file.bin", {working}}}, 200, true, 1, "Stopped while the server"},
        {"final reply late, stopped", {{"RETR file.bin", {silent}}}, 200, true, 1, "Stopped while the server"},
        {"size answered late, stopped", {{"SIZE *", {{Pause(1500), Reply("213 1\r\n")}}}}, 300, false, 1, ""},
    };
    for (const EndlessCase& c : cases) {
        SCOPED_TRACE(c.name);
        FtpScriptPeer peer(TransferTable(c.rows, file.size()));
        LProcessInterfaceVoid never;
        ASSERT_EQ(0, ProcessFtpLogOnServer(never, p, peer.Address().c_str(), "u", "p", false, false));
        WriteFile(target(), "the old file");
        // Built right before the download, because its clock starts in the constructor and a
        // log-on would otherwise use up part of the time.
        LateStopJob job(c.stopAfterMs, c.afterWholeFile);
        long long start = TestNowMs();
        EXPECT_EQ(c.result, ProcessFtpDownload(job, p, "file.bin", target().c_str(), nullptr));
        EXPECT_LT(TestNowMs() - start, 5000);
        if (*c.logged) EXPECT_TRUE(log.Has(c.logged, LLOG_LEVEL_ERROR)) << c.logged;
        EXPECT_EQ("the old file", ReadFile(target()));
        EXPECT_EQ(std::vector<std::string>{"file.bin"}, FolderNames(local.path));
        // Closing is accepted here, unlike in most tests above: the server still owes its final
        // reply, and a connection kept open would have to wait for it.
        EXPECT_TRUE(InStepOrClosed(p));
        p.CloseConnection();
        // Two of the cases look for the same text, so without this the log of the earlier one
        // would satisfy the later one.
        log.Clear();
    }
}

// ---------------------------------------------------------------- real servers

struct ServerCase {
    FtpTestServer::Kind kind;
    FtpTestServer::Tls tls;
};

// GoogleTest finds this function through the type of its argument, so it has to stay in the same
// namespace as ServerCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const ServerCase& c, std::ostream* os)
{
    *os << FtpTestServer::KindName(c.kind) << "/" << FtpTestServer::TlsName(c.tls);
}

// Runs each test once for every server and TLS mode listed at INSTANTIATE_TEST_SUITE_P, with a
// newly started server and a fresh log-on each time.
class RealServerTransfer : public ::testing::TestWithParam<ServerCase> {
protected:
    FtpLogCapture log;
    FtpTestServer server;
    LFileTransferProtocol p;
    TempFolder local;

    void SetUp() override
    {
        FtpTestServer::Options options;
        options.kind = GetParam().kind;
        options.tls = GetParam().tls;
        std::string error;
        ASSERT_TRUE(server.Start(options, &error)) << error;
        // Has to come before the log-on, which checks the server's certificate against this file.
        // The setting belongs to no object and would outlast the test, so TearDown takes it back;
        // GoogleTest calls TearDown even when an assertion in SetUp failed.
        LTLSSetExtraCAFile(server.CaFile().c_str());
        ASSERT_TRUE(LogOn());
    }
    void TearDown() override
    {
        LTLSSetExtraCAFile(nullptr);
        if (HasFailure()) std::fprintf(stderr, "%s", Traffic(log).c_str());
    }
    bool LogOn()
    {
        LProcessInterfaceVoid never;
        const std::string where = server.Host() + ":" + std::to_string(server.Port());
        const bool tls = GetParam().tls != FtpTestServer::Tls::None;
        // Implicit TLS passes true for both flags, explicit TLS true and false, and a plain
        // connection false for both.
        return ProcessFtpLogOnServer(never, p, where.c_str(), server.User().c_str(), server.Password().c_str(), tls,
                                     GetParam().tls == FtpTestServer::Tls::Implicit) == 0;
    }
    // The path as the server sees it. The same file on disk is server.Root() + "/" + this path.
    std::string Remote(const std::string& name) { return server.UploadFolder() + "/" + name; }
};

TEST_P(RealServerTransfer, UploadAndDownloadByteForByte)
{
    // The sizes cover no data at all, a single byte, and 3145745 bytes, which is not a multiple of
    // a usual block size. The last name has spaces and letters outside ASCII to test how names are
    // sent.
    struct File {
        const char* name;
        size_t size;
    } files[] = {{"empty.bin", 0}, {"one.bin", 1}, {"all bytes.bin", 3 * 1024 * 1024 + 17}, {"name with spaces ü é.bin", 4000}};
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        const std::string bytes = Binary(f.size);
        const std::string source = local.path + "/source";
        const std::string back = local.path + "/" + f.name;
        WriteFile(source, bytes);
        RecordingJob job;
        char error[260];
        const time_t stamp = 1577934245;  // 2020-01-02 03:04:05 UTC
        const timeval times[2] = {{stamp, 0}, {stamp, 0}};
        // Sets the source's times before the upload, so that a time equal to the stamp on the
        // server cannot come from the moment of the upload.
        ASSERT_EQ(0, utimes(source.c_str(), times));
        ASSERT_EQ(0, ProcessFtpUpload(job, p, Remote(f.name).c_str(), source.c_str(), error, false)) << error;
        EXPECT_TRUE(ReadFile(server.Root() + "/" + Remote(f.name)) == bytes) << "on the server";
        if (p.flags & kLFtpMfmt) {  // the server was told the local time
            struct stat st;
            ASSERT_EQ(0, stat((server.Root() + "/" + Remote(f.name)).c_str(), &st));
            EXPECT_EQ(stamp, st.st_mtime);
        }
        // Longer than the files of 0 and 1 byte, so remains of the old copy would show in the
        // comparison.
        WriteFile(back, "an older local copy");
        ASSERT_EQ(0, ProcessFtpDownload(job, p, Remote(f.name).c_str(), back.c_str(), error)) << error;
        EXPECT_TRUE(ReadFile(back) == bytes) << "downloaded";
        // The folder also holds the source and the copies of earlier rounds, so the check looks
        // for names that begin with .ltmp; rfind with position 0 returns 0 only for those.
        for (const std::string& name : FolderNames(local.path))
            EXPECT_NE(0u, name.rfind(".ltmp", 0)) << "temporary file left: " << name;
    }
    EXPECT_TRUE(InStep(p));
}

// Several transfers on one log-on: vsftpd and proftpd accept each secured data connection only
// when it resumes the control connection's TLS session.
TEST_P(RealServerTransfer, SeveralTransfersOnOneLogOn)
{
    const std::string source = local.path + "/source";
    WriteFile(source, Binary(1000));
    RecordingJob job;
    char error[260];
    EXPECT_EQ(0, ProcessFtpUpload(job, p, Remote("a.bin").c_str(), source.c_str(), error, false)) << error;
    EXPECT_EQ(0, ProcessFtpUpload(job, p, Remote("b.bin").c_str(), source.c_str(), error, false)) << error;
    EXPECT_EQ(0, ProcessFtpDownload(job, p, Remote("a.bin").c_str(), (local.path + "/a.bin").c_str(), error)) << error;
    EXPECT_TRUE(InStep(p));
}

TEST_P(RealServerTransfer, StoppedDownloadLeavesTheOldFileAndTheConnectionUsable)
{
    const std::string bytes = Binary(8 * 1024 * 1024);
    // Written straight into the server's folder, so the test does not depend on a working upload.
    WriteFile(server.Root() + "/" + Remote("big.bin"), bytes);
    const std::string target = local.path + "/big.bin";
    WriteFile(target, "the old file");
    RecordingJob job;
    job.stopAt = 0.1;
    LFtpTransferOptions options;
    options.pieceBytes = 4096;
    char error[260];
    EXPECT_EQ(1, ProcessFtpDownload(job, p, Remote("big.bin").c_str(), target.c_str(), error, &options));
    EXPECT_EQ("the old file", ReadFile(target));
    // The planted file alone may remain: the data received before the stop is gone together with
    // its temporary file.
    EXPECT_EQ(std::vector<std::string>{"big.bin"}, FolderNames(local.path));
    EXPECT_TRUE(InStep(p)) << error;
}

TEST_P(RealServerTransfer, StoppedUploadLeavesTheConnectionUsable)
{
    const std::string source = local.path + "/big.bin";
    WriteFile(source, Binary(8 * 1024 * 1024));
    RecordingJob job;
    job.stopAt = 0.1;
    LFtpTransferOptions options;
    options.pieceBytes = 4096;
    char error[260];
    EXPECT_EQ(1, ProcessFtpUpload(job, p, Remote("big.bin").c_str(), source.c_str(), error, false, &options));
    EXPECT_TRUE(InStep(p)) << error;
}

TEST_P(RealServerTransfer, MissingRemoteFileFailsWithTheServersText)
{
    const std::string target = local.path + "/missing.bin";
    WriteFile(target, "the old file");
    RecordingJob job;
    char error[260];
    EXPECT_EQ(2, ProcessFtpDownload(job, p, Remote("missing.bin").c_str(), target.c_str(), error));
    // The wording differs from server to server, so the test only asks that there is some text.
    EXPECT_NE('\0', error[0]);
    EXPECT_EQ("the old file", ReadFile(target));
    EXPECT_TRUE(InStep(p));
}

using K = FtpTestServer::Kind;
using T = FtpTestServer::Tls;
// The vsftpd and proftpd servers run plain, with explicit and with implicit TLS; the other two run
// plain and with explicit TLS only. The function at the end gives each case a readable name in the
// test output.
INSTANTIATE_TEST_SUITE_P(
    Servers, RealServerTransfer,
    ::testing::Values(ServerCase{K::Vsftpd, T::None}, ServerCase{K::Vsftpd, T::Explicit},
                      ServerCase{K::Vsftpd, T::Implicit}, ServerCase{K::Proftpd, T::None},
                      ServerCase{K::Proftpd, T::Explicit}, ServerCase{K::Proftpd, T::Implicit},
                      ServerCase{K::PureFtpd, T::None}, ServerCase{K::PureFtpd, T::Explicit},
                      ServerCase{K::Pyftpdlib, T::None}, ServerCase{K::Pyftpdlib, T::Explicit}),
    [](const ::testing::TestParamInfo<ServerCase>& info) { return FtpTestServer::CaseName(info.param.kind, info.param.tls); });

// A server that reads slower than the engine writes: the socket fills, so a plain upload's
// sends from the file come back partial and a TLS session keeps records back between sends;
// every byte must have gone before the end of the file.
class SlowReaderTransfer : public ::testing::TestWithParam<FtpTestServer::Tls> {};

TEST_P(SlowReaderTransfer, UploadArrivesWholeWhenTheSocketFills)
{
    FtpLogCapture log;
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Vsftpd;
    options.tls = GetParam();
    // At 6 MiB per second the file of 9 MiB and 5 bytes takes about 1.5 s, far longer than the
    // local connection itself would need, so the sender runs ahead and fills the socket. The 5
    // extra bytes leave a short last piece that is easily lost if the end is handled too early.
    options.maxRate = 6 * 1024 * 1024;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    LTLSSetExtraCAFile(server.CaFile().c_str());
    LFileTransferProtocol p;
    LProcessInterfaceVoid never;
    const std::string where = server.Host() + ":" + std::to_string(server.Port());
    ASSERT_EQ(0, ProcessFtpLogOnServer(never, p, where.c_str(), server.User().c_str(), server.Password().c_str(),
                                       GetParam() != FtpTestServer::Tls::None, false));
    TempFolder local;
    const std::string bytes = Binary(9 * 1024 * 1024 + 5);
    WriteFile(local.path + "/source", bytes);
    RecordingJob job;
    char text[260];
    const std::string remote = server.UploadFolder() + "/slow.bin";
    EXPECT_EQ(0, ProcessFtpUpload(job, p, remote.c_str(), (local.path + "/source").c_str(), text, false)) << text;
    // Reads the file from the server's disk, so a success result with missing or repeated bytes
    // still fails.
    EXPECT_TRUE(ReadFile(server.Root() + "/" + remote) == bytes);
    EXPECT_TRUE(InStep(p));
    LTLSSetExtraCAFile(nullptr);
}

INSTANTIATE_TEST_SUITE_P(PlainAndTls, SlowReaderTransfer,
                         ::testing::Values(FtpTestServer::Tls::None, FtpTestServer::Tls::Explicit),
                         [](const ::testing::TestParamInfo<FtpTestServer::Tls>& info) {
                             return std::string(FtpTestServer::TlsName(info.param));
                         });

}  // namespace
