// A helper script run by a test (a server written in Python, say) and talked to over two pipes.
// The helper reports "key=value" lines on its standard output and then the line "ready";
// "error=TEXT" reports why it could not start. Closing its standard input tells it to stop.
// The helper gets SIGTERM when the test program dies, so it never outlives the test.
#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

class TestHelperProcess {
public:
    TestHelperProcess() = default;
    ~TestHelperProcess() { Stop(5000); }
    TestHelperProcess(const TestHelperProcess&) = delete;
    TestHelperProcess& operator=(const TestHelperProcess&) = delete;

    // Runs args (args[0] is found on PATH) and reads its facts until "ready", at most readyMs.
    // False with *error set when it could not start; it is then stopped again.
    bool Start(const std::vector<std::string>& args, int readyMs, std::map<std::string, std::string>* facts,
               std::string* error);
    // Closes its input, waits up to waitMs for it to end, then terminates and kills it.
    void Stop(int waitMs);
    bool Running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
};
