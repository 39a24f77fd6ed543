// A worker thread that is its own job interface.
//
// A subclass puts its work in ThreadFunction() and calls IsToStop() and the waits from there;
// ThreadFunction must return once it sees the stop. Lifecycle: created -> started (running,
// started raised) -> finished (not running, finished raised); Start may be called again once
// the thread no longer runs, and each start resets the three signals. The thread detaches
// itself when it ends, so nothing has to join it.
//
// The object must outlive its thread's use of it: the destructor requests the stop and waits
// for the thread to finish, but by then a subclass's own members are gone, so a subclass whose
// ThreadFunction uses its members calls StopThreadNow() in its own destructor.
#pragma once

#include <pthread.h>

#include <atomic>

#include "foundation/LLockObject.h"
#include "foundation/LProcessInterface.h"
#include "foundation/LSignalObject.h"

class LThread : public LProcessInterface {
public:
    pthread_t thread;               // 0 when no thread runs (guarded by mutex)
    std::atomic<int> machThreadId;  // the kernel's thread id, -1 when no thread runs
    int priority;                   // guarded by mutex
    bool running;                   // guarded by mutex
    LSignalObject stop;
    LSignalObject finished;
    LSignalObject started;
    LLockObject mutex;

    LThread();
    explicit LThread(const char* name);  // the name is not used
    virtual ~LThread();                  // StopThreadNow()

    // IsToStop: the stop signal is raised (no wait). ProcessWait: 1 when stop is raised within ms,
    // else 0. The signal waits also wait on stop: 2 time-out or error, else 1 when stop is raised
    // (stop wins), else 0. A group given here holds at most 255 descriptors (more: 2) and is left
    // as it was.
    bool IsToStop() override;
    int ProcessWait(unsigned ms) override;
    int ProcessWaitSignal(LSignalObjectRef ref, unsigned ms) override;
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override;

    virtual void ThreadFunction() = 0;

    // Starts the thread and returns once it runs. Ignored (true) while a thread runs; false when
    // the thread cannot be created.
    bool Start(int priority);
    // Raises stop; when the thread has started since the last Start, waits until it has finished.
    // Called from the thread itself it only raises stop.
    void StopThreadNow();
    // Only while a thread exists. 91 asks for real-time scheduling (kept when the system allows
    // it); any other value is the thread's priority under normal scheduling, which this system
    // records and reports back through GetPriority.
    void SetPriority(int priority);
    // 91 for a real-time thread, the priority set through SetPriority for a thread of this class,
    // else the thread's scheduling priority; 20 when it cannot be read.
    static int GetPriority(pthread_t thread);

private:
    static void* ThreadEntry(void* self);
};
