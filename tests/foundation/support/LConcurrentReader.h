// A second process that reads one file over and over while the test rewrites it, and counts every
// read whose content is not exactly one of the allowed contents.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

class LConcurrentReader {
public:
    // read(path, out) returns false when the file could not be read at all (counted apart).
    typedef bool (*ReadFunction)(const std::string& path, std::string& out);

    LConcurrentReader(const std::string& path, std::vector<std::string> allowed, ReadFunction readContent)
    {
        int toChild[2], fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            fcntl(toChild[0], F_SETFL, O_NONBLOCK);
            unsigned counts[3] = {0, 0, 0};  // reads, torn, unreadable
            char c;
            while (::read(toChild[0], &c, 1) < 0) {
                std::string content;
                counts[0]++;
                if (!readContent(path, content))
                    counts[2]++;
                else if (!IsAllowed(allowed, content))
                    counts[1]++;
            }
            ssize_t ignored = write(fromChild[1], counts, sizeof counts);
            (void)ignored;
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        stop = toChild[1];
        results = fromChild[0];
    }

    // Stops the reader and collects its counts.
    void Finish(unsigned& reads, unsigned& torn, unsigned& unreadable)
    {
        reads = torn = unreadable = 0;
        if (pid <= 0)
            return;
        char c = 1;
        ssize_t ignored = write(stop, &c, 1);
        (void)ignored;
        unsigned counts[3] = {0, 0, 0};
        if (::read(results, counts, sizeof counts) == (ssize_t)sizeof counts) {
            reads = counts[0];
            torn = counts[1];
            unreadable = counts[2];
        }
        int status = 0;
        waitpid(pid, &status, 0);
        close(stop);
        close(results);
        pid = -1;
    }

    ~LConcurrentReader()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    bool Started() const { return pid > 0; }

private:
    pid_t pid = -1;
    int stop = -1, results = -1;

    static bool IsAllowed(const std::vector<std::string>& allowed, const std::string& content)
    {
        for (const std::string& a : allowed)
            if (a == content)
                return true;
        return false;
    }
};

// Plain open and read, no lock: what any other program would do.
inline bool LConcurrentReaderPlainRead(const std::string& path, std::string& out)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        out.append(buf, (size_t)n);
    close(fd);
    return n == 0;
}
