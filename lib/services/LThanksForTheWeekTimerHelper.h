// The main window's one-shot thank-you timer, guarded by its own recursive mutex.
// Interim: the services issues replace this file; TimerSet records the call and arms no timer.
#pragma once

#include <mutex>

class LMainWindow;

class LThanksForTheWeekTimerHelper {
public:
    explicit LThanksForTheWeekTimerHelper(LMainWindow& window) : pMainWindow(&window) {}
    // The main window's destructor: the timer goes under the mutex.
    ~LThanksForTheWeekTimerHelper() { TimerRemove(); }
    LThanksForTheWeekTimerHelper(const LThanksForTheWeekTimerHelper&) = delete;
    LThanksForTheWeekTimerHelper& operator=(const LThanksForTheWeekTimerHelper&) = delete;
    // Arms (or re-arms) the one-shot timer, at least 2 ms.
    void TimerSet(unsigned ms);
    void TimerRemove();
    LMainWindow* pMainWindow;
    std::recursive_mutex mutex;
    unsigned uArmedMs = 0;  // the last time asked for; 0 when none
};
