// Reads the fake's log.
#include "support/RecordingFake.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

RecordingFake::RecordingFake(const std::string& folder, const std::string& name) : path_(folder + "/" + name)
{
    // symlink fails when the name already exists, so an entry left there would stay in place of
    // the fake.
    unlink(path_.c_str());
    (void)!symlink(RAVELIN_SOURCE_DIR "/tests/support/recording-fake", path_.c_str());
}

// Opening the file truncates it, so the newest code replaces the earlier one.
void RecordingFake::SetExitCode(int code) { std::ofstream(path_ + ".exit") << code << "\n"; }

std::vector<RecordingFake::Call> RecordingFake::Calls() const
{
    std::vector<Call> calls;
    std::ifstream in(path_ + ".log");
    std::string line;
    while (std::getline(in, line)) {
        // A "call" line opens a new entry and each "arg" line after it adds to that entry; "arg",
        // a tab and "-v" gives "-v". Arguments before the first call are dropped.
        if (line == "call")
            calls.emplace_back();
        else if (line.compare(0, 4, "arg\t") == 0 && !calls.empty())
            calls.back().argv.push_back(line.substr(4));
    }
    return calls;
}

std::string RecordingFake::Input() const
{
    std::ifstream in(path_ + ".stdin");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Rereads the whole log every 10 ms, checking before it looks at the time: ms 0 still checks once,
// and ms 25 checks at 0, 10, 20 and 30.
bool RecordingFake::WaitForCalls(size_t count, int ms) const
{
    for (int waited = 0;; waited += 10) {
        if (Calls().size() >= count) return true;
        if (waited >= ms) return false;
        const struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}
