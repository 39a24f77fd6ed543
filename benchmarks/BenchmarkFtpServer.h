// A test FTP server for the benchmarks: tests/support/ftpservers.py serving one kind on
// 127.0.0.1 until Stop. info holds what the helper printed (host, port, user, password, root, ...).
#pragma once

#include <sys/types.h>

#include <map>
#include <string>

struct BenchmarkFtpServer {
    pid_t pid = -1;
    int toChild = -1;
    std::map<std::string, std::string> info;

    // tls: "none", "explicit" or "implicit"; extra: a further argument of "serve", or none.
    bool Start(const char* kind, const char* tls = "none", const char* extra = nullptr);
    void Stop();
};

// Runs argv (argv[0] looked up on PATH) and waits; its exit status, -1 when it could not run.
int BenchmarkRun(const char* const* argv);
