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

using Conn = FtpScriptPeer::Conn;
using Lines = std::vector<std::string>;

bool Standard(Conn& c, const std::string& line) {
  if (line.rfind("USER ", 0) == 0) c.Send("331 Password please\r\n");
  else if (line.rfind("PASS ", 0) == 0) c.Send("230 Logged on\r\n");
  else if (line == "NOOP") c.Send("200 NOOP ok\r\n");
  else if (line == "PWD") c.Send("257 \"/home\" is current\r\n");
  else if (line.rfind("TYPE ", 0) == 0) c.Send("200 Type set\r\n");
  else if (line == "PASV") c.Passive("127,0,0,2");  // not where the listener is: never used
  else return false;
  return true;
}

class FtpConversation : public ::testing::Test {
 protected:
  FtpLogCapture log;
  LFileTransferProtocol p;

  void LogOn(FtpScriptPeer& peer) {
    TestJob job;
    std::string address = "127.0.0.1:" + std::to_string(peer.port());
    ASSERT_EQ(0, ProcessFtpLogOnServer(job, p, address.c_str(), "tester", "secret", false, false));
  }
  // NOOP and PWD get their own replies; then the peer's record is the expected one.
  void ExpectInStep(FtpScriptPeer& peer, Lines expected) {
    TestJob job;
    uint16_t code = 0;
    char text[260] = {};
    EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "NOOP\r\n", &code, text));
    EXPECT_EQ(200, code);
    EXPECT_STREQ("NOOP ok", text);
    char folder[260];
    EXPECT_TRUE(p.GetCurrentDirectory(folder));
    EXPECT_STREQ("/home", folder);
    Lines all = {"USER tester", "PASS secret"};
    all.insert(all.end(), expected.begin(), expected.end());
    all.push_back("NOOP");
    all.push_back("PWD");
    EXPECT_EQ(all, peer.Commands());
  }
};

TEST_F(FtpConversation, ListReadsTheLinesFromTheControlConnectionsAddress) {
  FtpScriptPeer peer([](Conn& c, const std::string& line) {
    if (line == "LIST") {
      c.Send("150 Here it comes\r\n");
      if (c.AcceptData()) {
        c.SendData("-rw-r--r-- 1 a b 5 Mar 05 14:07 one.txt\r\n\r\nlast line without an end");
        c.CloseData();
      }
      c.Send("226 Done\r\n");
    } else if (line == "OPTS UTF8 ON") {
      c.Send("200 Always in UTF8 mode\r\n");
    } else if (!Standard(c, line)) {
      c.Send("502 Not scripted\r\n");
    }
  });
  LogOn(peer);
  p.flags |= kLFtpUtf8;
  TestJob job;
  LStringListTemplate<char> lines;
  ASSERT_EQ(0, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
  ASSERT_EQ(2u, lines.GetCount());
  EXPECT_STREQ("-rw-r--r-- 1 a b 5 Mar 05 14:07 one.txt", lines[0]);
  EXPECT_STREQ("last line without an end", lines[1]);
  ExpectInStep(peer, {"OPTS UTF8 ON", "TYPE A", "PASV", "LIST"});
}

TEST_F(FtpConversation, RefusedDataCommandLeavesNoDataSocketOpen) {
  bool dataClosed = false;
  FtpScriptPeer peer([&](Conn& c, const std::string& line) {
    if (line == "LIST missing") {
      bool accepted = c.AcceptData();
      c.Send("550 No such file\r\n");
      dataClosed = accepted && c.WaitDataClosedByClient();
    } else if (!Standard(c, line)) {
      c.Send("502 Not scripted\r\n");
    }
  });
  LogOn(peer);
  TestJob job;
  LStringListTemplate<char> lines;
  EXPECT_EQ(2, ProcessFtpSendAndWaitForDataReply(job, p, "LIST missing\r\n", lines));
  EXPECT_EQ(0u, lines.GetCount());
  ExpectInStep(peer, {"TYPE A", "PASV", "LIST missing"});
  EXPECT_TRUE(dataClosed);
}

TEST_F(FtpConversation, DroppedDataConnectionFailsAndStaysInStep) {
  FtpScriptPeer peer([](Conn& c, const std::string& line) {
    if (line == "LIST") {
      c.Send("150 Here it comes\r\n");
      if (c.AcceptData()) {
        c.SendData("first line\r\nsecond li");
        c.Pause(50);
        c.ResetData();
      }
      c.Send("426 Connection closed; transfer aborted\r\n");
    } else if (!Standard(c, line)) {
      c.Send("502 Not scripted\r\n");
    }
  });
  LogOn(peer);
  TestJob job;
  LStringListTemplate<char> lines;
  EXPECT_EQ(2, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
  ExpectInStep(peer, {"TYPE A", "PASV", "LIST"});
}

TEST_F(FtpConversation, StopDuringTheDataReadsTheOwedReply) {
  FtpScriptPeer peer([](Conn& c, const std::string& line) {
    if (line == "LIST") {
      c.Send("150 Here it comes\r\n");
      if (c.AcceptData()) {
        c.SendData("first line\r\n");
        c.WaitDataClosedByClient(5000);  // the client gives up
      }
      c.Send("426 Transfer aborted\r\n");
    } else if (!Standard(c, line)) {
      c.Send("502 Not scripted\r\n");
    }
  });
  LogOn(peer);
  TestJob job(300);
  LStringListTemplate<char> lines;
  long long start = TestNowMs();
  EXPECT_EQ(1, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
  EXPECT_LT(TestNowMs() - start, 2000);
  EXPECT_LE(job.longestGapMs(), 400);
  ExpectInStep(peer, {"TYPE A", "PASV", "LIST"});
}

TEST_F(FtpConversation, StopBeforeThePreliminaryReplyLeavesTheFinalOneOwed) {
  FtpScriptPeer peer([](Conn& c, const std::string& line) {
    if (line == "LIST") {
      c.Pause(700);
      c.Send("150 Here it comes, late\r\n");
      if (c.AcceptData()) c.WaitDataClosedByClient(5000);
      c.Send("426 Transfer aborted\r\n");
    } else if (!Standard(c, line)) {
      c.Send("502 Not scripted\r\n");
    }
  });
  LogOn(peer);
  TestJob job(200);
  LStringListTemplate<char> lines;
  EXPECT_EQ(1, ProcessFtpSendAndWaitForDataReply(job, p, "LIST\r\n", lines));
  EXPECT_EQ(1u, p.reader.owed);
  ExpectInStep(peer, {"TYPE A", "PASV", "LIST"});  // NOOP reads the 426 first
  EXPECT_EQ(0u, p.reader.owed);
}

struct AbortCase {
  const char* name;
  const char* transferEnd;  // sent before ABOR arrives ("" for none)
  const char* aborReplies;
  uint16_t code;            // what the ABOR call reports
};

void PrintTo(const AbortCase& c, std::ostream* os) { *os << c.name; }

class FtpAbort : public FtpConversation, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(FtpAbort, AborReadsTheAbortedCommandsReplyFirst) {
  const AbortCase& c = GetParam();
  FtpScriptPeer peer([&](Conn& conn, const std::string& line) {
    if (line == "RETR big.bin") {
      conn.Send("150 Opening BINARY mode data connection\r\n");
      if (conn.AcceptData()) conn.SendData(std::string(4096, 'x'));
      if (*c.transferEnd) {
        conn.CloseData();
        conn.Send(c.transferEnd);
      }
    } else if (line == "ABOR") {
      conn.CloseData();
      conn.Send(c.aborReplies);
    } else if (!Standard(conn, line)) {
      conn.Send("502 Not scripted\r\n");
    }
  });
  LogOn(peer);
  TestJob job;
  LSSLSocketTCP data;
  ASSERT_EQ(0, ProcessFtpOpenPassiveDataConnection(job, p, data, false));
  uint16_t code = 0;
  ASSERT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "RETR big.bin\r\n", &code));
  EXPECT_EQ(150, code);
  char piece[100];
  size_t got = 0;
  EXPECT_EQ(0, ProcessRecvReady(job, data, piece, sizeof piece, got, 5000));
  data.CloseSocketAndContext();
  EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "ABOR\r\n", &code));
  EXPECT_EQ(c.code, code);
  ExpectInStep(peer, {"PASV", "RETR big.bin", "ABOR"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FtpAbort,
    ::testing::Values(AbortCase{"DuringTheTransfer", "", "426 Transfer aborted\r\n226 ABOR successful\r\n", 226},
                      AbortCase{"AfterTheTransferEnded", "226 Transfer complete\r\n",
                                "225 No transfer to abort\r\n", 225}),
    [](const ::testing::TestParamInfo<AbortCase>& info) { return std::string(info.param.name); });

TEST_F(FtpConversation, AnOpenTransfersFinalReplyIsReadBeforeTheNextCommand) {
  FtpScriptPeer peer([](Conn& c, const std::string& line) {
    if (line == "RETR small.txt") {
      c.Send("150 Opening data connection\r\n");
      if (c.AcceptData()) c.SendData("small\r\n");
      c.CloseData();
      c.Send("226 Transfer complete\r\n");
    } else if (!Standard(c, line)) {
      c.Send("502 Not scripted\r\n");
    }
  });
  LogOn(peer);
  TestJob job;
  LSSLSocketTCP data;
  ASSERT_EQ(0, ProcessFtpOpenPassiveDataConnection(job, p, data, false));
  ASSERT_EQ(0, ProcessFtpSendAndWaitForReply(job, p, "RETR small.txt\r\n"));
  data.CloseSocketAndContext();
  char folder[260];  // the caller never read the 226
  EXPECT_TRUE(p.GetCurrentDirectory(folder));
  EXPECT_STREQ("/home", folder);
  ExpectInStep(peer, {"PASV", "RETR small.txt", "PWD"});
}

TEST_F(FtpConversation, NamesWithLineBreaksNeverReachTheServer) {
  FtpScriptPeer peer([](Conn& c, const std::string& line) {
    if (!Standard(c, line)) c.Send("250 Done\r\n");
  });
  LogOn(peer);
  TestJob job;
  EXPECT_FALSE(p.SetCurrentDirectory("a\r\nDELE keep.txt"));
  EXPECT_EQ(2, ProcessFtpCreateDirectory(job, p, "b\nDELE keep.txt"));
  EXPECT_EQ(2, ProcessFtpSendAndWaitForReply(job, p, "STOR c\rDELE keep.txt\r\n"));
  LStringListTemplate<char> lines;
  EXPECT_EQ(2, ProcessFtpSendAndWaitForDataReply(job, p, "LIST d\r\nDELE keep.txt\r\n", lines));
  EXPECT_TRUE(log.Has("holds a line break", LLOG_LEVEL_ERROR));
  EXPECT_FALSE(p.SetCurrentDirectory(std::string(300, 'a').c_str()));  // never cut to fit
  ExpectInStep(peer, {});
}

TEST_F(FtpConversation, FeaturesAreAskedOnceAndAgainWhileFeatFails) {
  int feats = 0;
  FtpScriptPeer peer([&](Conn& c, const std::string& line) {
    if (line == "FEAT") {
      if (++feats == 1)
        c.Send("500 FEAT not understood\r\n");
      else
        c.Send("211-Features:\r\n MDTM\r\n MLST type*;size*;modify*;perm;\r\n SIZE\r\n UTF8\r\n"
               " MFMT\r\n211 End\r\n");
    } else if (!Standard(c, line)) {
      c.Send("502 Not scripted\r\n");
    }
  });
  LogOn(peer);
  TestJob job;
  EXPECT_EQ(0, ProcessFtpCheckFeatures(job, p));
  EXPECT_EQ(kLFtpSize, p.flags);
  EXPECT_EQ(0, ProcessFtpCheckFeatures(job, p));
  EXPECT_EQ(kLFtpFeatAnswered | kLFtpSize | kLFtpMdtm | kLFtpMlstType | kLFtpMlstSize | kLFtpMlstModify |
                kLFtpUtf8 | kLFtpMfmt,
            p.flags);  // "MLST" offered, but not "MLSD": listings keep LIST
  EXPECT_EQ(0, ProcessFtpCheckFeatures(job, p));  // answered: not sent again
  ExpectInStep(peer, {"FEAT", "FEAT"});
}

TEST_F(FtpConversation, PassiveReplyOutOfRangeFails) {
  FtpScriptPeer peer([](Conn& c, const std::string& line) {
    if (line == "PASV") c.Send("227 Entering Passive Mode (127,0,0,1,300,1)\r\n");
    else if (!Standard(c, line)) c.Send("502 Not scripted\r\n");
  });
  LogOn(peer);
  TestJob job;
  LSSLSocketTCP data;
  EXPECT_EQ(2, ProcessFtpOpenPassiveDataConnection(job, p, data, false));
  EXPECT_EQ(-1, data.sock);
  ExpectInStep(peer, {"PASV"});
}

TEST_F(FtpConversation, AReplyThatNeverEndsEndsAtItsLimit) {
  FtpScriptPeer peer([](Conn& c, const std::string& line) {
    if (line == "STAT") {
      c.Send("211-Status follows\r\n");
      for (int i = 0; i < 60 && !c.closed; ++i) {
        c.Send(" still more\r\n");
        c.Pause(50);
      }
    } else if (!Standard(c, line)) {
      c.Send("502 Not scripted\r\n");
    }
  });
  LogOn(peer);
  TestJob job;
  ASSERT_EQ(0, ProcessFtpSendCommand(job, p, "STAT\r\n", 5000));
  uint16_t code = 0;
  long long start = TestNowMs();
  EXPECT_EQ(2, ProcessFtpWaitForReplyTimeout(job, p, code, nullptr, 1000));
  long long spent = TestNowMs() - start;
  EXPECT_GE(spent, 900);
  EXPECT_LT(spent, 1600);
  EXPECT_EQ(kLFtpReplyTimedOut, p.lastFailure);
  EXPECT_EQ(0, code);
}

}  // namespace

