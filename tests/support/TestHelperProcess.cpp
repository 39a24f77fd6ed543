/*
 * Starts a child with pipes on its standard input and output, reads its report, and then keeps
 * only its pid and the write end of its input. Start first stops an earlier child, and stops the
 * new one when the report fails. Stop closes the input as the request to end and turns to signals
 * only when the child stays. Both fields then return to -1, so a second Stop does nothing.
 */
#include "TestHelperProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool WaitChild(pid_t pid, int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // ECHILD means there is no such child left to collect, so waiting longer would be
        // pointless.
        if (r == pid || (r < 0 && errno == ECHILD)) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        usleep(10000);
    }
}

// Reads "key=value" lines into facts until "ready"; false with *error set otherwise.
bool ReadFacts(int fd, int readyMs, std::map<std::string, std::string>* facts, std::string* error)
{
    std::string text;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(readyMs);
    for (;;) {
        int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                       .count();
        if (left <= 0) {
            *error = "the helper did not report ready within " + std::to_string(readyMs / 1000) + " s";
            return false;
        }
        pollfd p = {fd, POLLIN, 0};
        // A time-out or an interrupted poll goes back to the top, where the time left is worked
        // out again.
        if (poll(&p, 1, left) <= 0) continue;
        char buf[512];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) {
            if (error->empty()) *error = "the helper exited before it was ready";
            return false;
        }
        text.append(buf, (size_t)n);
        size_t nl;
        // A read may end in the middle of a line. After "port=21\nrea" the port is stored and
        // "rea" stays in text for the next read.
        while ((nl = text.find('\n')) != std::string::npos) {
            std::string line = text.substr(0, nl);
            text.erase(0, nl + 1);
            if (line == "ready") return error->empty();
            size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            if (key == "error") *error = value;
            (*facts)[key] = value;
        }
        if (!error->empty()) return false;
    }
}

}  // namespace

bool TestHelperProcess::Start(const std::vector<std::string>& args, int readyMs,
                              std::map<std::string, std::string>* facts, std::string* error)
{
    Stop(5000);
    error->clear();
    int in[2], out[2];
    // The flag keeps other programs started later from inheriting the write end, which would hide
    // the end of input from this helper. The copies made by dup2 do not carry it.
    if (pipe2(in, O_CLOEXEC) != 0) {
        *error = "pipe failed";
        return false;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        *error = "pipe failed";
        return false;
    }
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        *error = "fork failed";
        for (int fd : {in[0], in[1], out[0], out[1]})
            close(fd);
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before the prctl call sends no signal any more, so the child checks
        // for that itself.
        if (getppid() != parent) _exit(127);
        dup2(in[0], 0);
        dup2(out[1], 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    // With this end left open, read would not see the end of file when the helper exits.
    close(out[1]);
    pid_ = pid;
    toChild_ = in[1];
    bool ready = ReadFacts(out[0], readyMs, facts, error);
    close(out[0]);
    if (!ready) Stop(5000);
    return ready;
}

void TestHelperProcess::Stop(int waitMs)
{
    if (toChild_ >= 0) {
        close(toChild_);
        toChild_ = -1;
    }
    if (pid_ > 0) {
        if (!WaitChild(pid_, waitMs)) {
            kill(pid_, SIGTERM);
            if (!WaitChild(pid_, 5000)) {
                kill(pid_, SIGKILL);
                WaitChild(pid_, 5000);
            }
        }
        pid_ = -1;
    }
}
