// Reply shapes against the scripted peer: each row logs on, runs
// one command against a scripted answer, checks the result and the exact command sequence, and
// ends with a NOOP and a PWD that must get their own replies (the connection is in step). Rows
// whose answer breaks the stream check that the connection was closed, then log on afresh.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "net/LFileTransferProtocol.h"
#include "net/LFtpLogOn.h"
#include "support/FtpTestLog.h"
#include "support/FtpScriptPeer.h"
#include "support/TestJob.h"

namespace {

// The first two values test the log-on itself; the others run one command after a plain log-on
// that must succeed.
enum Action { kLogOn,
              kLogOnExplicit,
              kCwd,
              kMkd,
              kSite };

// The members with defaults come last so that most rows can leave them out. In the results, 0 is
// done, 1 stopped by the job and 2 failed.
struct Row {
    const char* name;
    std::string greeting;                                          // "" for the standard one
    // The outer list has one entry for each use of the verb, the inner one holds the steps of a
    // single answer, such as a pause between two pieces of text.
    std::map<std::string, std::vector<FtpScriptActions>> replies;  // verb -> the actions of each use
    Action action;
    int expected;
    std::vector<std::string> commands;  // what the peer received, before the final NOOP and PWD
    bool closes = false;                // the connection must be closed afterwards
    long stopAfterMs = -1;
    const char* logged = nullptr;  // a text the log must show
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// Starts from a peer that accepts the log-on, NOOP and PWD, then lays the row's answers over it. A
// row thus names only the verbs whose answer matters to it.
FtpConversation Script(const Row& row)
{
    std::map<std::string, std::vector<FtpScriptActions>> replies = {
        {"USER", {{Reply("331 Password required\r\n")}}},
        {"PASS", {{Reply("230 Logged in\r\n")}}},
        {"NOOP", {{Reply("200 NOOP ok\r\n")}}},
        {"PWD", {{Reply("257 \"/home\" is current\r\n")}}},
    };
    // Replaces the whole answer list of a verb that has a default and adds a verb that has none,
    // such as CWD.
    for (auto& kv : row.replies)
        replies[kv.first] = kv.second;
    FtpConversation table;
    // The added star makes the entry stand for the verb with its argument, as in "USER tester".
    for (auto& kv : replies)
        table.push_back({kv.first + "*", kv.second});
    return table;
}

const std::vector<std::string> kLogOnLines = {"USER tester", "PASS secret"};

class FtpReplyShapes : public ::testing::TestWithParam<Row> {
protected:
    FtpLogCapture log;
};

// Runs the row's action, compares result, log and commands, then proves with NOOP and PWD that no
// leftover of the scripted answer is taken for a later reply.
TEST_P(FtpReplyShapes, AnswerThenInStep)
{
    const Row& row = GetParam();
    FtpScriptPeer server(Script(row), row.greeting.empty() ? FtpScriptActions{Reply("220 Scripted peer ready\r\n")}
                                                           : FtpScriptActions{Reply(row.greeting)});
    std::string address = server.Address();

    LFileTransferProtocol p;
    // Carries the row's stop time. A negative value, the default, belongs to the rows that expect
    // no stop.
    TestJob job(row.stopAfterMs);
    int result;
    bool explicitTls = row.action == kLogOnExplicit;
    if (row.action == kLogOn || explicitTls) {
        result = ProcessFtpLogOnServer(job, p, address.c_str(), "tester", "secret", explicitTls, false);
    } else {
        // A job of its own for the log-on, so that a stop meant for the command cannot strike
        // earlier.
        TestJob logOnJob;
        ASSERT_EQ(0, ProcessFtpLogOnServer(logOnJob, p, address.c_str(), "tester", "secret", false, false));
        // SetCurrentDirectory gives only true or false, mapped to 0 or 2 below, while the stop
        // rows expect 1. They therefore send the same command through the function that takes the
        // job.
        if (row.action == kCwd && row.stopAfterMs >= 0)  // SetCurrentDirectory never stops
            result = ProcessFtpSendAndWaitForReply(job, p, "CWD /a\r\n");
        else if (row.action == kCwd)
            result = p.SetCurrentDirectory("/a") ? 0 : 2;
        else if (row.action == kMkd)
            result = ProcessFtpCreateDirectory(job, p, "new folder");
        else
            result = ProcessFtpSendAndWaitForReply(job, p, "SITE CHMOD 644 x\r\n");
    }
    EXPECT_EQ(row.expected, result);
    if (row.logged) EXPECT_TRUE(log.Has(row.logged)) << row.logged;

    std::vector<std::string> expected = row.commands;
    // After an answer that leaves no usable stream, the commands are checked before logging on
    // again. The peer's list runs on across connections: a CWD row ends as USER, PASS, CWD, USER,
    // PASS, NOOP, PWD.
    if (row.closes) {
        EXPECT_FALSE(p.IsOpen());
        EXPECT_EQ(expected, server.Commands());
        // A second log-on would meet the same broken greeting or USER answer and fail again, so
        // these rows end here.
        if (row.action == kLogOn) return;  // the peer answers every connection so
        TestJob again;
        ASSERT_EQ(0, ProcessFtpLogOnServer(again, p, address.c_str(), "tester", "secret", false, false));
        expected.insert(expected.end(), kLogOnLines.begin(), kLogOnLines.end());
    }
    // A fresh job, because the row's own job may already be stopped and would end these checks
    // too.
    TestJob check;
    uint16_t code = 0;
    char text[260] = {};
    // The text is compared as well as the code, so a late or doubled reply to the earlier command
    // can't pass as the answer to NOOP.
    EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(check, p, "NOOP\r\n", &code, text));
    EXPECT_EQ(200, code);
    EXPECT_STREQ("NOOP ok", text);
    char folder[260];
    EXPECT_TRUE(p.GetCurrentDirectory(folder));
    EXPECT_STREQ("/home", folder);
    expected.push_back("NOOP");
    expected.push_back("PWD");
    EXPECT_EQ(expected, server.Commands());
}

// Puts the log-on lines in front, for the rows whose command runs after a successful log-on.
std::vector<std::string> After(std::vector<std::string> more)
{
    std::vector<std::string> v = kLogOnLines;
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

std::vector<Row> Rows()
{
    std::vector<Row> rows;
    auto add = [&](Row r) { rows.push_back(std::move(r)); };
    // "220-" opens the reply, and neither the line without a code nor the indented " 220" may end
    // it. Only "220 Ready" does.
    add({"MultiLineGreeting", "220-Welcome\r\nThis line has no code\r\n 220 indented\r\n220 Ready\r\n", {}, kLogOn, 0, kLogOnLines});
    // 120 is preliminary: the log-on must wait for the 220 behind it before sending USER.
    add({"Greeting120ThenReady", "120 Ready in a moment\r\n220 Ready now\r\n", {}, kLogOn, 0, kLogOnLines});
    add({"ThreeLine230AfterPass", "", {{"PASS", {{Reply("230-Hello\r\n  a line that starts with a blank\r\n230 Closing\r\n")}}}}, kLogOn, 0, kLogOnLines});
    // 230 as the answer to USER already completes the log-on, so PASS must not follow.
    add({"Accepted230AfterUserSendsNoPass", "", {{"USER", {{Reply("230 No password needed\r\n")}}}}, kLogOn, 0, {"USER tester"}});
    add({"PassRefused530", "", {{"PASS", {{Reply("530 Login incorrect\r\n")}}}}, kLogOn, 2, kLogOnLines, false, -1, "User login failed. Check that you have the correct username and password."});
    // A refused log-on leaves the connection open here: closes is false, and NOOP and PWD must
    // still be answered.
    add({"UserRefusedSendsNoPass", "", {{"USER", {{Reply("501 Bad user name\r\n")}}}}, kLogOn, 2, {"USER tester"}, false, -1, "Reply Gave Unexpected Response: 501"});
    // When AUTH is refused, neither USER nor PASS may go out over the unsecured connection.
    add({"AuthRefusedSendsNoUser", "", {{"AUTH", {{Reply("500 AUTH not understood\r\n")}}}}, kLogOnExplicit, 2, {"AUTH TLS"}, false, -1, "does not support explicit SSL/TLS"});
    // Taking 150 as the result would leave 250 unread, and NOOP would get it.
    add({"PreliminaryThenDone", "", {{"CWD", {{Reply("150 Hold on\r\n250 Changed\r\n")}}}}, kCwd, 0, After({"CWD /a"})});
    add({"Transient4xx", "", {{"CWD", {{Reply("450 Busy\r\n")}}}}, kCwd, 2, After({"CWD /a"})});
    add({"MultiLine5xx", "", {{"CWD", {{Reply("550-No such folder\r\n550-second line\r\n550 end\r\n")}}}}, kCwd, 2, After({"CWD /a"})});
    add({"Permanent5xx", "", {{"MKD", {{Reply("550 Denied\r\n")}}}}, kMkd, 2, After({"MKD new folder"})});
    // 521 counts as success because the folder the caller wants is there, unlike the 550 in the
    // row above.
    add({"MkdExisting521", "", {{"MKD", {{Reply("521 Folder exists\r\n")}}}}, kMkd, 0, After({"MKD new folder"})});
    // One command, two final replies. The first decides the result; the second must be thrown away
    // before NOOP is sent.
    add({"Double500BeforeFeat", "", {{"SITE", {{Reply("500 Unknown\r\n500 Really unknown\r\n")}}}}, kSite, 2, After({"SITE CHMOD 644 x"})});
    // Without a reply code there is no telling where the answer ends, so the connection has to go.
    add({"GarbageReply", "", {{"CWD", {{Reply("hello there\r\n")}}}}, kCwd, 2, After({"CWD /a"}), true, -1, "not an FTP reply"});
    add({"CodeOutOfRange", "", {{"CWD", {{Reply("999 what\r\n")}}}}, kCwd, 2, After({"CWD /a"}), true});
    // The length 9 is given because a string built from the literal alone would end at the NUL. It
    // counts "250 a", the NUL, "b" and the line end.
    add({"NulInReply", "", {{"CWD", {{Reply(std::string("250 a\0b\r\n", 9))}}}}, kCwd, 2, After({"CWD /a"}), true, -1, "NUL"});
    // 5004 bytes without a line end: the reader must give up at its limit instead of collecting
    // on.
    add({"EndlessLine", "", {{"CWD", {{Reply("250 " + std::string(5000, 'x'))}}}}, kCwd, 2, After({"CWD /a"}), true, -1, "too long"});
    // 421 announces the end of the service, so the client counts the connection as closed.
    add({"Service421Closes", "", {{"CWD", {{Reply("421 Shutting down\r\n"), Drop()}}}}, kCwd, 2, After({"CWD /a"}), true});
    add({"EarlyCloseAfterUser", "", {{"USER", {{Drop()}}}}, kLogOn, 2, {"USER tester"}, true, -1, "No reply from server 127.0.0.1"});
    // Another protocol's greeting: the command list is empty because not even USER may be sent.
    add({"GreetingGarbage", "SSH-2.0-OpenSSH\r\n", {}, kLogOn, 2, {}, true, -1, "returned a bad reply"});
    // The stop at 200 ms falls into the 1000 ms pause. The connection stays open, so the late 250
    // still arrives and must be dropped before NOOP gets its own reply.
    add({"StopWhileAwaitingReply", "", {{"CWD", {{Pause(1000), Reply("250 Late\r\n")}}}}, kCwd, 1, After({"CWD /a"}), false, 200});
    // As above, but the stop comes inside an opened reply: everything up to the closing "250 end"
    // belongs to CWD and must be passed over.
    add({"StopInsideMultiLineReply", "", {{"CWD", {{Reply("250-first\r\n"), Pause(1000), Reply("250 end\r\n")}}}}, kCwd, 1, After({"CWD /a"}), false, 200});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, FtpReplyShapes, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
