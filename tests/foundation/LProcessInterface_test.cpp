/*
 * Checks the job interface and the adapters that stand between a job and its caller. A recording
 * job notes each call that reaches it as a line of text, so a test can compare the whole sequence
 * that a convenience helper or adapter passes on. The nested adapter forwards stop, waits and
 * errors, while the sub-process adapters rescale progress and may shift the status line. The void
 * interface has no parent to forward to, so it is tested on real signal objects, by result and by
 * elapsed time.
 */
#include "foundation/LProcessInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records every call that reaches it; waits answer fixed values.
class RecordingJob : public LProcessInterface {
public:
    // The calls in order of arrival, arguments included; comparing the whole list also shows a
    // call that should not have been passed on.
    std::vector<std::string> calls;
    bool stop = false;

    bool IsToStop() override
    {
        calls.push_back("IsToStop");
        return stop;
    }
    int ProcessWait(unsigned ms) override
    {
        calls.push_back("ProcessWait " + std::to_string(ms));
        // The three waits answer 1, 2 and 0, so an adapter that called the wrong one or lost the
        // result would be noticed.
        return 1;
    }
    int ProcessWaitSignal(LSignalObjectRef ref, unsigned ms) override
    {
        // The descriptor stands for the signal object in the record, since the reference is passed
        // by value and has no address worth comparing.
        calls.push_back("ProcessWaitSignal " + std::to_string(ref.fdRead) + " " + std::to_string(ms));
        return 2;
    }
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override
    {
        calls.push_back("ProcessWaitSignalObjectGroup " + std::to_string(group.count) + " " + std::to_string(ms));
        return 0;
    }
    void SetError(const char* text) override { calls.push_back(std::string("SetError ") + text); }
    void SetStatus(const char* text, int line) override
    {
        calls.push_back(std::string("SetStatus ") + text + " " + std::to_string(line));
    }
    // std::to_string prints six decimals, so 0.525 is recorded as "0.525000" and tiny rounding
    // differences in the arithmetic disappear.
    void SetProgress(double f) override { calls.push_back("SetProgress " + std::to_string(f)); }
    void SetProgressIndeterminateOn() override { calls.push_back("On"); }
    void SetProgressIndeterminateOff() override { calls.push_back("Off"); }
};

}  // namespace

TEST(LProcessInterfaceTest, ForeverWaitsUseTheNoLimitTime)
{
    RecordingJob job;
    LSignalObject s;
    LSignalObjectGroup group;
    // The waits without a limit are built on the timed ones, with the largest 32-bit unsigned
    // value, 4294967295, as the time.
    EXPECT_EQ(1, job.ProcessWaitUntilStopped());
    EXPECT_EQ(2, job.ProcessWaitSignalForever(s));
    EXPECT_EQ(0, job.ProcessWaitSignalObjectGroupForever(group));
    EXPECT_EQ((std::vector<std::string>{"ProcessWait 4294967295",
                                        "ProcessWaitSignal " + std::to_string(s.fdRead) + " 4294967295",
                                        "ProcessWaitSignalObjectGroup 0 4294967295"}),
              job.calls);
}

TEST(LProcessInterfaceTest, FormattedHelpersUsePlatformFormatter)
{
    RecordingJob job;
    job.SetErrorF("%-5s|", "ab");
    // 3.14159 rounds to "3.1" and is filled with zeros to five characters, "003.1"; the plus flag
    // gives "+7". The line number comes first in this call but last in the recorded text.
    job.SetStatusF(2, "%05.1f %+d", 3.14159, 7);
    EXPECT_EQ((std::vector<std::string>{"SetError ab   |", "SetStatus 003.1 +7 2"}), job.calls);
}

TEST(LProcessInterfaceTest, FormattedTextIsCutAt8191Bytes)
{
    struct LastError : RecordingJob {
        std::string last;
        // Keeps just the text, so that its length can be measured without the prefix that the
        // recorder adds.
        void SetError(const char* text) override { last = text; }
    } job;
    std::string big(10000, 'x');
    job.SetErrorF("%s", big.c_str());
    EXPECT_EQ(8191u, job.last.size());
}

// Wait results of the void interface: signalled, elapsed / time-out, empty group.
TEST(LProcessInterfaceVoidTest, WaitResultTable)
{
    LProcessInterfaceVoid job;
    LSignalObject raised, idle;
    raised.Signal();
    LSignalObjectGroup empty, someRaised, noneRaised;
    // The idle object goes in first, so a wait that looked at the first member alone would time
    // out.
    someRaised.Add(idle);
    someRaised.Add(raised);
    noneRaised.Add(idle);
    // Each row has a time window as well as a result. The lower bound shows that a wait really
    // waited, the upper one that it returned early when it should: an empty group given 5000 ms
    // must answer 2 within 500 ms.
    struct Row {
        const char* what;
        // The lambdas capture the objects above by reference and run later, in the loop, so those
        // objects must outlive the table.
        std::function<int()> run;
        int expected;
        unsigned minMs, maxMs;
    } rows[] = {
        {"ProcessWait elapses", [&] { return job.ProcessWait(30); }, 0, 30, 2000},
        {"ProcessWait 0", [&] { return job.ProcessWait(0); }, 0, 0, 500},
        {"signal raised", [&] { return job.ProcessWaitSignal(raised, 1000); }, 0, 0, 500},
        {"signal time-out", [&] { return job.ProcessWaitSignal(idle, 30); }, 2, 30, 2000},
        {"signal 0 ms idle", [&] { return job.ProcessWaitSignal(idle, 0); }, 2, 0, 500},
        {"invalid ref", [&] { return job.ProcessWaitSignal(LSignalObjectRef(), 1000); }, 2, 0, 500},
        {"empty group", [&] { return job.ProcessWaitSignalObjectGroup(empty, 5000); }, 2, 0, 500},
        {"group raised", [&] { return job.ProcessWaitSignalObjectGroup(someRaised, 1000); }, 0, 0, 500},
        {"group time-out", [&] { return job.ProcessWaitSignalObjectGroup(noneRaised, 30); }, 2, 30, 2000},
    };
    for (const Row& row : rows) {
        const unsigned long long t0 = LMonotonicMilliseconds();
        EXPECT_EQ(row.expected, row.run()) << row.what;
        const unsigned long long took = LMonotonicMilliseconds() - t0;
        EXPECT_GE(took, row.minMs) << row.what;
        EXPECT_LE(took, row.maxMs) << row.what;
    }
    EXPECT_FALSE(job.IsToStop());
    EXPECT_TRUE(raised.IsSignalled());  // waits do not consume
}

TEST(LProcessInterfaceVoidTest, GroupWaitsKeepTheirDescriptors)
{
    LProcessInterfaceVoid job;
    LSignalObject objects[10];
    LSignalObjectGroup group;
    for (auto& o : objects)
        group.Add(o);
    objects[7].Signal();
    // Repeated waits on one group must leave its count and descriptors as they were, or the second
    // round would already watch something else.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(0, job.ProcessWaitSignalObjectGroup(group, 100));
        ASSERT_EQ(10u, group.count);
        for (size_t k = 0; k < 10; ++k)
            EXPECT_EQ(objects[k].fdRead, group.entries[k].fd);
    }
    // Readiness is asked for by position, which follows the order of the Add calls; after the
    // waits it is set for the raised member and not for its neighbour.
    EXPECT_TRUE(group.IsReady(7));
    EXPECT_FALSE(group.IsReady(6));
}

TEST(LProcessInterfaceNestedTest, ForwardsStopWaitsAndErrorOnly)
{
    RecordingJob parent;
    // Set to true so that the answer can be told from a plain default of false.
    parent.stop = true;
    LProcessInterfaceNested nested(parent);
    LSignalObject s;
    LSignalObjectGroup group;
    group.Add(s);
    EXPECT_TRUE(nested.IsToStop());
    EXPECT_EQ(1, nested.ProcessWait(7));
    EXPECT_EQ(2, nested.ProcessWaitSignal(s, 8));
    EXPECT_EQ(0, nested.ProcessWaitSignalObjectGroup(group, 9));
    EXPECT_EQ(1, nested.ProcessWaitUntilStopped());
    EXPECT_EQ(2, nested.ProcessWaitSignalForever(s));
    EXPECT_EQ(0, nested.ProcessWaitSignalObjectGroupForever(group));
    nested.SetError("bad");
    // This call and the three after it must leave no trace in the parent's list, which ends with
    // the error.
    nested.SetStatus("st", 0);
    nested.SetProgress(0.5);
    nested.SetProgressIndeterminateOn();
    nested.SetProgressIndeterminateOff();
    const std::string fd = std::to_string(s.fdRead);
    EXPECT_EQ((std::vector<std::string>{"IsToStop", "ProcessWait 7", "ProcessWaitSignal " + fd + " 8",
                                        "ProcessWaitSignalObjectGroup 1 9", "ProcessWait 4294967295",
                                        "ProcessWaitSignal " + fd + " 4294967295",
                                        "ProcessWaitSignalObjectGroup 1 4294967295", "SetError bad"}),
              parent.calls);
}

TEST(LProcessInterfaceSubProcessTest, MapsProgressAndStatusLine)
{
    RecordingJob parent;
    // The two numbers are a start and a share, not a start and an end: 0.5 becomes 0.05 + 0.5 *
    // 0.95 = 0.525, whereas an end of 0.95 would give 0.5.
    LProcessInterfaceSubProcess step(parent, 0.05, 0.95);
    step.SetProgress(0.5);
    step.SetProgress(0.0);
    step.SetProgress(1.0);
    step.SetStatus("copying", 0);
    step.SetStatus("deeper", 1);
    // Neither switch reaches the parent, as the expected list has no "On" or "Off".
    step.SetProgressIndeterminateOn();
    step.SetProgressIndeterminateOff();
    step.SetError("e");
    EXPECT_EQ((std::vector<std::string>{"SetProgress 0.525000", "SetProgress 0.050000", "SetProgress 1.000000",
                                        "SetStatus copying 1", "SetStatus deeper 2", "SetError e"}),
              parent.calls);
}

TEST(LProcessInterfaceSubProcessTest, RecursiveFormKeepsTheLine)
{
    RecordingJob parent;
    LProcessInterfaceRecursiveSubProcess step(parent, 0.5, 0.25);
    step.SetStatus("same", 0);
    // The scaling is the same as in the plain form: 0.5 + 0.5 * 0.25 = 0.625.
    step.SetProgress(0.5);
    // Nested inside a sub-process, lines still move down only once.
    LProcessInterfaceSubProcess outer(parent, 0.0, 1.0);
    LProcessInterfaceRecursiveSubProcess inner(outer, 0.0, 1.0);
    inner.SetStatus("inner", 0);
    EXPECT_EQ((std::vector<std::string>{"SetStatus same 0", "SetProgress 0.625000", "SetStatus inner 1"}), parent.calls);
}
