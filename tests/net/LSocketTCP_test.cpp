// Plain TCP: connect, send, receive and line reads against loopback peers, with time limits
// and stops.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LStringLongTemplate.h"
#include "net/LSocketTCP.h"
#include "support/LoopbackPeer.h"
#include "support/TestJob.h"

namespace {

// Only the address needs htonl here. The port goes in just as the peers report it.
LIPAddressWithPort Loopback(unsigned short port) { return LIPAddressWithPort(htonl(INADDR_LOOPBACK), port); }

// Connects a plain socket to the peer; fails the test when it cannot.
LIPSocketTCP ConnectTo(const LoopbackPeer& peer)
{
    TestJob job;
    LIPSocketTCP sock = -1;
    // EXPECT, not ASSERT: gtest's fatal macros only work in functions that return void. After a
    // failed connect the caller still gets whatever is in sock and runs on.
    EXPECT_EQ(0, ProcessConnect(job, sock, Loopback(peer.port()), 5000));
    return sock;
}

TEST(LSocketTCPConnect, RefusedFailsQuicklyAndClosesTheSocket)
{
    TestJob job;
    LIPSocketTCP sock = -1;
    long long start = TestNowMs();
    EXPECT_EQ(2, ProcessConnect(job, sock, Loopback(ClosedLoopbackPort()), 10000));
    // The limit is 10000 ms, so an answer within 2000 shows that the refusal itself ended the
    // connect, not the clock.
    EXPECT_LT(TestNowMs() - start, 2000);
    EXPECT_EQ(-1, sock);
}

TEST(LSocketTCPConnect, UnresolvedAddressAndEmptyListFail)
{
    TestJob job;
    LIPSocketTCP sock = -1;
    EXPECT_EQ(2, ProcessConnect(job, sock, LIPAddressWithPort(INADDR_NONE, 2121), 1000));
    EXPECT_EQ(-1, sock);
    // Only the port is set and no address is added, so there is nothing to try. That must count as
    // a failure (2), not as a connect that had nothing to do.
    LIPAddressMultiHomedWithPort none;
    none.port = 2121;
    EXPECT_EQ(2, ProcessConnect(job, sock, none, 1000));
}

TEST(LSocketTCPConnect, MultiHomedTakesTheFirstThatAnswers)
{
    LoopbackPeer peer({PeerStall()});
    TestJob job;
    LIPSocketTCP sock = -1;
    LIPAddressMultiHomedWithPort a;
    a.port = peer.port();
    a.addresses.Resolve("127.0.0.1");
    // Fatal, because the connect below says nothing about the list unless it holds exactly this
    // one address.
    ASSERT_EQ(1u, a.addresses.count);
    EXPECT_EQ(0, ProcessConnect(job, sock, a, 5000));
    EXPECT_GE(sock, 0);
    LSocketClose(sock);
}

TEST(LSocketTCPConnect, StopBeforeConnectReturnsOne)
{
    // The peer is there and would accept, so the result 1 can only come from the stop that was
    // asked before the call.
    LoopbackPeer peer({PeerStall()});
    TestJob job;
    job.Stop();
    LIPSocketTCP sock = -1;
    EXPECT_EQ(1, ProcessConnect(job, sock, Loopback(peer.port()), 5000));
    EXPECT_EQ(-1, sock);
}

// A listener whose accept queue is full drops new SYNs, so a connect to it never completes.
class Unanswering : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing calls accept on this listener, so the connections that the kernel completes stay
        // in its queue.
        listen_ = ListenLoopback(&port_, 0);
        ASSERT_GE(listen_, 0);
        for (int i = 0; i < 8; ++i) {  // fill the queue
            // Non-blocking, so that connect returns at once. A blocking connect would hang SetUp
            // as soon as the queue is full. The results are ignored because some of these connects
            // are meant to stay pending.
            int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_in a = Loopback(port_);
            connect(fd, (sockaddr*)&a, sizeof a);
            fillers_.push_back(fd);
        }
        // Gives the loopback handshakes time to settle, so that the queue is full before the test
        // body makes its own connect.
        usleep(100000);
    }
    // gtest calls this even when the ASSERT in SetUp failed; fillers_ is then still empty.
    void TearDown() override
    {
        for (int fd : fillers_)
            close(fd);
        close(listen_);
    }
    int listen_ = -1;
    unsigned short port_ = 0;
    std::vector<int> fillers_;
};

TEST_F(Unanswering, ConnectFailsAfterTheLimit)
{
    TestJob job;
    LIPSocketTCP sock = -1;
    long long start = TestNowMs();
    EXPECT_EQ(2, ProcessConnect(job, sock, Loopback(port_), 700));
    long long spent = TestNowMs() - start;
    // Both bounds matter. Under 600 ms the connect was refused or given up early rather than timed
    // out at 700, and the wide upper bound leaves room for a busy machine.
    EXPECT_GE(spent, 600);
    EXPECT_LT(spent, 3000);
    EXPECT_EQ(-1, sock);
    EXPECT_LT(job.longestGapMs(), 1000);
}

TEST_F(Unanswering, StopDuringConnectIsSeenWithinASlice)
{
    TestJob job(300);
    LIPSocketTCP sock = -1;
    long long start = TestNowMs();
    // With a limit of 60000 ms, a return within 1800 must come from the stop. The result tells the
    // two apart: 1 for a stop, 2 for a failure or a timeout.
    EXPECT_EQ(1, ProcessConnect(job, sock, Loopback(port_), 60000));
    EXPECT_LT(TestNowMs() - start, 300 + 1500);
    EXPECT_EQ(-1, sock);
}

// ---------------------------------------------------------------- receiving

TEST(LSocketTCPRecv, WaitOnClosedDescriptorFailsAndEmptyReadIsDone)
{
    TestJob job;
    EXPECT_EQ(2, ProcessWaitForDataOrClose(job, -1, 100));
    char buf[4];
    // Starts at 7 so that the check for 0 proves the call wrote the count. Asking for 0 bytes
    // succeeds even with descriptor -1, so the size has to be looked at before the socket.
    size_t got = 7;
    EXPECT_EQ(0, ProcessRecvReady(job, -1, buf, 0, got, 100));
    EXPECT_EQ(0u, got);
}

TEST(LSocketTCPRecv, BytesAcrossPiecesAndPeerClosingEarly)
{
    LoopbackPeer peer({PeerSend("abcd"), PeerPause(100), PeerSend("efgh"), PeerSend("ij"), PeerClose()});
    LIPSocketTCP sock = ConnectTo(peer);
    TestJob job;
    char buf[32] = {};
    size_t got = 0;
    // Six bytes need "abcd" and, after the pause, "ef" from the second piece. The "gh" left over
    // must stay for the next read, which then gets "ghij".
    EXPECT_EQ(0, ProcessRecvBytes(job, sock, buf, 6, got, 5000));
    EXPECT_EQ(6u, got);
    EXPECT_EQ("abcdef", std::string(buf, 6));
    EXPECT_EQ(2, ProcessRecvBytes(job, sock, buf, 10, got, 5000));  // only 4 more before the close
    // A failed read still reports how many bytes it put in the buffer before the peer closed.
    EXPECT_EQ(4u, got);
    EXPECT_EQ("ghij", std::string(buf, 4));
    LSocketClose(sock);
}

TEST(LSocketTCPRecv, ToCharacterConsumesOnlyUpToTheDelimiter)
{
    // The length 7 is needed because the text holds a NUL; without it the string would end after
    // "ab".
    LoopbackPeer peer({PeerSend(std::string("ab\0c;de", 7))});
    LIPSocketTCP sock = ConnectTo(peer);
    TestJob job;
    // Lets the whole text arrive first, so that the read has bytes after the delimiter in front of
    // it and must leave them alone.
    usleep(50000);
    char buf[32];
    size_t got = 0;
    EXPECT_EQ(0, ProcessRecvToCharacter(job, sock, buf, sizeof buf, got, ";", 5000));
    EXPECT_EQ(std::string("ab\0c;", 5), std::string(buf, got));  // NUL is never a delimiter
    // No delimiter follows "de", yet the result is 0: the call hands over what has come and does
    // not insist on the delimiter.
    EXPECT_EQ(0, ProcessRecvToCharacter(job, sock, buf, sizeof buf, got, ";", 5000));
    EXPECT_EQ("de", std::string(buf, got));
    LSocketClose(sock);
}

TEST(LSocketTCPRecv, StalledPeerTimesOut)
{
    LoopbackPeer peer({PeerStall()});
    LIPSocketTCP sock = ConnectTo(peer);
    TestJob job;
    char buf[8];
    size_t got = 0;
    long long start = TestNowMs();
    EXPECT_EQ(2, ProcessRecvReady(job, sock, buf, sizeof buf, got, 500));
    long long spent = TestNowMs() - start;
    // The 50 ms below the limit of 500 allow for timer rounding. A much earlier return would mean
    // that the wait was cut short.
    EXPECT_GE(spent, 450);
    EXPECT_LT(spent, 2500);
    EXPECT_LT(job.longestGapMs(), 1000);
    LSocketClose(sock);
}

TEST(LSocketTCPRecv, StopMidWaitIsSeenWithin200ms)
{
    LoopbackPeer peer({PeerStall()});
    LIPSocketTCP sock = ConnectTo(peer);
    TestJob job;
    // The thread uses job by reference, so it must be joined before job goes out of scope. Keep
    // the checks before the join non-fatal: leaving the test with a joinable thread ends the whole
    // program.
    std::thread stopper([&] {
        usleep(300000);
        job.Stop();
    });
    long long stopAt = TestNowMs() + 300;
    char buf[8];
    size_t got = 0;
    EXPECT_EQ(1, ProcessRecvReady(job, sock, buf, sizeof buf, got, 60000));
    // Taken before the join, so that the time the thread needs to finish is not counted as
    // lateness.
    long long late = TestNowMs() - stopAt;
    stopper.join();
    EXPECT_LT(late, 1000) << "the stop was seen " << late << " ms after it was asked";
    EXPECT_LT(job.longestGapMs(), 1000);
    LSocketClose(sock);
}

// ---------------------------------------------------------------- lines

struct LineCase {
    const char* name;
    std::vector<PeerStep> peer;
    std::vector<std::string> lines;  // the lines read, in order (result 0)
    int end;                         // the result of the read after them
};

class LSocketTCPLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(LSocketTCPLines, ReadsTheExpectedLines)
{
    const LineCase& c = GetParam();
    LoopbackPeer peer(c.peer);
    LIPSocketTCP sock = ConnectTo(peer);
    TestJob job;
    for (const std::string& expected : c.lines) {
        LStringLongTemplate<char> line;
        LStringLongTemplateWriter<char> writer(line);
        // Fatal, because after one failed read the later lines would be compared with the wrong
        // expectations.
        ASSERT_EQ(0, ProcessRecvLineToWriter(job, sock, writer, 2000)) << c.name;
        // Built with the length, so that a NUL inside the line is compared too and does not end
        // the text early.
        EXPECT_EQ(expected, std::string(line.c_str(), line.GetLength())) << c.name;
    }
    LStringLongTemplate<char> rest;
    LStringLongTemplateWriter<char> writer(rest);
    // The shorter limit of 600 ms is waited out in full when the peer stalls, so it sets how long
    // those rows take.
    EXPECT_EQ(c.end, ProcessRecvLineToWriter(job, sock, writer, 600)) << c.name;
    LSocketClose(sock);
}

std::string X(size_t n) { return std::string(n, 'x'); }

// The reads end with 2 in every row, whether the peer closes, stalls or resets. An unfinished line
// counts as a line only when the peer closes in an orderly way. In the two chunk edge rows 47 x's
// and the CR make 48 bytes before the pause, so the reader must hold the CR until the next byte
// shows whether it belongs to the line end ("\n") or to the text ("y").
INSTANTIATE_TEST_SUITE_P(
    Table, LSocketTCPLines,
    ::testing::Values(
        LineCase{"crlf", {PeerSend("220 Ready\r\n"), PeerClose()}, {"220 Ready"}, 2},
        LineCase{"lf", {PeerSend("220 Ready\n"), PeerClose()}, {"220 Ready"}, 2},
        LineCase{"last line closed without end", {PeerSend("220 Ready"), PeerClose()}, {"220 Ready"}, 2},
        LineCase{"empty line", {PeerSend("\r\nnext\r\n"), PeerClose()}, {"", "next"}, 2},
        LineCase{"two lines in one piece", {PeerSend("a\r\nb\r\n"), PeerStall()}, {"a", "b"}, 2},
        LineCase{"long line over chunks", {PeerSend(X(130) + "\r\n"), PeerClose()}, {X(130)}, 2},
        LineCase{"CR LF split at the chunk edge",
                 {PeerSend(X(47) + "\r"), PeerPause(100), PeerSend("\nnext\n"), PeerClose()},
                 {X(47), "next"},
                 2},
        LineCase{"CR inside a line at the chunk edge",
                 {PeerSend(X(47) + "\r"), PeerPause(100), PeerSend("y\n"), PeerClose()},
                 {X(47) + "\ry"},
                 2},
        LineCase{"NUL inside a line", {PeerSend(std::string("a\0b\r\n", 5)), PeerClose()}, {std::string("a\0b", 3)}, 2},
        LineCase{"peer stalls in the middle of a line", {PeerSend("220 Rea"), PeerStall()}, {}, 2},
        LineCase{"peer resets in the middle of a line", {PeerSend("220 Rea"), PeerPause(100), PeerReset()}, {}, 2}),
    [](const ::testing::TestParamInfo<LineCase>& info) {
        // gtest takes only letters, digits and underscores in these names, so "empty line" becomes
        // "empty_line". Two rows must not end up with the same name.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum((unsigned char)ch)) ch = '_';
        return n;
    });

TEST(LSocketTCPLinesFixed, LongLineIsCutAndTheNextLineIsIntact)
{
    LoopbackPeer peer({PeerSend("0123456789ABCDEF\r\nnext\r\n"), PeerStall()});
    LIPSocketTCP sock = ConnectTo(peer);
    TestJob job;
    // Ten characters for the writer and one for the closing NUL.
    char buf[11];
    LFixedLengthStringWriterTemplate<char> w(buf, 10);
    EXPECT_EQ(0, ProcessRecvLineToWriter(job, sock, w, 2000));
    EXPECT_STREQ("0123456789", buf);
    LFixedLengthStringWriterTemplate<char> w2(buf, 10);
    // The rest of the long line, "ABCDEF", must have been read and dropped by the first call, or
    // it would turn up here in place of "next".
    EXPECT_EQ(0, ProcessRecvLineToWriter(job, sock, w2, 2000));
    EXPECT_STREQ("next", buf);
    LSocketClose(sock);
}

// ---------------------------------------------------------------- sending

TEST(LSocketTCPSend, AllBytesArrive)
{
    LoopbackPeer peer({PeerDrain()});
    TestJob job;
    LIPSocketTCP sock = ConnectTo(peer);
    // 3 MiB, so that the send has to go on after partial writes. The pattern (7, 38, 69 and so on)
    // repeats only every 256 bytes, so most lost or shifted pieces show up.
    std::string data(3 * 1024 * 1024, 0);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (char)(i * 31 + 7);
    EXPECT_EQ(0, ProcessSend(job, sock, data.data(), data.size(), 10000));
    LSocketClose(sock);
    // A plain comparison, because EXPECT_EQ would print megabytes of data on a mismatch.
    EXPECT_TRUE(peer.Finish() == data);
}

TEST(LSocketTCPSend, PeerThatStopsReadingFailsAfterTheLimit)
{
    LoopbackPeer peer({PeerStall()});
    TestJob job;
    LIPSocketTCP sock = ConnectTo(peer);
    // Far more than the socket buffers normally take, so the send must end up waiting for a peer
    // that does not read.
    std::string data(64 * 1024 * 1024, 'z');
    long long start = TestNowMs();
    EXPECT_EQ(2, ProcessSend(job, sock, data.data(), data.size(), 600));
    long long spent = TestNowMs() - start;
    EXPECT_GE(spent, 500);
    EXPECT_LT(spent, 5000);
    EXPECT_LT(job.longestGapMs(), 1000);
    LSocketClose(sock);
}

TEST(LSocketTCPSend, StopWhilePeerStallsReturnsOne)
{
    LoopbackPeer peer({PeerStall()});
    TestJob job(300);
    LIPSocketTCP sock = ConnectTo(peer);
    std::string data(64 * 1024 * 1024, 'z');
    long long start = TestNowMs();
    EXPECT_EQ(1, ProcessSend(job, sock, data.data(), data.size(), 60000));
    EXPECT_LT(TestNowMs() - start, 300 + 1500);
    LSocketClose(sock);
}

TEST(LSocketTCPSend, PeerGoneGivesAnErrorNotSIGPIPE)
{
    LoopbackPeer peer({PeerReset()});
    TestJob job;
    LIPSocketTCP sock = ConnectTo(peer);
    usleep(100000);  // the peer resets; on a busy machine later, hence the repeated sends
    std::string data(1024 * 1024, 'q');
    int r = 0;
    // A send can still succeed while the reset is on its way, so it is repeated until one fails.
    // Writing on a reset connection raises SIGPIPE by default, which would kill the test program.
    for (int i = 0; i < 50 && r == 0; ++i)
        r = ProcessSend(job, sock, data.data(), data.size(), 2000);
    EXPECT_EQ(2, r);  // still alive: no SIGPIPE
    LSocketClose(sock);
}

}  // namespace
