/*
 * Runs a child, gathers its standard output through a pipe and collects its exit status, all
 * against one due time. Input is a memory file rather than a second pipe, so the parent need not
 * write and read in turns. The pipe is read to its end before the child is collected, because a
 * child with much output would otherwise block on a full pipe.
 */
#include "TestRunProgram.h"

#include "TestFileTree.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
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

// A descriptor at the start of an unnamed file holding text; -1 when none could be made.
int InputFile(const std::string& text)
{
    int fd = memfd_create("test-input", MFD_CLOEXEC);
    if (fd < 0) return -1;
    // The child shares this offset, so without the seek it would start reading at the end of the
    // text.
    if (!TestWriteAll(fd, text) || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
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

int TestRunProgram(const std::vector<std::string>& args, std::string* output, unsigned timeoutMs,
                   const std::string* input)
{
    if (args.empty()) return -1;
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int in = input ? InputFile(*input) : -1;
    if (input && in < 0) return -1;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        if (in >= 0) close(in);
        return -1;
    }
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        if (in >= 0) close(in);
        return -1;
    }
    if (pid == 0) {
        // When no output is wanted, the child's pipe end closes at exec. Reading then ends at once
        // and the loop after it does the waiting.
        int out = output ? fds[1] : open("/dev/null", O_WRONLY);
        if (out < 0 || dup2(out, 1) < 0) _exit(127);
        if (in >= 0 && dup2(in, 0) < 0) _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The pipe reaches its end only when the parent's copy of the write end is closed too.
    close(fds[1]);
    if (in >= 0) close(in);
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
        // SIGKILL cannot be caught, so this blocking wait ends; it also leaves no zombie behind.
        Reap(pid, &status, true);
        return -1;
    }
    // Set for a program that ended, whatever its status; after a time-out the caller's string is
    // unchanged.
    if (output) *output = text;
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
