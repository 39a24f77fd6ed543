// Conversations on the control connection with data connections: a scripted peer plays the
// server; every test checks what the peer received, and ends with a NOOP and a PWD that must get
// their own replies.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "net/LFileTransferProtocol.h"
#include "net/LFtpLogOn.h"
#include "support/FtpScriptPeer.h"
#include "support/FtpTestLog.h"
#include "support/TestJob.h"

namespace {

using Lines = std::vector<std::string>;

// The test's rows first, then the log-on and the commands every conversation ends with.
FtpConversation Standard(FtpConversation rows)
{
    FtpConversation standard = {
        Answer("USER *", "331 Password please\r\n"),
        Answer("PASS *", "230 Logged on\r\n"),
        Answer("NOOP", "200 NOOP ok\r\n"),
        Answer("PWD", "257 \"/home\" is current\r\n"),
        Answer("TYPE *", "200 Type set\r\n"),
        {"PASV", {{Passive("127,0,0,2")}}},  // not where the listener is: never used
    };
    // The order matters: a test's own row for PASV or PWD has to come before the standard one to
    // take its place.
    rows.insert(rows.end(), standard.begin(), standard.end());
    return rows;
}

// A test builds its own peer, logs p on to it, holds its conversation and, where the connection is
// still usable, finishes with ExpectInStep.
class FtpConversation : public ::testing::Test {
protected:
    // Declared before p and so destroyed after it.
    FtpLogCapture log;
    LFileTransferProtocol p;

    void LogOn(FtpScriptPeer& peer)
    {
        TestJob job;
        std::string address = "127.0.0.1:" + std::to_string(peer.port());
        // The calls tested here share their results: 0 for done, 1 for stopped by the job, 2 for
        // failed.
        ASSERT_EQ(0, ProcessFtpLogOnServer(job, p, address.c_str(), "tester", "secret", false, false));
    }
    // NOOP and PWD get their own replies; then the peer's record is the expected one.
    void ExpectInStep(FtpScriptPeer& peer, Lines expected)
    {
        TestJob job;
        uint16_t code = 0;
        char text[260] = {};
        // A reply left over from an earlier command would be read here in place of the 200, so
        // code and text together show that commands and replies still pair up. The text comes
        // without its code and line end.
        EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "NOOP\r\n", &code, text));
        EXPECT_EQ(200, code);
        EXPECT_STREQ("NOOP ok", text);
        char folder[260];
        EXPECT_TRUE(p.GetCurrentDirectory(folder));
        EXPECT_STREQ("/home", folder);
        // The caller lists just the commands between log-on and the closing NOOP and PWD. The
        // whole record is compared, so an extra, missing or reordered command fails the test.
        Lines all = {"USER tester", "PASS secret"};
        all.insert(all.end(), expected.begin(), expected.end());
        all.push_back("NOOP");
        all.push_back("PWD");
        EXPECT_EQ(all, peer.Commands());
    }
};

TEST_F(FtpConversation, ListReadsTheLinesFromTheControlConnectionsAddress)
{
    FtpScriptPeer peer(Standard({
        {"LIST",
         {{Reply("150 Here it comes\r\n"), AcceptData(),
           SendData("-rw-r--r-- 1 a b 5 Mar 05 14:07 one.txt\r\n\r\nlast line without an end"), CloseData(),
           Reply("226 Done\r\n")}}},
        Answer("OPTS UTF8 ON", "200 Always in UTF8 mode\r\n"),
    }));
    LogOn(peer);
    // Set by hand, so no FEAT appears in the record; the flag is what makes OPTS UTF8 ON go out
    // ahead of the listing.
    p.flags |= kLFtpUtf8;
    TestJob job;
    LStringListTemplate<char> lines;
    ASSERT_EQ(0, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
    // The data holds three lines, but the empty one is dropped, and the end of the data completes
    // the last one.
    ASSERT_EQ(2u, lines.GetCount());
    EXPECT_STREQ("-rw-r--r-- 1 a b 5 Mar 05 14:07 one.txt", lines[0]);
    EXPECT_STREQ("last line without an end", lines[1]);
    ExpectInStep(peer, {"OPTS UTF8 ON", "TYPE A", "PASV", "LIST"});
}

// Lines whose ends arrive in separate reads: a CR at the end of one, its LF in the next, a line
// in three parts, an empty line and a last line without an end after them.
TEST_F(FtpConversation, DataLinesSplitAcrossReadsAreWhole)
{
    // The pauses keep the pieces in separate reads. "second line" is put together from "sec", "ond
    // li" and "ne", and ends with a bare LF, which must count as a line end just like CR LF.
    FtpScriptPeer peer(Standard({
        {"LIST",
         {{Reply("150 Here it comes\r\n"), AcceptData(), SendData("first line\r"), Pause(60), SendData("\nsec"),
           Pause(60), SendData("ond li"), Pause(60), SendData("ne\n\r\nthird\r\nla"), Pause(60), SendData("st"),
           CloseData(), Reply("226 Done\r\n")}}},
    }));
    LogOn(peer);
    TestJob job;
    LStringListTemplate<char> lines;
    ASSERT_EQ(0, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
    ASSERT_EQ(4u, lines.GetCount());
    EXPECT_STREQ("first line", lines[0]);
    EXPECT_STREQ("second line", lines[1]);
    EXPECT_STREQ("third", lines[2]);
    EXPECT_STREQ("last", lines[3]);
    ExpectInStep(peer, {"TYPE A", "PASV", "LIST"});
}

// The peer accepts the data connection before it refuses the command, so the client holds a
// connected socket when the 550 arrives and has to close it itself.
TEST_F(FtpConversation, RefusedDataCommandLeavesNoDataSocketOpen)
{
    FtpScriptPeer peer(Standard({
        {"LIST missing", {{AcceptData(), Reply("550 No such file\r\n"), AwaitDataClose()}}},
    }));
    LogOn(peer);
    TestJob job;
    LStringListTemplate<char> lines;
    EXPECT_EQ(2, ProcessFtpSendAndWaitForDataReply(job, p, "LIST missing\r\n", lines));
    EXPECT_EQ(0u, lines.GetCount());
    ExpectInStep(peer, {"TYPE A", "PASV", "LIST missing"});
    // Read after the NOOP and PWD exchange, when the peer is past its wait for the close and has
    // recorded it.
    EXPECT_EQ((Lines{"data accepted", "data closed by client"}), peer.Events());
}

TEST_F(FtpConversation, DroppedDataConnectionFailsAndStaysInStep)
{
    // The pause gives the first bytes time to arrive, since a reset can discard data not yet read.
    // A reset is a failure, unlike an orderly close, and the 426 that follows must still be
    // consumed or NOOP would receive it.
    FtpScriptPeer peer(Standard({
        {"LIST",
         {{Reply("150 Here it comes\r\n"), AcceptData(), SendData("first line\r\nsecond li"), Pause(50),
           ResetData(), Reply("426 Connection closed; transfer aborted\r\n")}}},
    }));
    LogOn(peer);
    TestJob job;
    LStringListTemplate<char> lines;
    EXPECT_EQ(2, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
    ExpectInStep(peer, {"TYPE A", "PASV", "LIST"});
}

TEST_F(FtpConversation, StopDuringTheDataReadsTheOwedReply)
{
    FtpScriptPeer peer(Standard({
        {"LIST",
         {{Reply("150 Here it comes\r\n"), AcceptData(), SendData("first line\r\n"),
           AwaitDataClose(5000),  // the client gives up
           Reply("426 Transfer aborted\r\n")}}},
    }));
    LogOn(peer);
    // The job asks to stop after 300 ms, while the transfer is open and silent.
    TestJob job(300);
    LStringListTemplate<char> lines;
    long long start = TestNowMs();
    EXPECT_EQ(1, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
    // Well below the 5000 ms for which the peer would wait, so the client must have closed the
    // data connection by itself instead of sitting out the silence.
    EXPECT_LT(TestNowMs() - start, 2000);
    // The job must be asked often during the waits; one long blocking read would delay a stop by
    // its full length.
    EXPECT_LE(job.longestGapMs(), 400);
    ExpectInStep(peer, {"TYPE A", "PASV", "LIST"});
}

TEST_F(FtpConversation, StopBeforeThePreliminaryReplyLeavesTheFinalOneOwed)
{
    FtpScriptPeer peer(Standard({
        {"LIST",
         {{Pause(700), Reply("150 Here it comes, late\r\n"), AcceptData(), AwaitDataClose(5000),
           Reply("426 Transfer aborted\r\n")}}},
    }));
    LogOn(peer);
    // The stop at 200 ms falls before the 150, which the peer sends after 700 ms, so the call
    // returns with none of LIST's replies read.
    TestJob job(200);
    LStringListTemplate<char> lines;
    EXPECT_EQ(1, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
    // owed counts final replies still to come. The late 150 is preliminary and does not settle it;
    // the 426 does.
    EXPECT_EQ(1u, p.reader.owed);
    ExpectInStep(peer, {"TYPE A", "PASV", "LIST"});  // NOOP reads the 426 first
    EXPECT_EQ(0u, p.reader.owed);
}

// Two orders of events. During a transfer ABOR brings two replies, the 426 for RETR and the 226
// for ABOR itself. After a finished transfer RETR's 226 is already waiting, and ABOR's own reply
// is the 225.
struct AbortCase {
    const char* name;
    const char* transferEnd;  // sent before ABOR arrives ("" for none)
    const char* aborReplies;
    uint16_t code;  // what the ABOR call reports
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const AbortCase& c, std::ostream* os) { *os << c.name; }

class FtpAbort : public FtpConversation, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(FtpAbort, AborReadsTheAbortedCommandsReplyFirst)
{
    const AbortCase& c = GetParam();
    FtpScriptActions retr = {Reply("150 Opening BINARY mode data connection\r\n"), AcceptData(),
                             SendData(std::string(4096, 'x'))};
    // With no transferEnd the peer keeps the data connection open and RETR unanswered until ABOR
    // arrives.
    if (*c.transferEnd) {
        retr.push_back(CloseData());
        retr.push_back(Reply(c.transferEnd));
    }
    FtpScriptPeer peer(Standard({
        {"RETR big.bin", {retr}},
        {"ABOR", {{CloseData(), Reply(c.aborReplies)}}},
    }));
    LogOn(peer);
    TestJob job;
    LSSLSocketTCP data;
    // Opening the connection directly sends PASV without the TYPE A that a listing sends first,
    // which is why the expected record has no TYPE.
    ASSERT_EQ(0, ProcessFtpOpenPassiveDataConnection(job, p, data, false));
    uint16_t code = 0;
    // A preliminary 150 is enough for this call to return 0; RETR's final reply stays owed.
    ASSERT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "RETR big.bin\r\n", &code));
    EXPECT_EQ(150, code);
    char piece[100];
    size_t got = 0;
    // Reading one piece shows that the transfer is really running before it is given up.
    EXPECT_EQ(0, ProcessRecvReady(job, data, piece, sizeof piece, got, 5000));
    data.CloseSocketAndContext();
    EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "ABOR\r\n", &code));
    // Reporting 426 in the first case, or 226 in the second, would mean that RETR's reply was
    // taken for ABOR's.
    EXPECT_EQ(c.code, code);
    ExpectInStep(peer, {"PASV", "RETR big.bin", "ABOR"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FtpAbort,
    ::testing::Values(AbortCase{"DuringTheTransfer", "", "426 Transfer aborted\r\n226 ABOR successful\r\n", 226},
                      AbortCase{"AfterTheTransferEnded", "226 Transfer complete\r\n",
                                "225 No transfer to abort\r\n", 225}),
    [](const ::testing::TestParamInfo<AbortCase>& info) { return std::string(info.param.name); });

TEST_F(FtpConversation, AnOpenTransfersFinalReplyIsReadBeforeTheNextCommand)
{
    FtpScriptPeer peer(Standard({
        {"RETR small.txt",
         {{Reply("150 Opening data connection\r\n"), AcceptData(), SendData("small\r\n"), CloseData(),
           Reply("226 Transfer complete\r\n")}}},
    }));
    LogOn(peer);
    TestJob job;
    LSSLSocketTCP data;
    ASSERT_EQ(0, ProcessFtpOpenPassiveDataConnection(job, p, data, false));
    ASSERT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "RETR small.txt\r\n"));
    data.CloseSocketAndContext();
    char folder[260];  // the caller never read the 226
    // The unread 226 arrives before the 257. Taken as the answer to PWD, it would make this call
    // fail and shift the replies that follow by one.
    EXPECT_TRUE(p.GetCurrentDirectory(folder));
    EXPECT_STREQ("/home", folder);
    ExpectInStep(peer, {"PASV", "RETR small.txt", "PWD"});
}

TEST_F(FtpConversation, NamesWithLineBreaksNeverReachTheServer)
{
    FtpScriptPeer peer(Standard({}), {Reply("220 Script peer ready\r\n")}, {Reply("250 Done\r\n")});
    LogOn(peer);
    TestJob job;
    EXPECT_FALSE(p.SetCurrentDirectory("a\r\nDELE keep.txt"));
    EXPECT_EQ(2, ProcessFtpCreateDirectory(job, p, "b\nDELE keep.txt"));
    // The closing CR LF belongs to the command and is allowed; the single CR inside it is what
    // gets the command refused. The calls around it try CR LF and a lone LF.
    EXPECT_EQ(2, ProcessFtpSendAndWaitForReply(job, p, "STOR c\rDELE keep.txt\r\n"));
    LStringListTemplate<char> lines;
    EXPECT_EQ(2, ProcessFtpSendAndWaitForDataReply(job, p, "LIST d\r\nDELE keep.txt\r\n", lines));
    EXPECT_TRUE(log.Has("holds a line break", LLOG_LEVEL_ERROR));
    EXPECT_FALSE(p.SetCurrentDirectory(std::string(300, 'a').c_str()));  // never cut to fit
    // An empty list means that none of the five calls sent anything, not even the TYPE A or PASV
    // of the listing.
    ExpectInStep(peer, {});
}

TEST_F(FtpConversation, FeaturesAreAskedOnceAndAgainWhileFeatFails)
{
    // FEAT has two scripts, played in turn: a refusal first, then a feature list.
    FtpScriptPeer peer(Standard({
        {"FEAT",
         {{Reply("500 FEAT not understood\r\n")},
          {Reply("211-Features:\r\n MDTM\r\n MLST type*;size*;modify*;perm;\r\n SIZE\r\n UTF8\r\n"
                 " MFMT\r\n211 End\r\n")}}},
    }));
    LogOn(peer);
    TestJob job;
    EXPECT_EQ(0, ProcessFtpCheckFeatures(job, p));
    // A refused FEAT still returns 0 and leaves SIZE assumed. Without kLFtpFeatAnswered the next
    // call asks again.
    EXPECT_EQ(kLFtpSize, p.flags);
    EXPECT_EQ(0, ProcessFtpCheckFeatures(job, p));
    // The type, size and modify facts of the MLST line get a flag of their own; perm gets none.
    EXPECT_EQ(kLFtpFeatAnswered | kLFtpSize | kLFtpMdtm | kLFtpMlstType | kLFtpMlstSize | kLFtpMlstModify |
                  kLFtpUtf8 | kLFtpMfmt,
              p.flags);                             // "MLST" offered, but not "MLSD": listings keep LIST
    EXPECT_EQ(0, ProcessFtpCheckFeatures(job, p));  // answered: not sent again
    ExpectInStep(peer, {"FEAT", "FEAT"});
}

TEST_F(FtpConversation, PassiveReplyOutOfRangeFails)
{
    // 300 does not fit in one byte of an address or port, so the reply must be refused before a
    // socket is opened.
    FtpScriptPeer peer(Standard({Answer("PASV", "227 Entering Passive Mode (127,0,0,1,300,1)\r\n")}));
    LogOn(peer);
    TestJob job;
    LSSLSocketTCP data;
    EXPECT_EQ(2, ProcessFtpOpenPassiveDataConnection(job, p, data, false));
    EXPECT_EQ(-1, data.sock);
    ExpectInStep(peer, {"PASV"});
}

TEST_F(FtpConversation, AReplyThatNeverEndsEndsAtItsLimit)
{
    FtpScriptActions stat = {Reply("211-Status follows\r\n")};
    for (int i = 0; i < 60; ++i) {
        stat.push_back(Reply(" still more\r\n"));
        stat.push_back(Pause(50));
    }
    FtpScriptPeer peer(Standard({{"STAT", {stat}}}));
    LogOn(peer);
    TestJob job;
    ASSERT_EQ(0, ProcessFtpSendCommand(job, p, "STAT\r\n", 5000));
    uint16_t code = 0;
    long long start = TestNowMs();
    // The 1000 ms cover the whole reply. A limit that began anew with each line would last until
    // the peer ran out of them, far beyond the 1600 ms allowed below.
    EXPECT_EQ(2, ProcessFtpWaitForReplyTimeout(job, p, code, nullptr, 1000));
    long long spent = TestNowMs() - start;
    EXPECT_GE(spent, 900);
    EXPECT_LT(spent, 1600);
    EXPECT_EQ(kLFtpReplyTimedOut, p.lastFailure);
    // No code is handed out for a reply whose last line was not seen, although its first line
    // began with 211.
    EXPECT_EQ(0, code);
}

// A current folder that does not fit is refused, never cut; the connection stays in step.
TEST_F(FtpConversation, CurrentFolderThatDoesNotFitIsRefused)
{
    // One slash and 258 letters make 259 characters, which with the ending NUL exactly fill a
    // buffer of 260.
    std::string fits = "/" + std::string(258, 'f');
    // A doubled quote in the reply stands for one in the path. Slash, 256 letters, quote and x
    // make 259 and fit; with 257 letters they make 260 and leave no room for the NUL.
    struct Case {
        std::string reply;
        bool ok;
        std::string path;
    } cases[] = {
        {"257 \"" + fits + "\"\r\n", true, fits},
        {"257 \"/" + std::string(300, 'l') + "\" is current\r\n", false, ""},  // longer than 259
        {"257 \"/" + std::string(256, 'q') + "\"\"x\" is current\r\n", true, "/" + std::string(256, 'q') + "\"x"},
        {"257 \"/" + std::string(257, 'q') + "\"\"x\" is current\r\n", false, ""},  // 260 with the quote
        {"257 \"/" + std::string(200, 'u') + " is current\r\n", false, ""},         // no closing quote
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.substr(0, 40));
        // Each case gets its own peer, whose first PWD answer is the one under test and whose
        // second is the plain /home, to show that a refusal leaves the connection usable.
        FtpScriptPeer peer(Standard({{"PWD", {{Reply(c.reply)}, {Reply("257 \"/home\" is current\r\n")}}}}));
        LFileTransferProtocol protocol;
        TestJob job;
        ASSERT_EQ(0, ProcessFtpLogOnServer(job, protocol, peer.Address().c_str(), "tester", "secret", false, false));
        // The filler shows that a refused path empties the buffer, since the failing cases expect
        // an empty text here.
        char folder[260] = "unchanged";
        EXPECT_EQ(c.ok, protocol.GetCurrentDirectory(folder));
        EXPECT_EQ(c.path, folder);
        EXPECT_EQ(!c.ok, log.Has(kLFtpPwdUnusableText, LLOG_LEVEL_ERROR));
        EXPECT_TRUE(protocol.GetCurrentDirectory(folder));
        EXPECT_STREQ("/home", folder);
        // Otherwise the error of a refused case would still be found when the next case expects
        // none.
        log.Clear();
    }
}

// A stop while a command is half sent closes the connection: the rest of the line would
// otherwise be joined to the next command.
TEST_F(FtpConversation, StopInTheMiddleOfSendingACommandClosesTheConnection)
{
    // While the peer pauses, the commands pile up in the socket buffers until a send can no longer
    // finish at once.
    FtpScriptPeer peer(Standard({{"STAT", {{Pause(3000)}}}}));  // reads nothing for a while
    LogOn(peer);
    TestJob stopped(0);
    // The stop comes before a byte has gone out, so the connection is still in step and stays
    // open.
    EXPECT_EQ(1, ProcessFtpSendCommand(stopped, p, "NOOP\r\n", 5000));
    EXPECT_TRUE(p.IsOpen()) << "stopped before sending: nothing to close";
    TestJob first;
    ASSERT_EQ(0, ProcessFtpSendCommand(first, p, "STAT\r\n", 5000));
    const std::string command = "NOOP " + std::string(1000, 'n') + "\r\n";
    // Stops only once a send had to wait: the first two checks of each command come before it.
    class StopOnceWaiting : public LProcessInterfaceVoid {
    public:
        int checks = 0;
        bool IsToStop() override { return ++checks > 2; }
    } job;
    int res = 0, sent = 0;
    while (res == 0 && sent < 100000) {
        // The count starts again with each command, so the stop can strike only inside a send that
        // has to wait, not between two commands.
        job.checks = 0;
        res = ProcessFtpSendCommand(job, p, command.c_str(), 60000);
        sent += res == 0;
    }
    // A res of 0 here means that the loop ran to its bound of 100000 commands of 1007 bytes
    // without filling the buffers, so nothing was tested.
    ASSERT_EQ(1, res) << "the send never had to wait";
    EXPECT_FALSE(p.IsOpen());
}

// A NOOP sent beside an open transfer owes its own answer: the transfer's final reply that comes
// first is not taken for it, and the next command gets its own reply.
TEST_F(FtpConversation, NoopBesideAnOpenTransferGetsItsOwnAnswer)
{
    // The 300 ms pause holds the 226 back so that NOOP goes out while it is still owed. The client
    // then reads 226 and 200 in that order and must report the 200 for NOOP.
    FtpScriptPeer peer(Standard({
        {"RETR small.txt",
         {{Reply("150 Opening data connection\r\n"), AcceptData(), SendData("small\r\n"), CloseData(), Pause(300),
           Reply("226 Transfer complete\r\n")}}},
    }));
    LogOn(peer);
    TestJob job;
    LSSLSocketTCP data;
    ASSERT_EQ(0, ProcessFtpOpenPassiveDataConnection(job, p, data, false));
    ASSERT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "RETR small.txt\r\n"));
    data.CloseSocketAndContext();
    ExpectInStep(peer, {"PASV", "RETR small.txt"});  // NOOP while the 226 is still to come
}

}  // namespace
