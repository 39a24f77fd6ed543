// scripts/run --demo as a new user tries it: the demonstration's server answers on 127.0.0.1, the
// site "Demo" is stored with its password remembered but nowhere in clear, the window opens
// connected; after Ctrl+W the program ends with status 0 and neither the server nor the throwaway
// folder remains.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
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
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LFTPAccountSettings.h"
#include "support/GuiTestSupport.h"
#include "support/RecordingFake.h"
#include "support/TestFileTree.h"
#include "support/TestRunProgram.h"

namespace {

// Runs the demonstration script in a forked child and checks it from outside, through its output,
// its windows, its files and its port. Start launches the script with its standard output on a
// pipe, and ReadAnnouncements takes base, host and port from that pipe, so both must come before
// the helpers that use these fields. The test then polls the window and the log against deadlines,
// reads the stored site while the program runs, and closes the window. Wait reaps the child and
// clears pid, which tells TearDown that nothing is left to stop.
uint64_t NowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    // The monotonic clock keeps deadlines steady when the wall clock is changed. For example, 2 s
    // and 345678901 ns give 2345.
    return (uint64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// The ids xdotool finds for visible windows named caption, one a line ("" when none).
std::string VisibleWindows(const char* caption)
{
    std::string ids;
    TestRunProgram({"xdotool", "search", "--onlyvisible", "--name", caption}, &ids);
    return ids;
}

// A file that cannot be opened reads as "", just like an empty one, so callers can poll for files
// that may not exist yet. O_NOFOLLOW makes opening fail when the last part of path is a link.
std::string ReadFile(const std::string& path)
{
    std::string out;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return out;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, (size_t)n);
    close(fd);
    return out;
}

// Every regular file under folder (links not followed).
void RegularFiles(const std::string& folder, std::vector<std::string>& out)
{
    DIR* d = opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        std::string path = folder + "/" + e->d_name;
        struct stat st;
        // lstat describes a link itself, so a link matches neither branch below and the recursion
        // cannot loop or leave folder. An entry that vanished meanwhile is skipped.
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            RegularFiles(path, out);
        else if (S_ISREG(st.st_mode))
            out.push_back(path);
    }
    closedir(d);
}

// The first line the server sends on a new connection, "" when nothing answers.
std::string Greeting(int port)
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string line;
    if (connect(s, (sockaddr*)&a, sizeof a) == 0) {
        pollfd p = {s, POLLIN, 0};
        char buffer[256];
        // A server that accepts but stays silent for 5 seconds also gives "".
        ssize_t n = poll(&p, 1, 5000) == 1 ? read(s, buffer, sizeof buffer - 1) : 0;
        if (n > 0) line.assign(buffer, (size_t)n);
    }
    close(s);
    // "220 ready\r\n" becomes "220 ready"; without a '\r' the whole text is kept.
    return line.substr(0, line.find('\r'));
}

// True when a process's command line names path (the demonstration's server runs in it).
bool ProcessNames(const std::string& path)
{
    DIR* d = opendir("/proc");
    bool found = false;
    while (dirent* e = d ? readdir(d) : nullptr) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        // A process that ended since readdir reads as "", which cannot contain the path.
        std::string cmdline = ReadFile(std::string("/proc/") + e->d_name + "/cmdline");
        for (char& c : cmdline)
            if (!c) c = ' ';
        if (cmdline.find(path) != std::string::npos) found = true;
    }
    if (d) closedir(d);
    return found;
}

class RunDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ravelin-run-demo-test-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        temp = pattern;
        tools = temp + "/tools";
        ASSERT_EQ(0, mkdir(tools.c_str(), 0700));
        // A page the program opens is recorded, never shown.
        opener.reset(new RecordingFake(tools, "xdg-open"));
    }
    void TearDown() override
    {
        // waitpid returns 0 here just while the child still runs. The negative pid signals its
        // whole process group, so programs the script started in that group stop too, and the
        // second waitpid reaps the script.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(-pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
        // temp stays empty when mkdtemp failed, and then there is no folder to remove.
        if (!temp.empty()) EXPECT_TRUE(TestRemoveTree(temp)) << temp;
    }
    // scripts/run --demo on this build, its throwaway folder under the test's own.
    void Start()
    {
        int pipes[2];
        ASSERT_EQ(0, pipe(pipes));
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child leads a group of its own, so TearDown can signal that group without
            // hitting the test runner.
            setpgid(0, 0);
            dup2(pipes[1], 1);
            close(pipes[0]);
            close(pipes[1]);
            setenv("TMPDIR", temp.c_str(), 1);
            setenv("RAVELIN_RUN_PREBUILT", "1", 1);
            setenv("RAVELIN_BUILD_DIR", RAVELIN_BINARY_DIR, 1);
            // tools comes first so that xdg-open resolves to the recorder before any installed
            // one.
            setenv("PATH", (tools + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin")).c_str(), 1);
            execl("/bin/bash", "bash", RAVELIN_SOURCE_DIR "/scripts/run", "--demo", (char*)nullptr);
            // Reached when execl failed. _exit skips the exit handlers and buffered output copied
            // from the parent, and Wait then reports 127.
            _exit(127);
        }
        // While the parent held this write end, read could never report end of file after the
        // script's death.
        close(pipes[1]);
        out = pipes[0];
    }
    // The script's key=value announcements (the line "demo KEY=VALUE ..."), up to the server's.
    bool ReadAnnouncements(unsigned ms)
    {
        std::string text;
        uint64_t due = NowMs() + ms;
        while (NowMs() < due && text.find("demo server=") == std::string::npos) {
            pollfd p = {out, POLLIN, 0};
            // Slices of 200 ms let the loop check its deadline even when the script prints
            // nothing.
            if (poll(&p, 1, 200) != 1) continue;
            char buffer[512];
            ssize_t n = read(out, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, (size_t)n);
        }
        size_t at = text.find("demo home=");
        size_t server = text.find("demo server=");
        if (at == std::string::npos || server == std::string::npos) return false;
        // The key is 10 characters long. In "demo home=/t/d\n" with at 0, the newline is at 14, so
        // the length is 14 - 0 - 10 = 4 and base is "/t/d".
        base = text.substr(at + 10, text.find('\n', at) - at - 10);
        std::string address = text.substr(server + 12, text.find(' ', server) - server - 12);
        host = address.substr(0, address.find(':'));
        // atoi stops at the first character that is not a digit, so "2121 x" gives 2121.
        port = atoi(address.c_str() + address.find(':') + 1);
        return !base.empty() && port > 0;
    }
    unsigned long WaitForWindow(const char* caption)
    {
        uint64_t due = NowMs() + 30000;
        while (NowMs() < due) {
            std::string found = VisibleWindows(caption);
            // With several windows the first id is taken. Empty output converts to 0, which keeps
            // the loop polling.
            if (unsigned long xid = strtoul(found.c_str(), nullptr, 10)) return xid;
            usleep(100000);
        }
        return 0;
    }
    // The script's exit status, -1 while it runs after ms.
    int Wait(unsigned ms)
    {
        uint64_t due = NowMs() + ms;
        do {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // The id is free for reuse once reaped, so TearDown must not signal it.
                pid = -1;
                // Death by a signal is reported as shells do it: SIGTERM, 15, gives 143.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(20000);
        } while (NowMs() < due);
        return -1;
    }
    // The program's log files, in the order of their names.
    std::string LogText()
    {
        std::string folder = base + "/home/.local/share/RavelinFTP/Logs";
        std::vector<std::string> names;
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string name = entry->d_name;
                // The length test keeps size() - 4 from wrapping on short names, and leaves out a
                // file named just ".txt".
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) names.push_back(name);
            }
            closedir(dir);
        }
        // readdir promises no order, so the names are sorted before the texts are joined.
        std::sort(names.begin(), names.end());
        std::string text;
        for (const std::string& name : names)
            text += ReadFile(folder + "/" + name);
        return text;
    }

    std::string temp, tools, base, host;
    int port = 0;
    pid_t pid = -1;
    int out = -1;
    std::unique_ptr<RecordingFake> opener;
};

TEST_F(RunDemoTest, OpensConnectedKeepsNoClearPasswordAndLeavesNothingAfterCtrlW)
{
    Start();
    ASSERT_TRUE(ReadAnnouncements(60000));
    EXPECT_EQ("127.0.0.1", host);
    EXPECT_EQ(0u, base.find(temp + "/ravelin-demo-")) << base;
    EXPECT_EQ(0u, Greeting(port).find("220")) << "the server answers";

    unsigned long xid = WaitForWindow("Ravelin FTP by Tarvo Software");
    ASSERT_NE(0ul, xid);
    // The window connects at start, with the remembered password, and lists the sample folders.
    uint64_t due = NowMs() + 20000;
    // A timeout just ends the loop; the expectations below then fail and print the log.
    while (NowMs() < due && LogText().find("Connected OK.") == std::string::npos)
        usleep(100000);
    std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find("Ravelin FTP File Transfer Software Run")) << log;
    EXPECT_NE(std::string::npos, log.find("Connected OK.")) << log;
    EXPECT_EQ("", VisibleWindows("Add New Site")) << "no setup wizard";
    usleep(1000000);
    EXPECT_TRUE(TakeScreenshot("run-demo"));

    // The site as the application reads it from the demonstration's store.
    std::string home = base + "/home";
    // Variables that were unset get no entry here, which is how the restoring loop knows to unset
    // them again.
    std::map<std::string, std::string> saved;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        if (getenv(name)) saved[name] = getenv(name);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    char current[LSETTINGS_VALUE_SIZE];
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_LABEL, "", current);
    LFTPAccountSettings site("Demo");
    bool loaded = site.Load();
    // Restored before the assertions, because a failing ASSERT leaves the test at once and would
    // keep this process on the demonstration's folders.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        if (saved.count(name))
            setenv(name, saved[name].c_str(), 1);
        else
            unsetenv(name);
    EXPECT_STREQ("Demo", current);
    ASSERT_TRUE(loaded);
    EXPECT_EQ("127.0.0.1:" + std::to_string(port), std::string(site.server));
    EXPECT_TRUE(site.rememberPassword);
    std::string password = site.password;
    // This must stop the test: an empty password would be found in every file, and a very short
    // one could match by chance.
    ASSERT_GE(password.size(), 8u) << "the password is remembered";
    std::vector<std::string> files;
    RegularFiles(home, files);
    // Keeps the search below from passing merely because there were no files to read.
    EXPECT_GT(files.size(), 3u);
    for (const std::string& file : files)
        EXPECT_EQ(std::string::npos, ReadFile(file).find(password)) << file << " holds the password in clear";

    // Ctrl+W ends it (activation can lag on a loaded machine: at most three presses).
    int status = -1;
    // Wait gives -1 while the script runs, a value no exit status can have, so the first real
    // status ends the presses.
    for (int attempt = 0; attempt < 3 && status == -1; attempt++) {
        TestRunProgram({"xdotool", "windowactivate", "--sync", std::to_string(xid)}, nullptr, 10000);
        usleep(300000);
        TestRunProgram({"xdotool", "key", "ctrl+w"});
        status = Wait(5000);
    }
    EXPECT_EQ(0, status);
    struct stat st;
    EXPECT_NE(0, lstat(base.c_str(), &st)) << "the throwaway folder is gone";
    EXPECT_FALSE(ProcessNames(base)) << "no process of the demonstration remains";
    EXPECT_EQ("", Greeting(port)) << "the server is stopped";
    // The recorder lives in tools, beside base, so its calls can still be read after base is gone.
    EXPECT_TRUE(opener->Calls().empty()) << "the demonstration opened a page";
}

}  // namespace
