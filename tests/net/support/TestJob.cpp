/*
 * Answers stop requests from a flag and an optional time limit, and measures how regularly the
 * code under test asks.
 */
#include "TestJob.h"

#include <thread>

TestJob::TestJob(long stopAfterMs) : stopAfterMs_(stopAfterMs), start_(Clock::now()), last_(start_) {}

bool TestJob::IsToStop()
{
    auto now = Clock::now();
    long gap = (long)std::chrono::duration_cast<std::chrono::milliseconds>(now - last_).count();
    if (gap > longestGapMs_) longestGapMs_ = gap;
    last_ = now;
    ++calls_;
    // A negative limit means none, and 0 stops at the first call. Once set, the flag stays set.
    if (stopAfterMs_ >= 0 &&
        std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count() >= stopAfterMs_)
        stop_ = true;
    return stop_;
}

int TestJob::ProcessWait(unsigned ms)
{
    // Sleeps the full time even if Stop() is called meanwhile, then counts as one poll.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return IsToStop() ? 1 : 0;
}

int TestJob::ProcessWaitSignal(LSignalObjectRef, unsigned) { return 2; }
int TestJob::ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) { return 2; }
