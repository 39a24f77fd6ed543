#include "TestRunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Collects pid; false when it has not ended (status unset).
bool Reap(pid_t pid, int* status, bool block)
{
    for (;;) {
        pid_t r = waitpid(pid, status, block ? 0 : WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            *status = -1;  // not ours to collect any more
            return true;
        }
        return false;
    }
}

}  // namespace

bool TestReadUntil(int fd, long long dueMs, std::string& text)
{
    for (;;) {
        long long left = dueMs - TestNowMs();
        if (left <= 0) return false;
        pollfd p = {fd, POLLIN, 0};
        int ready = poll(&p, 1, (int)left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        text.append(buffer, (size_t)n);
    }
}

int TestRunProgram(const std::vector<std::string>& args, std::string* output, unsigned timeoutMs)
{
    if (args.empty()) return -1;
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        int out = output ? fds[1] : open("/dev/null", O_WRONLY);
        if (out < 0 || dup2(out, 1) < 0) _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    const long long due = TestNowMs() + timeoutMs;
    std::string text;
    // Its output up to the end of file (it has ended, or closed its output), or the time-out.
    bool timedOut = !TestReadUntil(fds[0], due, text);
    close(fds[0]);
    int status = 0;
    while (!timedOut && !Reap(pid, &status, false)) {
        if (TestNowMs() >= due)
            timedOut = true;
        else
            usleep(2000);
    }
    if (timedOut) {
        kill(pid, SIGKILL);
        Reap(pid, &status, true);
        return -1;
    }
    if (output) *output = text;
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
