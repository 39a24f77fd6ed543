// The real program: its one-shot command lines, its window, a second start reopening the first,
// quitting on SIGTERM (whatever window is up) and Ctrl+W, its saved placement, and the open-file
// limit. Each run gets a home, runtime and temporary folder of its own.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/GuiTestSupport.h"
#include "support/RecordingFake.h"
#include "support/TestFileTree.h"
#include "support/TestRunProgram.h"

namespace {

const char* const kCaption = "Ravelin FTP by Tarvo Software";

std::string Program() { return std::string(RAVELIN_BINARY_DIR) + "/app/RavelinFTP.app/Contents/MacOS/RavelinFTP"; }

uint64_t NowMs() { return (uint64_t)TestNowMs(); }

std::string MakeFolder(const char* name) { return TestMakeTempFolder(std::string("ravelin-program-") + name); }

// What xdotool with args wrote ("" when it failed or took more than 10 s).
std::string Xdotool(std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    std::string out;
    return TestRunProgram(args, &out, 10000) == 0 ? out : "";
}

// The visible windows whose title matches the pattern, one X id a line. A search meets windows
// that go meanwhile: its X errors about them stay out of the log.
std::string SearchWindows(const char* caption)
{
    std::string out;
    return TestRunProgram({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>/dev/null", "xdotool", "search", "--onlyvisible",
                           "--name", caption},
                          &out, 10000) == 0
               ? out
               : "";
}

// Activates the window xid, then, a moment later, presses key (an xdotool key name).
void PressKeyIn(unsigned long xid, const char* key)
{
    Xdotool({"windowactivate", "--sync", std::to_string(xid)});
    usleep(300000);
    Xdotool({"key", key});
}

bool MakeFolders(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = MakeFolder("home");
        runtime = MakeFolder("run");
        temp = MakeFolder("tmp");
        tools = MakeFolder("tools");
        ASSERT_FALSE(home.empty() || runtime.empty() || temp.empty() || tools.empty());
        // Pages and scheduled starts of the close-time sequence are recorded, never opened.
        opener.reset(new RecordingFake(tools, "xdg-open"));
        systemctl.reset(new RecordingFake(tools, "systemctl"));
        // The related programs count as installed: the first start shows no install wizard.
        if (!strstr(::testing::UnitTest::GetInstance()->current_test_info()->name(), "FirstStart"))
            for (const char* key : {"RavelinSync", "TarvoArchiver", "TarvoDiskMeter", "TarvoClipKeeper"})
                ASSERT_TRUE(MakeBundle(home + "/Applications/" + key + ".app", key));
    }
    // A bundle with an identifier and an empty program.
    static bool MakeBundle(const std::string& bundle, const std::string& name)
    {
        if (!MakeFolders(bundle + "/Contents/MacOS")) return false;
        FILE* f = fopen((bundle + "/Contents/Info.plist").c_str(), "w");
        if (!f) return false;
        fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>CFBundleIdentifier</key><string>com.tarvosoftware.test.%s</string>"
                   "<key>CFBundleExecutable</key><string>%s</string></dict></plist>\n",
                name.c_str(), name.c_str());
        fclose(f);
        std::string exe = bundle + "/Contents/MacOS/" + name;
        FILE* e = fopen(exe.c_str(), "w");
        if (!e) return false;
        fputs("#!/bin/sh\n", e);
        fclose(e);
        return chmod(exe.c_str(), 0755) == 0;
    }
    void TearDown() override
    {
        // Only programs not yet collected: a collected one's pid may be another process's by now.
        while (!live.empty())
            Stop(live.back());
        for (const std::string& f : {home, runtime, temp, tools})
            if (!f.empty()) EXPECT_TRUE(TestRemoveTree(f)) << f;
    }
    // Starts the program with args (under prlimit when limits is given, "SOFT:HARD").
    pid_t Start(const std::vector<std::string>& args, const char* limits = nullptr)
    {
        std::vector<std::string> all;
        if (limits) {
            all = {"/usr/bin/prlimit", std::string("--nofile=") + limits, "--"};
        }
        all.push_back(Program());
        all.insert(all.end(), args.begin(), args.end());
        pid_t pid = fork();
        if (pid == 0) {
            setenv("HOME", home.c_str(), 1);
            setenv("GNUSTEP_USER_ROOT", (home + "/GNUstep").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            setenv("TMPDIR", temp.c_str(), 1);
            unsetenv("XDG_DATA_HOME");
            unsetenv("XDG_CONFIG_HOME");
            setenv("PATH", (tools + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin")).c_str(), 1);
            if (recordSystemctl) setenv("RAVELIN_SYSTEMCTL", systemctl->Path().c_str(), 1);
            for (const auto& e : extraEnv)
                setenv(e.first.c_str(), e.second.c_str(), 1);
            std::vector<char*> argv;
            for (std::string& a : all)
                argv.push_back(&a[0]);
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (pid > 0) live.push_back(pid);
        return pid;
    }
    bool Live(pid_t pid) const { return std::find(live.begin(), live.end(), pid) != live.end(); }
    void Collected(pid_t pid) { live.erase(std::remove(live.begin(), live.end(), pid), live.end()); }
    // The exit status, -1 when it did not exit normally within ms (it may still run then) or is
    // not a live program of this test.
    int Wait(pid_t pid, unsigned ms)
    {
        if (!Live(pid)) return -1;
        uint64_t due = NowMs() + ms;
        for (;;) {
            int status = 0;
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r < 0 && errno == EINTR) continue;
            if (r == pid || r < 0) {
                Collected(pid);
                return r == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (NowMs() >= due) return -1;
            usleep(20000);
        }
    }
    // Kills the program pid unless it was collected already, and collects it.
    void Stop(pid_t pid)
    {
        if (!Live(pid)) return;
        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        Collected(pid);
    }
    int Run(const std::vector<std::string>& args) { return Wait(Start(args), 30000); }
    // The program's window (its X id), 0 when none showed within 20 s.
    // Polls for the program's visible window for up to 20 s. One search can end early with an X
    // error when a window it looks at is destroyed meanwhile (GNUstep makes and drops windows
    // while it starts), so each search is short and asked again.
    unsigned long WaitForWindow(const char* caption = kCaption)
    {
        uint64_t start = NowMs();
        while (NowMs() - start < 20000) {
            std::string out = SearchWindows(caption);
            unsigned long xid = strtoul(out.c_str(), nullptr, 10);
            if (xid) return xid;
            usleep(100000);
        }
        return 0;
    }
    // With no site stored the start-up step opens the sheet for a new site, which takes the keys
    // while it is up: Escape cancels it. Activation can lag: Escape goes again (at most three times).
    bool DismissNewSiteSheet()
    {
        unsigned long sheet = WaitForWindow("Add New Site");
        if (!sheet) return false;
        for (int attempt = 0; attempt < 3; attempt++) {
            PressKeyIn(sheet, "Escape");
            for (int i = 0; i < 30; i++) {
                if (SearchWindows("Add New Site").empty()) return true;
                usleep(100000);
            }
        }
        return false;
    }
    std::string Geometry(unsigned long xid)
    {
        std::string out = Xdotool({"getwindowgeometry", std::to_string(xid)});
        size_t p = out.find("Position: ");
        return p == std::string::npos ? "" : out.substr(p + 10, out.find(' ', p + 10) - p - 10);
    }
    // The number of visible windows with the caption.
    static size_t CountWindows(const char* caption)
    {
        std::string out = SearchWindows(caption);
        size_t n = 0;
        for (char c : out)
            n += c == '\n';
        return n;
    }
    // Waits up to 20 s for at least count visible windows with the caption.
    static bool WaitForWindows(const char* caption, size_t count)
    {
        uint64_t start = NowMs();
        while (NowMs() - start < 20000) {
            if (CountWindows(caption) >= count) return true;
            usleep(100000);
        }
        return false;
    }
    // Stores the site "Probe" on 127.0.0.1:port as the current one, through the demonstration's
    // tool (it also records the install as done).
    bool StoreSite(int port)
    {
        if (!MakeFolders(home + "/Documents")) return false;
        const std::string password = "secret\n";
        return TestRunProgram({"/usr/bin/env", "-u", "XDG_CONFIG_HOME", "-u", "XDG_DATA_HOME", "HOME=" + home,
                               "GNUSTEP_USER_ROOT=" + home + "/GNUstep",
                               std::string(RAVELIN_BINARY_DIR) + "/tools/ravelin-demo-site", "Probe",
                               "127.0.0.1:" + std::to_string(port), "tester", home + "/Documents"},
                              nullptr, 30000, &password) == 0;
    }
    std::string SettingsPath() const { return home + "/.config/ravelin-ftp/com.tarvosoftware.ravelinftp.plist"; }
    std::string SocketPath() const { return runtime + "/ravelinftp-" + Display() + ".socket"; }
    static std::string Display()
    {
        std::string d = getenv("DISPLAY") ? getenv("DISPLAY") : "none";
        for (char& c : d)
            if (!isalnum((unsigned char)c) && c != '.' && c != '-' && c != '_') c = '_';
        return d;
    }
    std::string home, runtime, temp, tools;
    std::unique_ptr<RecordingFake> opener, systemctl;
    bool recordSystemctl = true;                                // the survey a close may schedule goes to the recording systemctl
    std::vector<std::pair<std::string, std::string>> extraEnv;  // set in the program's environment
    std::vector<pid_t> live;                                    // started and not yet collected
};

TEST_F(ProgramTest, OneShotCommandLinesEndBeforeAnyWindow)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"-installrelated"}, 0},
        {{"-installrelated", "0"}, 0},
        // Bit 4 names no program: its progress wizard opens, installs nothing and closes.
        {{"-installrelatedX", "10"}, 0},
        {{"-elevated", "x"}, 1},
        {{"-exe", "no-such-job"}, 1},
        {{"-call_launchctl_script", "/nonexistent/script"}, 0},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        uint64_t start = NowMs();
        EXPECT_EQ(c.status, Run(c.args)) << line;
        EXPECT_LT(NowMs() - start, 10000u) << line;
    }
    // None of them claimed the instance.
    struct stat st;
    EXPECT_NE(0, lstat(SocketPath().c_str(), &st));
}

// The deferred launchd operations: this user's own private file is replayed through the launchctl
// stand-in and deleted (a login agent then stands in its registry); one others may write to is
// deleted and runs nothing.
TEST_F(ProgramTest, LaunchctlScriptRunsOnlyAPrivateFileOfThisUser)
{
    recordSystemctl = false;
    std::string agents = home + "/Library/LaunchAgents";
    ASSERT_TRUE(MakeFolders(agents));
    const std::string label = "com.tarvosoftware.ravelinftp.schedule.Test";
    std::string agent = agents + "/" + label + ".plist";
    FILE* plist = fopen(agent.c_str(), "w");
    ASSERT_NE(nullptr, plist);
    fprintf(plist, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>Label</key><string>%s</string>"
                   "<key>ProgramArguments</key><array><string>/bin/true</string></array>"
                   "<key>RunAtLoad</key><true/></dict></plist>\n",
            label.c_str());
    fclose(plist);
    std::string registered = home + "/.local/share/RavelinFTP/launchctl/" + label;
    struct Case {
        mode_t mode;
        bool replayed;
    } cases[] = {{0620, false}, {0606, false}, {0600, true}};
    for (const Case& c : cases) {
        std::string script = temp + "/deferred";
        FILE* f = fopen(script.c_str(), "w");
        ASSERT_NE(nullptr, f);
        fprintf(f, "load %s\n", agent.c_str());
        fclose(f);
        chmod(script.c_str(), c.mode);
        EXPECT_EQ(0, Run({"-call_launchctl_script", script}));
        struct stat st;
        EXPECT_NE(0, lstat(script.c_str(), &st)) << std::oct << c.mode;  // gone in every case
        EXPECT_EQ(c.replayed, lstat(registered.c_str(), &st) == 0) << std::oct << c.mode;
    }
}

// Presses ctrl+w in the window xid until it is gone (activation can lag on a loaded machine: at
// most three times).
bool PressCtrlWUntilGone(unsigned long xid, const std::function<bool()>& gone)
{
    for (int attempt = 0; attempt < 3; attempt++) {
        PressKeyIn(xid, "ctrl+w");
        for (int i = 0; i < 30; i++) {
            if (gone()) return true;
            usleep(100000);
        }
    }
    return false;
}

TEST_F(ProgramTest, ShowsItsWindowReopensOnASecondStartAndQuitsOnSigtermAndCtrlW)
{
    // "-crashhandler" with a further argument is no crash-handler run: the program starts.
    pid_t pid = Start({"-crashhandler", "x"});
    unsigned long xid = WaitForWindow();
    ASSERT_NE(0ul, xid);
    ASSERT_TRUE(DismissNewSiteSheet());
    EXPECT_TRUE(TakeScreenshot("ravelinftp-window"));
    struct stat st;
    ASSERT_EQ(0, lstat(SocketPath().c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    // Placed by the user.
    Xdotool({"windowmove", "--sync", std::to_string(xid), "30", "140"});
    std::string placed = Geometry(xid);
    ASSERT_FALSE(placed.empty());
    // Minimised, then a second start shows the first one's window again and ends at once.
    Xdotool({"windowminimize", "--sync", std::to_string(xid)});
    ASSERT_EQ("", SearchWindows(kCaption));
    uint64_t before = NowMs();
    EXPECT_EQ(0, Run({}));
    EXPECT_LT(NowMs() - before, 10000u);
    xid = WaitForWindow();
    ASSERT_NE(0ul, xid);
    EXPECT_EQ(0, kill(pid, 0));
    // Ended by the session.
    ASSERT_EQ(0, kill(pid, SIGTERM));
    EXPECT_EQ(0, Wait(pid, 15000));
    EXPECT_NE(0, lstat(SocketPath().c_str(), &st));  // the socket went with it
    // The main window logged its start and its end into the day's log file.
    const std::string logs = home + "/.local/share/RavelinFTP/Logs";
    std::string log = TestReadFolderFiles(logs, ".txt");
    EXPECT_NE(std::string::npos, log.find("Ravelin FTP File Transfer Software Run")) << log;
    EXPECT_NE(std::string::npos, log.find("Click the Connect button to connect to a site")) << log;
    EXPECT_NE(std::string::npos, log.find("Ravelin FTP File Transfer Software Exit.")) << log;
    EXPECT_TRUE(opener->Calls().empty()) << "a quit by the session skips the close-time pages";
    // The next start is where the window was.
    pid = Start({});
    xid = WaitForWindow();
    ASSERT_NE(0ul, xid);
    ASSERT_TRUE(DismissNewSiteSheet());
    std::string restored;
    for (int i = 0; i < 50 && (restored = Geometry(xid)) != placed; i++)
        usleep(100000);
    EXPECT_EQ(placed, restored);
    // Ctrl+W closes the main window, and with it the program: status 0, its end logged.
    int status = -1;
    ASSERT_TRUE(PressCtrlWUntilGone(xid, [&] { return (status = Wait(pid, 100)) != -1; }));
    EXPECT_EQ(0, status);
    EXPECT_NE(0, lstat(SocketPath().c_str(), &st));
    log = TestReadFolderFiles(logs, ".txt");
    size_t exit = log.find("Ravelin FTP File Transfer Software Exit.");
    ASSERT_NE(std::string::npos, exit) << log;
    EXPECT_NE(std::string::npos, log.find("Ravelin FTP File Transfer Software Exit.", exit + 1)) << log;
    // The first close of a user's own: the first-exit thank-you page, once.
    std::vector<RecordingFake::Call> calls = opener->Calls();
    ASSERT_EQ(1u, calls.size());
    ASSERT_EQ(2u, calls[0].argv.size());
    EXPECT_EQ(0u, calls[0].argv[1].find("https://")) << calls[0].argv[1];
    EXPECT_NE(std::string::npos, calls[0].argv[1].find("/software/thanks.html?")) << calls[0].argv[1];
}

// A fresh home: the install wizard offers the related programs while the bookkeeping runs; Skip All
// leads to the main window. The next start is no install run.
// The crash handler's run after a crash finds the fresh report and asks its question (it died
// before the question when it made no application object first).
TEST_F(ProgramTest, CrashHandlerRunAsksAboutTheFreshReport)
{
    const std::string reports = home + "/Library/Logs/DiagnosticReports";
    ASSERT_TRUE(MakeFolders(reports));
    char stamp[32];
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    ASSERT_TRUE(TestWriteFile(reports + "/RavelinFTP-" + stamp + ".ips", ""));
    pid_t pid = Start({"-crashhandler"});
    unsigned long alert = WaitForWindow("Abnormal Termination Detected");
    ASSERT_NE(0ul, alert) << "the crash handler asked nothing";
    EXPECT_TRUE(TakeScreenshot("crash-handler-question"));
    EXPECT_TRUE(opener->Calls().empty()) << "no bug page before an answer";
    Stop(pid);
}

TEST_F(ProgramTest, FirstStartShowsTheInstallWizard)
{
    pid_t pid = Start({});
    unsigned long wizard = WaitForWindow("Installing Ravelin FTP v 5.00");
    ASSERT_NE(0ul, wizard);
    usleep(500000);
    EXPECT_TRUE(TakeScreenshot("ravelinftp-install-wizard"));
    // Skip All stands 277 pixels left of the wizard's right edge and 24 above its bottom.
    std::string out = Xdotool({"getwindowgeometry", std::to_string(wizard)});
    int w = 0, h = 0;
    const char* geometry = strstr(out.c_str(), "Geometry: ");
    ASSERT_TRUE(geometry) << out;
    ASSERT_EQ(2, sscanf(geometry, "Geometry: %dx%d", &w, &h));
    Xdotool({"mousemove", "--window", std::to_string(wizard), "--sync", std::to_string(w - 277), std::to_string(h - 24),
             "click", "1"});
    ASSERT_NE(0ul, WaitForWindow());
    ASSERT_TRUE(DismissNewSiteSheet());
    std::string settings = TestReadFile(SettingsPath());
    EXPECT_NE(std::string::npos, settings.find("InstallDate")) << "the bookkeeping ran";
    EXPECT_NE(std::string::npos, settings.find("5.00"));
    ASSERT_EQ(0, kill(pid, SIGTERM));
    EXPECT_EQ(0, Wait(pid, 15000));

    pid = Start({});
    ASSERT_NE(0ul, WaitForWindow());
    ASSERT_TRUE(DismissNewSiteSheet());
    EXPECT_EQ("", SearchWindows("Installing Ravelin FTP"));
    ASSERT_EQ(0, kill(pid, SIGTERM));
    EXPECT_EQ(0, Wait(pid, 15000));
}

// A listener on 127.0.0.1 that, while it lives, either never answers (the log-on waits) or
// answers each connection with 421 and closes it.
class Listener {
public:
    explicit Listener(bool refuse) : refuse_(refuse)
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || bind(fd_, (sockaddr*)&a, sizeof a) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, (sockaddr*)&a, &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        if (refuse_) thread_ = std::thread([this] { Serve(); });
    }
    ~Listener()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    int Port() const { return port_; }

private:
    void Serve()
    {
        while (!stop_) {
            pollfd p = {fd_, POLLIN, 0};
            if (poll(&p, 1, 100) != 1) continue;
            int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            const char reply[] = "421 Service not available\r\n";
            (void)!send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
            close(c);
        }
    }
    bool refuse_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The session's end (SIGTERM) ends the program whatever is up, as a quit does: status 0 within the
// bound, the placement and toolbar state stored, the end logged, the socket gone.
TEST_F(ProgramTest, SigtermEndsTheProgramWhateverWindowIsUp)
{
    enum Server { kNone,
                  kSilent,
                  kRefusing };
    struct Case {
        const char* stage;
        Server server;
        std::function<bool()> reach;  // brings the program to the stage
    } cases[] = {
        {"new-site sheet up", kNone, [&] { return WaitForWindow("Add New Site") != 0; }},
        {"new-site sheet closing", kNone,
         [&] {
             unsigned long sheet = WaitForWindow("Add New Site");
             if (!sheet) return false;
             Xdotool({"windowactivate", "--sync", std::to_string(sheet)});
             Xdotool({"key", "Escape"});
             return true;
         }},
        {"main window idle", kNone, [&] { return DismissNewSiteSheet(); }},
        // The application menu, open from the window's menu bar (its window has the caption "Window").
        {"menu open", kNone,
         [&] {
             unsigned long main = WaitForWindow();
             if (!main || !DismissNewSiteSheet()) return false;
             Xdotool({"mousemove", "--window", std::to_string(main), "--sync", "50", "10", "click", "1"});
             return WaitForWindows("^Window$", 1);
         }},
        {"log-on progress window up", kSilent, [&] { return WaitForWindows("FTP Connect", 1); }},
        {"alert over the progress window", kRefusing, [&] { return WaitForWindows("FTP Connect", 2); }},
    };
    const std::string logs = home + "/.local/share/RavelinFTP/Logs";
    const char* const kExitLine = "Ravelin FTP File Transfer Software Exit.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Each stage starts from no settings: the site, when there is one, is stored afresh.
        unlink(SettingsPath().c_str());
        std::unique_ptr<Listener> server;
        if (c.server != kNone) {
            server.reset(new Listener(c.server == kRefusing));
            ASSERT_NE(0, server->Port());
            ASSERT_TRUE(StoreSite(server->Port()));
        }
        size_t exitsBefore = 0;
        std::string log = TestReadFolderFiles(logs, ".txt");
        for (size_t p = 0; (p = log.find(kExitLine, p)) != std::string::npos; p++)
            exitsBefore++;
        pid_t pid = Start({});
        ASSERT_NE(0ul, WaitForWindow());
        ASSERT_TRUE(c.reach());
        ASSERT_EQ(0, kill(pid, SIGTERM));
        int status = Wait(pid, 15000);
        EXPECT_EQ(0, status);
        // Still running: the next stage starts alone.
        if (status == -1) Stop(pid);
        struct stat st;
        EXPECT_NE(0, lstat(SocketPath().c_str(), &st));
        std::string settings = TestReadFile(SettingsPath());
        EXPECT_NE(std::string::npos, settings.find("<key>MainWindow/X</key>")) << settings;
        EXPECT_NE(std::string::npos, settings.find("<key>ToolBarState/Main</key>")) << settings;
        log = TestReadFolderFiles(logs, ".txt");
        size_t exits = 0;
        for (size_t p = 0; (p = log.find(kExitLine, p)) != std::string::npos; p++)
            exits++;
        EXPECT_EQ(exitsBefore + 1, exits) << log;
    }
    EXPECT_TRUE(opener->Calls().empty()) << "a quit by the session skips the close-time pages";
}

// SIGTERM while the install wizard of a first start is up (before the main window exists) cancels
// the wizard and ends the start as a quit does: the bookkeeping is kept and the program's exit work
// ran. (The toolkit's own handler, in place until then, deadlocked now and then.) In German the
// wizard opens on its language page, whose cancel asks first: the start ends after the wait.
TEST_F(ProgramTest, FirstStartWizardEndsOnSigterm)
{
    for (const char* language : {"", "de_DE.UTF-8"}) {
        SCOPED_TRACE(language);
        unlink(SettingsPath().c_str());
        extraEnv.clear();
        if (language[0]) extraEnv = {{"LANG", language}, {"LC_ALL", language}};
        pid_t pid = Start({});
        ASSERT_NE(0ul, WaitForWindow("Installing Ravelin FTP v 5.00"));
        ASSERT_EQ(0, kill(pid, SIGTERM));
        int status = Wait(pid, 15000);
        EXPECT_EQ(0, status);
        if (status == -1) Stop(pid);
        std::string settings = TestReadFile(SettingsPath());
        EXPECT_NE(std::string::npos, settings.find("InstallDate")) << settings;
        size_t p = settings.find("<key>Settings/ContinueInstallAtExit</key>");
        ASSERT_NE(std::string::npos, p) << settings;
        EXPECT_EQ(0u, settings.compare(settings.find("<string>", p), 18, "<string>0</string>")) << settings;
        struct stat st;
        EXPECT_NE(0, lstat(SocketPath().c_str(), &st));
    }
}

TEST_F(ProgramTest, OpenFileLimitRisesOnlyWhenLowerAndNeverAboveTheHardLimit)
{
    if (access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "no prlimit";
    struct Case {
        const char* limits;
        const char* expected;  // soft and hard as /proc/PID/limits shows them
    } cases[] = {{"256:4096", "1024 4096"}, {"4096:4096", "4096 4096"}, {"256:512", "512 512"}};
    for (const Case& c : cases) {
        pid_t pid = Start({}, c.limits);
        ASSERT_NE(0ul, WaitForWindow()) << c.limits;
        ASSERT_TRUE(DismissNewSiteSheet()) << c.limits;
        std::string limits = TestReadFile("/proc/" + std::to_string(pid) + "/limits");
        size_t line = limits.find("Max open files");
        ASSERT_NE(std::string::npos, line) << limits;
        limits = limits.substr(line);
        char soft[32] = {0}, hard[32] = {0};
        sscanf(limits.c_str(), "Max open files %31s %31s", soft, hard);
        EXPECT_EQ(c.expected, std::string(soft) + " " + hard) << c.limits;
        kill(pid, SIGTERM);
        EXPECT_EQ(0, Wait(pid, 15000)) << c.limits;
    }
}

}  // namespace
