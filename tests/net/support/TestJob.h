// A job interface for socket tests: IsToStop() turns true once Stop() was called (from any
// thread) or stopAfterMs passed since construction; it records the longest gap between calls.
#pragma once

#include "support/TestClock.h"
#include "foundation/LProcessInterface.h"

#include <atomic>
#include <chrono>

class TestJob : public LProcessInterface {
public:
    explicit TestJob(long stopAfterMs = -1);
    void Stop() { stop_ = true; }
    bool IsToStop() override;
    int ProcessWait(unsigned ms) override;
    int ProcessWaitSignal(LSignalObjectRef ref, unsigned ms) override;
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override;

    long calls() const { return calls_; }
    long longestGapMs() const { return longestGapMs_; }  // between calls, and from the start to the first

private:
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> stop_{false};
    long stopAfterMs_;
    Clock::time_point start_, last_;
    long calls_ = 0;
    long longestGapMs_ = 0;
};
