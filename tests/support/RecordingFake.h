// The recording fake (tests/support/recording-fake) installed under a tool's name in a private
// folder: what each call was given, and the exit code the next calls give.
#pragma once

#include <string>
#include <vector>

class RecordingFake {
public:
    struct Call {
        std::vector<std::string> argv;  // argv[0] is the fake's path
    };

    // folder: an existing folder of the test; the fake is linked there as name.
    RecordingFake(const std::string& folder, const std::string& name);
    const std::string& Path() const { return path_; }
    // The exit code of the calls from now on.
    void SetExitCode(int code);
    // The calls so far, in order.
    std::vector<Call> Calls() const;
    // Everything the calls read from their standard input.
    std::string Input() const;
    // Waits up to ms for at least count calls (for tools started without waiting).
    bool WaitForCalls(size_t count, int ms) const;

private:
    std::string path_;
};
