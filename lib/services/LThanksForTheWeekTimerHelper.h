// The main window's one-shot thank-you timer on the main run loop (in the three run-loop modes),
// guarded by its own recursive mutex; when it fires, the main window's one-week check runs.
#pragma once

#include <memory>
#include <mutex>

class LMainWindow;

class LThanksForTheWeekTimerHelper {
public:
    explicit LThanksForTheWeekTimerHelper(LMainWindow& window);
    // The main window's destructor: the timer goes under the mutex.
    ~LThanksForTheWeekTimerHelper();
    LThanksForTheWeekTimerHelper(const LThanksForTheWeekTimerHelper&) = delete;
    LThanksForTheWeekTimerHelper& operator=(const LThanksForTheWeekTimerHelper&) = delete;
    // Arms (or re-arms) the one-shot timer to fire after ms milliseconds, at least 2.
    void TimerSet(unsigned ms);
    void TimerRemove();
    // The timer fired: the one-week check of the main window.
    void TimerFired();

    LMainWindow* pMainWindow;
    std::recursive_mutex mutex;
    unsigned uArmedMs = 0;  // the last time asked for; 0 when none is armed
    struct Timer;
    std::shared_ptr<Timer> timer;  // made by the first TimerSet
};
