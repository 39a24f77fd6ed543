// Under Xvfb: the modal progress window as a job's interface: waits, status lines, Cancel
// clicked by xdotool, errors answered through LModalAnswerer, the owner it attaches to, and the
// FTP connect job run in it against a scripted peer and a real server.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LPlatformMainQueue.h"
#import "LPlatformApplication.h"
#include "gui/LCommandCodes.h"
#include "gui/LMainMenu.h"
#include "gui/LModalAnswerer.h"
#include "gui/support/GuiTestDialog.h"
#include "gui/support/GuiTestWindow.h"
#include "net/LFileTransferProtocol.h"
#include "net/support/FtpScriptPeer.h"
#include "services/LFtpJobDialogs.h"
#include "support/FtpTestServer.h"
#include "support/GuiEventPump.h"

namespace {

// A job given as a function of the interface.
struct FunctionJob {
    std::function<int(LProcessInterface&)> body;
};
int Process(LProcessInterface& job, FunctionJob& record) { return record.body(job); }

using FunctionDialog = LProcessDialog<FunctionJob>;

// Clicks the centre of a control of w (xdotool); the helper's pid.
pid_t ClickControl(LWindow& w, int id)
{
    NSView* view = w.GetControlHandle(id);
    int x = 0, y = 0, cx, cy, cw, ch;
    w._GetControlAbsoluteScreenPositionPixels(view, x, y);
    w.GetControlPixels(id, cx, cy, cw, ch);
    return GuiStartClick(x + cw / 2, y + ch / 2);
}

bool ControlEnabled(LWindow& w, int id)
{
    NSControl* c = (NSControl*)w.GetControlHandle(id);
    return c && [c isEnabled];
}

// Polls the interface until it reports a stop (true) or ms ran out.
bool WaitForStop(LProcessInterface& job, unsigned ms)
{
    uint64_t due = LPlatformMonotonicMilliseconds() + ms;
    while (LPlatformMonotonicMilliseconds() < due)
        if (job.ProcessWait(20) == 1) return true;
    return false;
}

class ProgressDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override { pool = [[NSAutoreleasePool alloc] init]; }
    void TearDown() override
    {
        GuiPumpEvents(30);
        [pool drain];
    }
    NSAutoreleasePool* pool = nil;
};

TEST_F(ProgressDialogTest, WaitsOnTimeSignalsAndStop)
{
    FunctionJob job;
    job.body = [](LProcessInterface& p) {
        LSignalObject raised, quiet;
        raised.Signal();
        struct Case {
            const char* name;
            std::function<int()> wait;
            int result;
        } cases[] = {
            {"signalled object, time-out 0", [&] { return p.ProcessWaitSignal(raised, 0); }, 0},
            {"quiet object times out", [&] { return p.ProcessWaitSignal(quiet, 50); }, 2},
            {"time elapses", [&] { return p.ProcessWait(30); }, 0},
            {"empty group times out",
             [&] {
                 LSignalObjectGroup g;
                 return p.ProcessWaitSignalObjectGroup(g, 30);
             },
             2},
            {"group with a signalled object",
             [&] {
                 LSignalObjectGroup g;
                 g.Add(quiet);
                 g.Add(raised);
                 return p.ProcessWaitSignalObjectGroup(g, 1000);
             },
             0},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.result, c.wait()) << c.name;
        EXPECT_TRUE(raised.IsSignalled());  // not consumed

        // A worker thread's signal wakes the wait long before its time-out.
        LSignalObject late;
        std::thread worker([&] {
            usleep(100 * 1000);
            late.Signal();
        });
        uint64_t start = LPlatformMonotonicMilliseconds();
        EXPECT_EQ(0, p.ProcessWaitSignal(late, 10000));
        EXPECT_LT(LPlatformMonotonicMilliseconds() - start, 5000u);
        worker.join();

        EXPECT_FALSE(p.IsToStop());
        return 0;
    };
    FunctionDialog dialog("Waiting", job);
    EXPECT_EQ(1, dialog.Open(nil));
    EXPECT_EQ(0, dialog.iResult);
    EXPECT_EQ(nullptr, dialog.contentView);
    EXPECT_EQ(0u, LMainMenu::uRefCount);
}

TEST_F(ProgressDialogTest, AfterAStopEveryWaitAnswersStopped)
{
    FunctionJob job;
    job.body = [](LProcessInterface& p) {
        static_cast<LProgressDialog&>(static_cast<LProcessDialog<FunctionJob>&>(p)).Close();
        LSignalObject raised;
        LSignalObjectGroup group;
        EXPECT_TRUE(p.IsToStop());
        EXPECT_EQ(1, p.ProcessWait(1000));
        EXPECT_EQ(1, p.ProcessWaitSignal(LSignalObject(), 1000));
        EXPECT_EQ(1, p.ProcessWaitSignalObjectGroup(group, 1000));
        group.Add(raised);
        raised.Signal();
        EXPECT_EQ(1, p.ProcessWaitSignalObjectGroup(group, 1000));  // the stop is seen before the pass
        return 1;
    };
    FunctionDialog dialog("Stopping", job);
    dialog.Open(nil);
    EXPECT_EQ(1, dialog.iResult);
}

TEST_F(ProgressDialogTest, StatusLinesAndTheExtraLine)
{
    FunctionJob job;
    FunctionDialog* self = nullptr;
    job.body = [&](LProcessInterface& p) {
        p.SetStatus("Connecting", 0);
        p.SetStatus("to host", 1);
        p.SetStatus("never shown", 2);
        p.SetStatus("never shown", -1);
        p.SetProgress(0.5);
        char text[260];
        self->GetStaticText(LProgressDialog::kLine0, text);
        EXPECT_STREQ("Connecting", text);
        self->GetStaticText(LProgressDialog::kLine1, text);
        EXPECT_STREQ("to host", text);
        self->GetStaticText(LProgressDialog::kLine2, text);
        EXPECT_STREQ("", text);
        EXPECT_FALSE(self->IsWindowValid() && ([self->cocoaWindow styleMask] & NSClosableWindowMask));
        p.ProcessWait(200);
        TakeScreenshot("progress-window");
        return 0;
    };
    FunctionDialog dialog("Progress", job);
    self = &dialog;
    dialog.bExtraLine = true;
    dialog.Open(nil);
    EXPECT_EQ(0, dialog.iResult);
}

TEST_F(ProgressDialogTest, CancelClickedStopsTheJob)
{
    FunctionJob job;
    FunctionDialog* self = nullptr;
    bool disabledAtOnce = false, stopAgain = false;
    uint64_t clicked = 0;
    pid_t click = -1;
    job.body = [&](LProcessInterface& p) {
        p.ProcessWait(300);  // shown and placed
        click = ClickControl(*self, kCmdCancel);
        clicked = LPlatformMonotonicMilliseconds();
        if (!WaitForStop(p, 15000)) return 0;
        disabledAtOnce = !ControlEnabled(*self, kCmdCancel);
        stopAgain = p.IsToStop();
        return 1;
    };
    FunctionDialog dialog("Cancel me", job);
    self = &dialog;
    dialog.Open(nil);
    printf("click to return: %llu ms\n", (unsigned long long)(LPlatformMonotonicMilliseconds() - clicked));
    EXPECT_EQ(0, GuiWaitProcessPumping(click));
    EXPECT_EQ(1, dialog.iResult);
    EXPECT_TRUE(disabledAtOnce);
    EXPECT_TRUE(stopAgain);
}

TEST_F(ProgressDialogTest, ErrorIsAnAlertOverTheWindow)
{
    LModalAnswerer answerer;
    FunctionJob job;
    job.body = [](LProcessInterface& p) {
        p.SetError("Disk full.");
        return 2;
    };
    FunctionDialog dialog("Copying", job);
    dialog.Open(nil);
    EXPECT_EQ(2, dialog.iResult);
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("alert", answerer.log[0].kind);
    EXPECT_EQ("Copying", answerer.log[0].caption);
    EXPECT_EQ("Disk full.", answerer.log[0].text);
    EXPECT_EQ(std::vector<std::string>({"Continue"}), answerer.log[0].buttons);
}

TEST_F(ProgressDialogTest, OpenWithoutOwnerAttachesToTheModalDialog)
{
    GuiTestDialog dialog;
    NSWindow* parentSeen = (NSWindow*)1;
    NSWindow* parentAlone = (NSWindow*)1;
    dialog.onReady = [&](GuiTestDialog& d) {
        FunctionJob job;
        FunctionDialog* self = nullptr;
        job.body = [&](LProcessInterface&) {
            parentSeen = [self->cocoaWindow parentWindow];
            return 0;
        };
        FunctionDialog progress("Inside", job);
        self = &progress;
        progress.Open(nil);
        d.Close(kCmdOk);
    };
    LDialog::OpenGenData data("Owner", kTestLoginWidth, kTestLoginHeight, DlgGendlgTESTLOGIN, false);
    EXPECT_TRUE(dialog.Open(nil, data));
    EXPECT_EQ(dialog.cocoaWindow ? dialog.cocoaWindow : parentSeen, parentSeen);
    EXPECT_NE(nullptr, parentSeen);

    FunctionJob alone;
    FunctionDialog* self = nullptr;
    alone.body = [&](LProcessInterface&) {
        parentAlone = [self->cocoaWindow parentWindow];
        return 0;
    };
    FunctionDialog progress("Alone", alone);
    self = &progress;
    progress.Open(nil);
    EXPECT_EQ(nullptr, parentAlone);
    EXPECT_EQ(nullptr, progress.pOwnerWindow);
}

// The FTP connect job in the window, against servers.
class FtpJobDialogTest : public ProgressDialogTest {};

// Notes the first stop the job sees and whether Cancel was greyed by then.
struct WatchedConnect : LProcessDialogSecureFtpConnect {
    using LProcessDialogSecureFtpConnect::LProcessDialogSecureFtpConnect;
    bool IsToStop() override
    {
        bool stop = LProcessDialogSecureFtpConnect::IsToStop();
        if (stop && !sawStop) {
            sawStop = true;
            cancelGreyedAtStop = !ControlEnabled(*this, kCmdCancel);
        } else if (sawStop) {
            stopAgain = stopAgain && stop;
        }
        return stop;
    }
    bool sawStop = false, cancelGreyedAtStop = false, stopAgain = true;
};

TEST_F(FtpJobDialogTest, CancelWhileThePeerHoldsBackItsPassReply)
{
    FtpScriptPeer peer({Answer("USER *", "331 Password please\r\n"),
                        {"PASS *", {{Pause(4000), Reply("230 Late\r\n")}}}});
    std::string address = peer.Address();

    LFileTransferProtocol protocol;
    LProcessSecureFtpConnect record;
    record.protocol = &protocol;
    record.server = address.c_str();
    record.user = "tester";
    record.password = "secret";
    WatchedConnect dialog("Connecting", record);
    pid_t click = -1;
    uint64_t clicked = 0, start = 0;
    // Click Cancel once the peer has the PASS command and the window has settled where the
    // window manager put it.
    std::function<void()> poll = [&] {
        bool sawPass = false;
        for (const std::string& line : peer.Commands())
            sawPass = sawPass || line.rfind("PASS", 0) == 0;
        if (dialog.IsWindowValid() && sawPass && click < 0 &&
            LPlatformMonotonicMilliseconds() - start > 700) {
            // A real click: its press once reached the window behind its release, and the
            // button then waited for a release that had gone.
            click = ClickControl(dialog, kCmdCancel);
            clicked = LPlatformMonotonicMilliseconds();
            return;
        }
        if (dialog.IsWindowValid() || click < 0) {
            LPlatformMainQueueAfter(50, ^{ poll(); });
        }
    };
    LPlatformMainQueueAfter(50, ^{ poll(); });
    start = LPlatformMonotonicMilliseconds();
    dialog.Open(nil);
    uint64_t end = LPlatformMonotonicMilliseconds();
    printf("click to return: %llu ms\n", (unsigned long long)(clicked ? end - clicked : 0));
    EXPECT_EQ(0, GuiWaitProcessPumping(click));
    EXPECT_EQ(1, dialog.iResult);
    EXPECT_TRUE(dialog.sawStop);
    EXPECT_TRUE(dialog.cancelGreyedAtStop);
    EXPECT_TRUE(dialog.stopAgain);
    EXPECT_TRUE(dialog.IsToStop());
    // A stopped log-on leaves the connection to its caller (the next log-on closes it first);
    // the caller's close reaches the peer once its pause is over.
    EXPECT_TRUE(protocol.IsOpen());
    protocol.CloseConnection();
    bool closed = false;
    for (uint64_t due = LPlatformMonotonicMilliseconds() + 8000; !closed && LPlatformMonotonicMilliseconds() < due;
         usleep(20000)) {
        std::vector<std::string> events = peer.Events();
        closed = std::find(events.begin(), events.end(), "control closed by client") != events.end();
    }
    EXPECT_TRUE(closed);
}

TEST_F(FtpJobDialogTest, WrongPasswordIsReportedAndFails)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Pyftpdlib;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    std::string address = server.Host() + ":" + std::to_string(server.Port());
    LFileTransferProtocol protocol;
    LProcessSecureFtpConnect record;
    record.protocol = &protocol;
    record.server = address.c_str();
    record.user = server.User().c_str();
    record.password = "not-the-password";
    LModalAnswerer answerer;
    LProcessDialogSecureFtpConnect dialog("Connecting", record);
    dialog.Open(nil);
    EXPECT_EQ(2, dialog.iResult);
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Unable to log onto server.", answerer.log[0].text);
    EXPECT_EQ("Connecting", answerer.log[0].caption);
}

// The FTP exchange in a vsftpd log (log_ftp_protocol): "C NOOP" for a command, "R 200 NOOP ok."
// for a reply, in the order the server saw them.
std::vector<std::string> VsftpdExchange(const std::string& logFile)
{
    std::vector<std::string> out;
    std::ifstream in(logFile);
    for (std::string line; std::getline(in, line);) {
        size_t command = line.find("FTP command: Client "), reply = line.find("FTP response: Client ");
        if (command == std::string::npos && reply == std::string::npos) continue;
        size_t comma = line.find("\", \"", command != std::string::npos ? command : reply);
        if (comma == std::string::npos || line.size() < comma + 5 || line.back() != '"') continue;
        std::string text = line.substr(comma + 4, line.size() - comma - 5);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        out.push_back((command != std::string::npos ? "C " : "R ") + text);
    }
    return out;
}

// A download from a rate-limited vsftpd cancelled midway: the old file stays byte for byte,
// no temporary file is left, and the connection answers its next commands in step.
TEST_F(FtpJobDialogTest, DownloadCancelledMidwayKeepsTheOldFile)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Vsftpd;
    options.maxRate = 512 * 1024;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    {
        std::ofstream big(server.Root() + "/big.bin", std::ios::binary);
        std::string block(64 * 1024, 'r');
        for (int i = 0; i < 64; i++)  // 4 MiB: 8 s at the rate
            big << block;
    }
    chmod((server.Root() + "/big.bin").c_str(), 0644);
    char folder[] = "/tmp/ravelin-cancel-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string target = std::string(folder) + "/big.bin", old = "the old contents\n";
    std::ofstream(target) << old;

    std::string address = server.Host() + ":" + std::to_string(server.Port());
    LFileTransferProtocol protocol;
    LProcessSecureFtpConnect login;
    login.protocol = &protocol;
    login.server = address.c_str();
    login.user = server.User().c_str();
    login.password = server.Password().c_str();
    LProcessDialogSecureFtpConnect connect("Connecting", login);
    connect.Open(nil);
    ASSERT_EQ(0, connect.iResult);

    LProcessSecureFtpDownloadFile record;
    record.protocol = &protocol;
    snprintf(record.localPath, sizeof record.localPath, "%s", target.c_str());
    strcpy(record.remoteName, "big.bin");
    LProcessDialogSecureFtpDownloadFile dialog("Downloading", record);
    // Cancel once a good part has arrived in the temporary file.
    auto partial = [&]() -> long long {
        long long most = 0;
        if (DIR* d = opendir(folder)) {
            while (dirent* e = readdir(d)) {
                struct stat st;
                std::string path = std::string(folder) + "/" + e->d_name;
                if (strncmp(e->d_name, ".ltmp-download-", 15) == 0 && stat(path.c_str(), &st) == 0)
                    most = std::max<long long>(most, st.st_size);
            }
            closedir(d);
        }
        return most;
    };
    bool clicked = false;
    long long atCancel = 0;
    std::function<void()> poll = [&] {
        if (!dialog.IsWindowValid() && clicked) return;
        if (dialog.IsWindowValid() && !clicked && (atCancel = partial()) > 512 * 1024) {
            [(NSButton*)dialog.GetControlHandle(kCmdCancel) performClick:nil];
            clicked = true;
            return;
        }
        LPlatformMainQueueAfter(50, ^{ poll(); });
    };
    LPlatformMainQueueAfter(50, ^{ poll(); });
    dialog.Open(nil);
    EXPECT_TRUE(clicked);
    EXPECT_GT(atCancel, 512 * 1024);
    EXPECT_LT(atCancel, 4 * 1024 * 1024);
    EXPECT_EQ(1, dialog.iResult);
    std::ifstream in(target, std::ios::binary);
    std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(old, now);
    EXPECT_EQ(0, partial());
    int entries = 0;
    if (DIR* d = opendir(folder)) {
        while (dirent* e = readdir(d))
            entries += e->d_name[0] != '.' || strncmp(e->d_name, ".ltmp", 5) == 0;
        closedir(d);
    }
    EXPECT_EQ(1, entries);  // only the old file

    // The aborted transfer's replies are all read: NOOP and PWD get their own.
    LProcessInterfaceVoid job;
    LFtpReply reply;
    ASSERT_EQ(0, ProcessFtpSendCommand(job, protocol, "NOOP\r\n", 10000));
    ASSERT_EQ(0, ProcessFtpReadCommandReply(job, protocol, reply, 10000, false));
    EXPECT_EQ(200, reply.code);
    char pwd[260] = "";
    EXPECT_EQ(0, ProcessFtpGetCurrentDirectory(job, protocol, pwd));
    EXPECT_STREQ("/", pwd);

    // The server's side: ABOR came after the RETR, and NOOP and PWD were the last two commands,
    // each answered by its own reply (the log line may follow the reply on the wire).
    std::vector<std::string> seen;
    for (uint64_t due = LPlatformMonotonicMilliseconds() + 5000; LPlatformMonotonicMilliseconds() < due;) {
        seen = VsftpdExchange(server.LogFile());
        if (!seen.empty() && seen.back().rfind("R 257 ", 0) == 0) break;
        usleep(20000);
    }
    auto retr = std::find(seen.begin(), seen.end(), "C RETR big.bin");
    ASSERT_NE(seen.end(), retr);
    EXPECT_NE(seen.end(), std::find(retr, seen.end(), "C ABOR"));
    ASSERT_LE(4u, seen.size());
    const std::string* tail = &seen[seen.size() - 4];
    EXPECT_EQ("C NOOP", tail[0]);
    EXPECT_EQ(0u, tail[1].rfind("R 200 ", 0)) << tail[1];
    EXPECT_EQ("C PWD", tail[2]);
    EXPECT_EQ(0u, tail[3].rfind("R 257 \"/\"", 0)) << tail[3];
    unlink(target.c_str());
    rmdir(folder);
}

}  // namespace
