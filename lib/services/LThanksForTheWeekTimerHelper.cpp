/*
 * Keeps the requested delay under the recursive mutex; removal sets it back to 0.
 */
#include "services/LThanksForTheWeekTimerHelper.h"

#include "services/LServicesStubCalls.h"

void LThanksForTheWeekTimerHelper::TimerSet(unsigned ms)
{
    std::lock_guard<std::recursive_mutex> hold(mutex);
    LServicesStubRecord("LThanksForTheWeekTimerHelper::TimerSet");
    // A request for 0 becomes 2, since 0 means none armed.
    uArmedMs = ms < 2 ? 2 : ms;
}

void LThanksForTheWeekTimerHelper::TimerRemove()
{
    std::lock_guard<std::recursive_mutex> hold(mutex);
    uArmedMs = 0;
}
