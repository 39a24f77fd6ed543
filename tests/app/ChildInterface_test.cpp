/*
 * Checks what a ChildInterface lets through to the job above it. RecordingJob plays that parent
 * and logs its calls, apart from the stop query, in one ordered list, so a test can compare what
 * was forwarded, rescaled or held back. Stopping is tested through the flags on both sides.
 */
#include "ChildInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A parent job that records what reaches it.
class RecordingJob : public LProcessInterface {
public:
    bool stop = false;
    std::vector<std::string> calls;

    bool IsToStop() override { return stop; }
    int ProcessWait(unsigned ms) override
    {
        calls.push_back("wait " + std::to_string(ms));
        // The three waits return different values (0, 2, 1), so a result taken from the wrong
        // parent method shows up.
        return 0;
    }
    int ProcessWaitSignal(LSignalObjectRef, unsigned ms) override
    {
        calls.push_back("signal " + std::to_string(ms));
        return 2;
    }
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned ms) override
    {
        calls.push_back("group " + std::to_string(ms));
        return 1;
    }
    void SetError(const char* text) override { calls.push_back(std::string("error ") + text); }
    void SetStatus(const char* text, int line) override
    {
        calls.push_back("status " + std::to_string(line) + " " + text);
    }
    void SetProgress(double fraction) override { calls.push_back("progress " + std::to_string(fraction)); }
    void SetProgressIndeterminateOn() override { calls.push_back("indeterminate"); }
};

TEST(ChildInterface, ForwardsToTheParentJob)
{
    RecordingJob parent;
    ChildInterface child(parent, 4, 2);
    child.SetStatus("the job's own line", 0);
    child.SetStatus("a.txt", 1);
    // Built with 4 and 2, the child reports (2 + 0.5) / 4 = 0.625, which to_string writes with six
    // decimals.
    child.SetProgress(0.5);
    child.SetError("not shown");
    child.SetProgressIndeterminateOn();
    EXPECT_EQ(0, child.ProcessWait(200));
    EXPECT_EQ(2, child.ProcessWaitSignal(LSignalObjectRef(), 100));
    LSignalObjectGroup group;
    EXPECT_EQ(1, child.ProcessWaitSignalObjectGroup(group, 50));
    const std::vector<std::string> expected = {"status 1 a.txt", "progress 0.625000", "wait 200", "signal 100",
                                               "group 50"};
    EXPECT_EQ(expected, parent.calls);
}

TEST(ChildInterface, StopsForTheParentOrItsOwnFlag)
{
    RecordingJob parent;
    ChildInterface child(parent, 1, 0);
    EXPECT_FALSE(child.IsToStop());
    child.stop = true;
    EXPECT_TRUE(child.IsToStop());
    // The child's flag must not leak upwards.
    EXPECT_FALSE(parent.IsToStop());
    child.stop = false;
    parent.stop = true;
    EXPECT_TRUE(child.IsToStop());
}

}  // namespace
