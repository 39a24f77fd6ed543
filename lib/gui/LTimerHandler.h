// Per-object one-shot timers delivered on the main run loop as EvTimer(id).
//
// TimerSet(id, ms) arms the timer of id to fire once ms milliseconds from now; setting a
// pending or fired id again re-arms the same timer (one timer per id, firing once at the latest
// time set). TimerReset(id) removes it; TimerDestroy() removes all. Ids below 0 are ignored
// and EvTimer is never called for -1. The timers run in the default, modal-panel and
// event-tracking run-loop modes, so they fire while a modal session or a tracking loop runs.
// A recursive mutex guards the timer table; EvTimer runs without it, so it may set or reset
// timers. Timers fire on the main thread; TimerSet from another thread arms on the main
// thread's run loop.
//
// Destruction removes every timer, and a timer callback checks that its handler still lives,
// so no callback reaches a destroyed handler. A handler bound to a window by TimerInit(window)
// delivers nothing once that window object was destroyed or has no content view any more.
#pragma once

#include "foundation/LLockObject.h"
#include "foundation/LMap.h"
#include "gui/LGuiObjCTypes.h"

class LWindow;

class LTimerHandlerBase {
public:
    LTimerHandlerBase();
    virtual ~LTimerHandlerBase();
    LTimerHandlerBase(const LTimerHandlerBase&) = delete;
    LTimerHandlerBase& operator=(const LTimerHandlerBase&) = delete;

    virtual void EvTimer(int id) = 0;

    void TimerSet(int id, unsigned ms);
    void TimerReset(int id);
    void TimerDestroy();
    // Whether a timer for id is in the table (armed or fired and not reset).
    bool TimerExists(int id);

    // The callback of every timer: finds the id of timer in context's table and calls EvTimer.
    static void TimerAction(void* timer, void* context);

protected:
    LLockObject timerLock;
    LMap<int, void*> timers;  // id -> the retained platform timer
    const LWindow* pBoundWindow = nullptr;
};

class LTimerHandler : public LTimerHandlerBase {
public:
    // Binds the handler's timers to window: they deliver only while that window object lives
    // and has its content view.
    void TimerInit(LWindow& window);
    void TimerDestroy(LWindow& window);
    using LTimerHandlerBase::TimerDestroy;
};
