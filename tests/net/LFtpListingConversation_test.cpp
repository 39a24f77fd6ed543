// Listings and file facts against a scripted FTP peer (control connection) and a loopback data
// peer: the exact commands sent, the failures that must never look like an empty folder, and the
// times that must stay UTC or unknown.
#include "net/LFtpDeleteTree.h"
#include "net/LFtpFileFacts.h"
#include "net/LFtpRemoteQueries.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFileTransferProtocolDirIterator.h"
#include "net/LFtpLogOn.h"

#include "net/support/FtpScriptPeer.h"
#include "net/support/LoopbackPeer.h"
#include "net/support/TestJob.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string Pasv(unsigned short port)
{
    return "227 Entering Passive Mode (127,0,0,1," + std::to_string(port >> 8) + "," + std::to_string(port & 255) +
           ")\r\n";
}

// A scripted peer: verb -> the replies of its first, second, ... use. A reply is plain text, or
// text with "|sleep:S|" and "|close|" marks between its parts.
class Conversation {
public:
    // A test fills this in between the constructor and Start(). Start() copies it into the peer's
    // table, so a later change has no effect on the running peer. Assigning to a verb replaces its
    // default list as a whole.
    std::map<std::string, std::vector<std::string>> replies;
    std::unique_ptr<FtpScriptPeer> server;
    // Logged on by Start() and then handed to the calls of a test one after the other. What one
    // call learns about the server, such as the flag for a refused MLSD, is kept here for the
    // next.
    LFileTransferProtocol protocol;

    // Defaults for the log-on and for the housekeeping commands. FEAT, PASV and the listing and
    // fact commands have no default, so a test that leads to one of them sets its reply first.
    Conversation()
    {
        replies["USER"] = {"331 Password please\r\n"};
        replies["PASS"] = {"230 Logged on\r\n"};
        replies["TYPE"] = {"200 Type set\r\n"};
        replies["CWD"] = {"250 OK\r\n"};
        replies["PWD"] = {"257 \"/\" is current\r\n"};
        replies["SYST"] = {"215 UNIX Type: L8\r\n"};
        replies["NOOP"] = {"200 NOOP ok\r\n"};
    }

    // Cuts a reply at its bars into steps for the peer. "150 Here\r\n|sleep:0.5|226 Done\r\n"
    // becomes a reply, a pause of 500 milliseconds and a second reply. Text without bars becomes
    // one single reply.
    static FtpScriptActions Actions(const std::string& reply)
    {
        FtpScriptActions out;
        size_t start = 0;
        while (start < reply.size()) {
            size_t mark = reply.find('|', start);
            std::string part = reply.substr(start, mark == std::string::npos ? std::string::npos : mark - start);
            if (!part.empty())
                out.push_back(Reply(part));
            if (mark == std::string::npos)
                break;
            // A mark needs its closing bar, because the scan goes on one character past it. What
            // is not "close" is taken as "sleep:" with seconds after it: substr(6) steps over
            // those six characters, and stod reads the rest.
            size_t end = reply.find('|', mark + 1);
            std::string action = reply.substr(mark + 1, end - mark - 1);
            if (action == "close")
                out.push_back(Drop());
            else
                out.push_back(Pause((int)(std::stod(action.substr(6)) * 1000)));
            start = end + 1;
        }
        return out;
    }

    // Starts the peer and logs on; false with a test failure otherwise.
    bool Start()
    {
        FtpConversation table;
        for (auto& [verb, list] : replies) {
            // The star lets the row answer the verb with whatever argument follows, so "MLST*"
            // serves "MLST lnk" as well.
            FtpScriptRow row{verb + "*", {}};
            for (const std::string& reply : list)
                row.uses.push_back(Actions(reply));
            table.push_back(row);
        }
        server = std::make_unique<FtpScriptPeer>(table);
        LProcessInterfaceVoid never;
        int res = ProcessFtpLogOnServer(never, protocol, server->Address().c_str(), "user", "secret", false, false);
        // An ASSERT macro returns without a value and cannot stand in a function that returns
        // bool. The failure is therefore recorded here, and the test ends through its own
        // ASSERT_TRUE around Start().
        EXPECT_EQ(0, res);
        return res == 0;
    }

    // The command lines the peer received, after the log-on.
    std::vector<std::string> Commands()
    {
        std::vector<std::string> lines;
        // rfind with position 0 looks at the start of the line and nowhere else, which makes it a
        // prefix test. PASV stays in the list because it differs from PASS in its last letter.
        for (const std::string& line : server->Commands())
            if (line.rfind("USER", 0) != 0 && line.rfind("PASS", 0) != 0)
                lines.push_back(line);
        return lines;
    }
    // Counts by prefix and with case. "LIST" therefore counts "LIST -a" too, "MLST bare" counts
    // the question about that one name, and a star in the text is an ordinary character.
    int Count(const std::string& verb)
    {
        int n = 0;
        for (const std::string& c : Commands())
            if (c.rfind(verb, 0) == 0)
                ++n;
        return n;
    }
};

// Keeps the text of the latest SetError call, so that a test can search it for the server's words
// and print it when a result is not the expected one.
class RecordingJob : public TestJob {
public:
    using TestJob::TestJob;
    std::string error;
    void SetError(const char* text) override { error = text; }
};

// One file and one folder. Both dates carry a year, so the lines read the same on whatever day the
// tests run.
const char* kUnixLines = "-rw-r--r-- 1 u g 15 Mar  5  2019 hello.txt\r\ndrwxr-xr-x 2 u g 4096 Mar  5  2019 folder\r\n";

// The names in the order of the linked list. The tests compare the whole vector, so a changed
// order fails just as a missing or an extra entry does.
std::vector<std::string> Names(const LFileTransferProtocolDirIterator& list)
{
    std::vector<std::string> names;
    for (auto* item = list.head; item; item = item->next)
        names.push_back(item->name);
    return names;
}

TEST(LFtpListingConversation, ListsWithLISTWhenMLSDIsNotOffered)
{
    // In FTP the closing of the data connection marks the end of the listing, so PeerClose after
    // the lines is what makes it complete. The 226 on the control connection then confirms it.
    LoopbackPeer data({PeerSend(kUnixLines), PeerClose()});
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n SIZE\r\n MDTM\r\n211 End\r\n"};
    c.replies["PASV"] = {Pasv(data.port())};
    c.replies["LIST"] = {"150 Here it comes\r\n226 Done\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    LFileTransferProtocolDirIterator list;
    EXPECT_EQ(0, list._LoadList(job, c.protocol, "*")) << job.error;
    EXPECT_TRUE(list.loaded);
    EXPECT_EQ((std::vector<std::string>{"hello.txt", "folder"}), Names(list));
    // The whole conversation in order: the features are asked first, the type is set before the
    // data connection is arranged, and PASV comes before LIST. No MLSD is tried, because the FEAT
    // reply does not name it.
    EXPECT_EQ((std::vector<std::string>{"FEAT", "TYPE A", "PASV", "LIST"}), c.Commands());
}

TEST(LFtpListingConversation, WildcardInCapitalsAndTheOwnerOfALaterLine)
{
    const char* lines = "-rw-r--r-- 1 alice staff 15 Mar  5  2019 hello.txt\r\n"
                        "-rw-r--r-- 1 bob wheel 3 Mar  5  2019 other.txt\r\n";
    // Each of the three calls below opens a data connection of its own, so each gets its own peer
    // and its own PASV reply. The single LIST reply serves all three uses.
    LoopbackPeer data1({PeerSend(lines), PeerClose()});
    LoopbackPeer data2({PeerSend(lines), PeerClose()});
    LoopbackPeer data3({PeerSend(lines), PeerClose()});
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n SIZE\r\n211 End\r\n"};
    c.replies["PASV"] = {Pasv(data1.port()), Pasv(data2.port()), Pasv(data3.port())};
    c.replies["LIST"] = {"150 Here\r\n226 Done\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    LFileTransferProtocolDirIterator list;
    // The peer sends both lines whatever was asked, so the wildcard has to be applied on this
    // side, and without regard to case: HELLO* keeps hello.txt.
    EXPECT_EQ(0, list._LoadList(job, c.protocol, "HELLO*")) << job.error;
    EXPECT_EQ((std::vector<std::string>{"hello.txt"}), Names(list));
    char owner[260] = "unchanged";
    // The wanted entry is on the second line. A search that settled for the first line would give
    // alice.
    EXPECT_EQ(0, ProcessFtpGetFileOwner(job, c.protocol, "other.txt", owner));
    EXPECT_STREQ("bob", owner);
    char group[260] = "unchanged";
    // A name that is not in the listing is no failure here: the call returns 0 and leaves the
    // buffer alone. A caller that wants to notice this has to fill the buffer beforehand, as the
    // test does.
    EXPECT_EQ(0, ProcessFtpGetFileOwnerGroup(job, c.protocol, "missing.txt", group));
    EXPECT_STREQ("unchanged", group);
}

TEST(LFtpListingConversation, PassiveConnectionThatCannotBeMadeIsAFailure)
{
    unsigned short closed = ClosedLoopbackPort();
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n SIZE\r\n211 End\r\n"};
    c.replies["PASV"] = {Pasv(closed)};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    LFileTransferProtocolDirIterator list;
    // The result 2 stands for a failure, as opposed to 1 for a stop by the user and 0 for success.
    // passiveFailed tells this cause apart from a refusal by the server, and LIST is not sent,
    // because there is no data connection to carry its lines.
    EXPECT_EQ(2, list._LoadList(job, c.protocol, "*"));
    EXPECT_TRUE(list.passiveFailed);
    EXPECT_FALSE(list.loaded);
    EXPECT_NE(std::string::npos, job.error.find("passive data connection")) << job.error;
    EXPECT_EQ(2, c.Count("PASV"));  // one retry
    EXPECT_EQ(0, c.Count("LIST"));
}

// Every failing end of a listing is a failure with the server's words, never an empty folder.
struct FailureCase {
    // Becomes part of the test's name through the function at the end of the suite, so it has to
    // be unique and made of letters, digits and underscores.
    const char* what;
    std::vector<PeerStep> data;
    // Goes through Conversation::Actions(), so the sleep and close marks work here too.
    const char* listReply;
    // A part of the error text: the server's own reply where it sent one that refuses, otherwise
    // words of the client about the broken connection.
    const char* errorHas;
};

class ListingFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ListingFailures, AreFailures)
{
    const FailureCase& f = GetParam();
    LoopbackPeer data(f.data);
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n SIZE\r\n211 End\r\n"};
    c.replies["PASV"] = {Pasv(data.port())};
    c.replies["LIST"] = {f.listReply};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    LFileTransferProtocolDirIterator list;
    EXPECT_EQ(2, list._LoadList(job, c.protocol, "*"));
    EXPECT_FALSE(list.loaded);
    // Several cases deliver good lines before they fail. Those entries must be gone again, since a
    // caller that saw half a folder could take the absent files for deleted ones.
    EXPECT_EQ(0u, list.count);
    EXPECT_EQ(nullptr, list.head);
    EXPECT_NE(std::string::npos, job.error.find(f.errorHas)) << job.error;
}

// The refusals use a peer that stalls, so the answer has to come from the control connection.
// After the reset the server still says 226, half a second later, and the overlong line of 9000
// characters is followed by a 226 as well: a good final reply does not make up for damaged data.
// In the last case the data is complete, but the final reply is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListingFailures,
    ::testing::Values(
        FailureCase{"refused_550", {PeerStall()}, "550 Permission denied.\r\n", "550 Permission denied."},
        FailureCase{"refused_425", {PeerStall()}, "425 Can't open data connection.\r\n", "425 Can't open"},
        FailureCase{"refused_450", {PeerStall()}, "450 Try again later\r\n", "450 Try again later"},
        FailureCase{"missing_folder_550", {PeerStall()}, "550 Directory not found.\r\n", "550 Directory not found."},
        FailureCase{"final_451_after_lines", {PeerSend(kUnixLines), PeerClose()}, "150 Here\r\n451 Local error in processing\r\n", "451 Local error"},
        FailureCase{"final_426_after_lines", {PeerSend(kUnixLines), PeerClose()}, "150 Here\r\n426 Connection closed; transfer aborted\r\n", "426 Connection closed"},
        FailureCase{"data_reset_mid_listing", {PeerSend(kUnixLines), PeerPause(100), PeerReset()}, "150 Here\r\n|sleep:0.5|226 Done\r\n", "broke off"},
        FailureCase{"line_too_long", {PeerSend(std::string(kUnixLines) + std::string(9000, 'x') + "\r\n" + kUnixLines), PeerClose()}, "150 Here\r\n226 Done\r\n", "broke off"},
        FailureCase{"control_lost_after_150", {PeerSend(kUnixLines), PeerClose()}, "150 Here\r\n|close|", "connection was lost"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.what); });

TEST(LFtpListingConversation, EmptyFolderRefusedWith550NoFilesIsAnEmptyListing)
{
    LoopbackPeer data({PeerStall()});
    Conversation c;
    c.replies["FEAT"] = {"500 Unknown command\r\n"};
    c.replies["PASV"] = {Pasv(data.port())};
    // The words decide, not the code. The failure cases above hold "550 Directory not found.",
    // which has the same number and must stay a failure.
    c.replies["LIST"] = {"550 No files found.\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    LFileTransferProtocolDirIterator list;
    EXPECT_EQ(0, list._LoadList(job, c.protocol, "*")) << job.error;
    EXPECT_TRUE(list.loaded);
    EXPECT_EQ(0u, list.count);
}

TEST(LFtpListingConversation, RefusedMLSDFallsBackToLISTAndIsNotTriedAgain)
{
    LoopbackPeer data1({PeerSend(kUnixLines), PeerClose()});
    LoopbackPeer data2({PeerSend(kUnixLines), PeerClose()});
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n MLST type*;size*;modify*;\r\n MLSD\r\n211 End\r\n"};
    c.replies["PASV"] = {Pasv(data1.port()), Pasv(data2.port())};
    c.replies["MLSD"] = {"500 MLSD not understood\r\n"};
    c.replies["LIST"] = {"150 Here\r\n226 Done\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    LFileTransferProtocolDirIterator list;
    EXPECT_EQ(0, list._LoadList(job, c.protocol, "*")) << job.error;
    EXPECT_EQ((std::vector<std::string>{"hello.txt", "folder"}), Names(list));
    // The refusal is remembered in the connection and not in the list, so it holds for the second
    // load and would hold for another list object too.
    EXPECT_TRUE(c.protocol.flags & kLFtpMlsdFailed);
    EXPECT_EQ(0, list._LoadList(job, c.protocol, "*")) << job.error;
    EXPECT_EQ(1, c.Count("MLSD"));
    // LIST follows the refused MLSD without a second PASV: the data connection that was already
    // arranged is used for it. The second load asks neither FEAT nor TYPE A again.
    EXPECT_EQ((std::vector<std::string>{"FEAT", "TYPE A", "PASV", "MLSD", "LIST", "PASV", "LIST"}),
              c.Commands());
}

TEST(LFtpListingConversation, MLSDListingKeepsLinksAsLinksAndLeavesOutCdirAndUnusableNames)
{
    // A name starts after the space that ends the facts. The first two lines describe the folder
    // itself and its parent, and the last name holds a slash and could lead out of the folder, so
    // two of the five lines remain.
    LoopbackPeer data({PeerSend("type=cdir;modify=20240101000000; /home/user\r\n"
                                "type=pdir;modify=20240101000000; ..\r\n"
                                "type=file;size=15;modify=20240630120000; hello.txt\r\n"
                                "type=OS.unix=slink:/etc;modify=20240115120000; etc-link\r\n"
                                "type=file;size=1; ../escape\r\n"),
                       PeerClose()});
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n MLST type*;size*;modify*;\r\n MLSD\r\n211 End\r\n"};
    c.replies["PASV"] = {Pasv(data.port())};
    c.replies["MLSD"] = {"150 Here\r\n226 Done\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    LFileTransferProtocolDirIterator list;
    EXPECT_EQ(0, list._LoadList(job, c.protocol, "*")) << job.error;
    ASSERT_EQ((std::vector<std::string>{"hello.txt", "etc-link"}), Names(list));
    EXPECT_EQ(1719748800, list.head->modified);
    // The link counts as a folder and as a link at once. Code that walks a tree has to look at
    // isLink before it enters something because of isDir.
    EXPECT_TRUE(list.head->next->isDir);
    EXPECT_TRUE(list.head->next->isLink);
}

TEST(LFtpListingConversation, FEATThatFailsIsAskedAgainByTheNextListing)
{
    LoopbackPeer data1({PeerSend(kUnixLines), PeerClose()});
    LoopbackPeer data2({PeerSend(kUnixLines), PeerClose()});
    Conversation c;
    c.replies["FEAT"] = {"500 Unknown\r\n"};
    c.replies["PASV"] = {Pasv(data1.port()), Pasv(data2.port())};
    c.replies["LIST"] = {"150 Here\r\n226 Done\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    LFileTransferProtocolDirIterator list;
    EXPECT_EQ(0, list._LoadList(job, c.protocol, "*")) << job.error;
    EXPECT_EQ(0, list._LoadList(job, c.protocol, "*")) << job.error;
    // A failed FEAT is not stored as "no features", so each load asks again. After a good reply
    // one question is enough for two loads, as the test with the refused MLSD shows.
    EXPECT_EQ(2, c.Count("FEAT"));
}

TEST(LFtpListingConversation, StopWhileReadingEndsWithOneAndTheConnectionStaysInStep)
{
    // One line arrives and then nothing more, so the listing cannot end by itself before the job
    // asks for the stop.
    LoopbackPeer data({PeerSend("-rw-r--r-- 1 u g 15 Mar  5  2019 hello.txt\r\n"), PeerStall()});
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n SIZE\r\n211 End\r\n"};
    c.replies["PASV"] = {Pasv(data.port())};
    c.replies["LIST"] = {"150 Here\r\n|sleep:1.0|226 Done\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job(300);
    LFileTransferProtocolDirIterator list;
    EXPECT_EQ(1, list._LoadList(job, c.protocol, "*"));
    EXPECT_TRUE(list.stopped);
    // The line that had already arrived is dropped, as it is after a failure.
    EXPECT_EQ(0u, list.count);
    LProcessInterfaceVoid never;
    uint16_t code = 0;
    // The server's 226 comes a second after the 150, when the stop is already under way. Had it
    // been left unread, NOOP would get 226 as its answer and each later command the reply of the
    // one before. The check uses a job of its own, since the first one has been stopped.
    EXPECT_EQ(0, ProcessFtpSendAndWaitForReply(never, c.protocol, "NOOP\r\n", &code));
    EXPECT_EQ(200, code);
}

// Facts an MLSD line left out are asked once, when the caller wants them, and kept.
TEST(LFtpListingConversation, MissingFactsAreAskedOnDemandOnce)
{
    LoopbackPeer data({PeerSend("size=5; bare\r\n"), PeerClose()});
    Conversation c;
    // MLST stands here without MLSD, and the listing is still fetched with MLSD: the one feature
    // line covers both commands.
    c.replies["FEAT"] = {"211-Features:\r\n MDTM\r\n MLST type*;size*;modify*;\r\n211 End\r\n"};
    c.replies["PASV"] = {Pasv(data.port())};
    c.replies["MLSD"] = {"150 Here\r\n226 Done\r\n"};
    c.replies["MLST"] = {"250-Listing bare\r\n type=file;size=5; bare\r\n250 End\r\n"};
    c.replies["MDTM"] = {"213 20240630120000\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    LFileTransferProtocolDirIterator list;
    ASSERT_EQ(0, list._LoadList(job, c.protocol, "*")) << job.error;
    ASSERT_STREQ("bare", list.GetName());
    // The line has a size and no type, so the first call sends MLST and the second is answered
    // from what was kept.
    EXPECT_FALSE(list.IsDirectory());
    EXPECT_FALSE(list.IsDirectory());
    // The MLST reply brings no time either, which leaves MDTM as the source. The size was in the
    // line and costs no question.
    EXPECT_EQ(1719748800, list.GetModifiedTime());
    EXPECT_EQ(1719748800, list.GetModifiedTime());
    EXPECT_EQ(5u, list.GetSize());
    EXPECT_EQ(1, c.Count("MLST bare"));
    EXPECT_EQ(1, c.Count("MDTM bare"));
}

// An entry without a type fact that MLST calls a folder is checked against the LIST's mode letter:
// a link there is deleted, never entered.
TEST(LFtpListingConversation, TreeDeleteChecksAnUntypedFolderAgainstLIST)
{
    LoopbackPeer data1({PeerSend("size=0; lnk\r\n"), PeerClose()});
    // The first letter, l, shows the link that MLST reported as a folder. The target after the
    // arrow does not belong to the name.
    LoopbackPeer data2({PeerSend("lrwxrwxrwx 1 u g 10 Mar  5  2019 lnk -> ../outside\r\n"), PeerClose()});
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n MLST type*;size*;modify*;\r\n211 End\r\n"};
    c.replies["PASV"] = {Pasv(data1.port()), Pasv(data2.port())};
    c.replies["MLSD"] = {"150 Here\r\n226 Done\r\n"};
    c.replies["LIST"] = {"150 Here\r\n226 Done\r\n"};
    c.replies["MLST"] = {"250-Listing lnk\r\n type=dir;modify=20240101000000; lnk\r\n250 End\r\n"};
    c.replies["DELE"] = {"250 Deleted\r\n"};
    c.replies["RMD"] = {"250 Removed\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    EXPECT_EQ(0, ProcessFtpDeleteDirectoryAndFiles(job, c.protocol, "t")) << job.error;
    // DELE lnk is the point: a CWD lnk in its place would lead into ../outside and empty a folder
    // beyond the tree. PWD comes first so that CWD / can leave t before RMD removes it.
    EXPECT_EQ((std::vector<std::string>{"PWD", "CWD t", "FEAT", "TYPE A", "PASV", "MLSD", "MLST lnk",
                                        "PASV", "LIST -a", "DELE lnk", "CWD /", "RMD t"}),
              c.Commands());
}

// ---- file facts

class BerlinTime {
public:
    // Puts the process into a zone that is one hour ahead of UTC in winter and two in summer, so a
    // conversion that goes through local time shows up in both seasons. The old value is copied
    // into a string because setenv may invalidate the pointer from getenv.
    BerlinTime()
    {
        const char* tz = getenv("TZ");
        had_ = tz != nullptr;
        saved_ = tz ? tz : "";
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    ~BerlinTime()
    {
        // A variable that was not set before has to be removed again, not set to some text. Later
        // tests in the same process then see the zone they would have had without this one.
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    std::string saved_;
};

TEST(LFtpFileFactsConversation, MDTMIsUTCInSummerAndWinter)
{
    BerlinTime berlin;
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n MDTM\r\n SIZE\r\n211 End\r\n"};
    c.replies["MDTM"] = {"213 20240630120000\r\n", "213 20240115120000.123\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    int64_t t = -1;
    EXPECT_EQ(0, ProcessFtpGetFileModifiedTime(job, c.protocol, "summer.txt", t));
    // Read as Berlin time, the summer value would come out 7200 seconds lower, at 1719741600, and
    // the winter value 3600 lower. The fraction .123 in the second reply is dropped.
    EXPECT_EQ(1719748800, t);
    EXPECT_EQ(0, ProcessFtpGetFileModifiedTime(job, c.protocol, "winter.txt", t));
    EXPECT_EQ(1705320000, t);
    EXPECT_EQ((std::vector<std::string>{"FEAT", "MDTM summer.txt", "MDTM winter.txt"}), c.Commands());
}

TEST(LFtpFileFactsConversation, TimeNobodyGivesStaysUnknown)
{
    LoopbackPeer data({PeerClose()});
    Conversation c;
    c.replies["FEAT"] = {"500 Unknown\r\n"};
    c.replies["PASV"] = {Pasv(data.port())};
    c.replies["LIST"] = {"550 No such file\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    int64_t t = -1;
    EXPECT_EQ(2, ProcessFtpGetFileModifiedTime(job, c.protocol, "gone.txt", t));
    // The variable starts at -1, so this shows that the failure wrote 0, the mark for an unknown
    // time.
    EXPECT_EQ(0, t);
    EXPECT_EQ(0, c.Count("MDTM"));  // not offered
    EXPECT_EQ(1, c.Count("SYST"));
}

TEST(LFtpFileFactsConversation, WithoutFEATSizeIsAskedAndMDTMIsNot)
{
    Conversation c;
    c.replies["FEAT"] = {"500 Unknown\r\n"};
    c.replies["SIZE"] = {"213 100000\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    uint64_t size = 0;
    EXPECT_EQ(0, ProcessFtpGetFileSize(job, c.protocol, "data.bin", size));
    EXPECT_EQ(100000u, size);
    EXPECT_EQ((std::vector<std::string>{"FEAT", "TYPE I", "SIZE data.bin"}), c.Commands());
}

TEST(LFtpFileFactsConversation, MLSTMissingFileIsSizeZero)
{
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n MLST type*;size*;modify*;\r\n211 End\r\n"};
    c.replies["MLST"] = {"550 No such file\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    // Starts at 7 so that the zero has to come from the call. A missing file is a result here and
    // not a failure: the return value is 0 as well.
    uint64_t size = 7;
    EXPECT_EQ(0, ProcessFtpGetFileSize(job, c.protocol, "missing.txt", size));
    EXPECT_EQ(0u, size);
}

TEST(LFtpFileFactsConversation, MLSTFolderTestOfALinkGivesLink)
{
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n MLST type*;size*;modify*;\r\n211 End\r\n"};
    c.replies["MLST"] = {"250-Listing link\r\n type=OS.unix=slink:/etc;modify=20240101000000; link\r\n250 End\r\n",
                         "250-Listing f\r\n type=file;size=3; f\r\n250 End\r\n",
                         "250-Listing d\r\n type=dir; d\r\n250 End\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    signed char r = 0;
    EXPECT_EQ(0, ProcessFtpIsDirectory(job, c.protocol, "link", r));
    EXPECT_EQ(kLFTPIsDirectoryLink, r);
    EXPECT_EQ(0, ProcessFtpIsDirectory(job, c.protocol, "f", r));
    EXPECT_EQ(kLFTPIsDirectoryFile, r);
    EXPECT_EQ(0, ProcessFtpIsDirectory(job, c.protocol, "d", r));
    EXPECT_EQ(kLFTPIsDirectoryFolder, r);
}

TEST(LFtpFileFactsConversation, WindowsServerIsLeftInMSDOSStyle)
{
    LoopbackPeer data({PeerSend("-rw-r--r-- 1 u g 15 Mar  5  2019 a.txt\r\n"), PeerClose()});
    Conversation c;
    c.replies["FEAT"] = {"500 Unknown\r\n"};
    c.replies["SYST"] = {"215 Windows_NT\r\n"};
    // The command is a switch. The answer "off" to the first use means the style was on before,
    // and the second use turns it on again, so the session ends as it began.
    c.replies["SITE"] = {"200 MSDOS-like directory output is off\r\n", "200 MSDOS-like directory output is on\r\n"};
    c.replies["PASV"] = {Pasv(data.port())};
    c.replies["LIST"] = {"150 Here\r\n226 Done\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    int64_t t = 0;
    EXPECT_EQ(0, ProcessFtpGetFileModifiedTime(job, c.protocol, "a.txt", t)) << job.error;
    EXPECT_NE(0, t);
    EXPECT_EQ(2, c.Count("site dirstyle"));
    EXPECT_EQ(1, c.Count("LIST a.txt*"));
    EXPECT_TRUE(c.protocol.flags & kLFtpSystWindowsNT);
}

// The MLSD fallback takes the entry with exactly that name, not the first line that merely holds it.
TEST(LFtpFileFactsConversation, MLSDFallbackFindsTheEntryByItsName)
{
    // data.txt.bak contains the text a.txt from its fourth character on. A plain search through
    // the lines would stop there and report 99.
    LoopbackPeer data({PeerSend("type=file;size=99;modify=20240101000000; data.txt.bak\r\n"
                                "type=file;size=5;modify=20240630120000; a.txt\r\n"),
                       PeerClose()});
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n MLSD\r\n211 End\r\n"};
    c.replies["PASV"] = {Pasv(data.port())};
    c.replies["MLSD"] = {"150 Here\r\n226 Done\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    uint64_t size = 0;
    // The path is split: MLSD lists dir, and a.txt is looked up among its entries.
    EXPECT_EQ(0, ProcessFtpGetFileSize(job, c.protocol, "dir/a.txt", size)) << job.error;
    EXPECT_EQ(5u, size);
    EXPECT_EQ(1, c.Count("MLSD dir"));
}

TEST(LFtpFileFactsConversation, PermissionsFromTheModeFact)
{
    // The mode of the listed folder stands on its cdir line, which a folder listing leaves out.
    // The text is handed over as it came, with the leading zero.
    LoopbackPeer data({PeerSend("type=cdir;UNIX.mode=0750; .\r\n"), PeerClose()});
    Conversation c;
    c.replies["FEAT"] = {"211-Features:\r\n MLSD\r\n211 End\r\n"};
    c.replies["PASV"] = {Pasv(data.port())};
    c.replies["MLSD"] = {"150 Here\r\n226 Done\r\n"};
    ASSERT_TRUE(c.Start());
    RecordingJob job;
    char mode[260];
    EXPECT_EQ(0, ProcessFtpGetFileAttribute(job, c.protocol, "sub", mode)) << job.error;
    EXPECT_STREQ("0750", mode);
}

// The leap day is valid in 2024 and refused in 2023. The other refused rows have 13 digits, month
// 13, hour 25, a letter after the digits and a date with punctuation. For these the returned time
// is not checked.
TEST(LFtpFileFactsConversation, UTCValues)
{
    struct {
        const char* text;
        bool ok;
        int64_t t;
    } rows[] = {
        {"20240630120000", true, 1719748800},
        {"20240115120000.5", true, 1705320000},
        {"20240229000000", true, 1709164800},
        {"20230229000000", false, 0},
        {"2024063012000", false, 0},
        {"20241330120000", false, 0},
        {"20240630250000", false, 0},
        {"20240630120000x", false, 0},
        {"2024-06-30 12:00", false, 0},
    };
    for (const auto& r : rows) {
        int64_t t = 0;
        EXPECT_EQ(r.ok, LFtpParseUTCTimeValue(r.text, strlen(r.text), t)) << r.text;
        if (r.ok)
            EXPECT_EQ(r.t, t) << r.text;
    }
}

// The parent of /a.txt is "/" and that of a.txt is empty, which keeps the root apart from the
// current folder. A backslash separates like a slash, and a path that ends in one has an empty
// base name.
TEST(LFtpFileFactsConversation, ParentAndBaseName)
{
    struct {
        const char* path;
        const char* parent;
        const char* base;
    } rows[] = {{"a.txt", "", "a.txt"}, {"/a.txt", "/", "a.txt"}, {"dir/sub/a.txt", "dir/sub", "a.txt"}, {"dir\\a.txt", "dir", "a.txt"}, {"dir/", "dir", ""}};
    for (const auto& r : rows) {
        char parent[260], base[260];
        ASSERT_TRUE(LFtpSplitRemotePath(r.path, parent, base));
        EXPECT_STREQ(r.parent, parent) << r.path;
        EXPECT_STREQ(r.base, base) << r.path;
    }
}

}  // namespace
