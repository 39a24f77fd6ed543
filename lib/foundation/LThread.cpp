// LThread: start handshake on the started signal, self-detach and finished signal at the end,
// stop by the stop signal. Priorities of normal threads are kept in a small table, since
// normal scheduling on this system has no per-thread priority.
#include "foundation/LThread.h"
#include "LPlatformCrashCapture.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Priorities requested for running LThreads, by thread handle.
struct PriorityEntry {
    pthread_t thread;
    int priority;
    bool used;
};
const int kPriorityEntries = 128;
PriorityEntry gPriorities[kPriorityEntries];
pthread_mutex_t gPrioritiesMutex = PTHREAD_MUTEX_INITIALIZER;

void PriorityRecord(pthread_t thread, int priority)
{
    pthread_mutex_lock(&gPrioritiesMutex);
    int freeSlot = -1;
    for (int i = 0; i < kPriorityEntries; ++i) {
        if (gPriorities[i].used && pthread_equal(gPriorities[i].thread, thread)) {
            gPriorities[i].priority = priority;
            pthread_mutex_unlock(&gPrioritiesMutex);
            return;
        }
        if (!gPriorities[i].used && freeSlot < 0) freeSlot = i;
    }
    if (freeSlot >= 0) gPriorities[freeSlot] = {thread, priority, true};
    pthread_mutex_unlock(&gPrioritiesMutex);
}

void PriorityForget(pthread_t thread)
{
    pthread_mutex_lock(&gPrioritiesMutex);
    for (int i = 0; i < kPriorityEntries; ++i)
        if (gPriorities[i].used && pthread_equal(gPriorities[i].thread, thread)) gPriorities[i].used = false;
    pthread_mutex_unlock(&gPrioritiesMutex);
}

bool PriorityLookup(pthread_t thread, int& priority)
{
    bool found = false;
    pthread_mutex_lock(&gPrioritiesMutex);
    for (int i = 0; i < kPriorityEntries && !found; ++i)
        if (gPriorities[i].used && pthread_equal(gPriorities[i].thread, thread)) {
            priority = gPriorities[i].priority;
            found = true;
        }
    pthread_mutex_unlock(&gPrioritiesMutex);
    return found;
}

const int kRealTimePriority = 91;

}  // namespace

LThread::LThread() : thread(0), machThreadId(-1), priority(0), running(false) {}

LThread::LThread(const char*) : LThread() {}

LThread::~LThread() { StopThreadNow(); }

bool LThread::IsToStop() { return stop.IsSignalled(); }

int LThread::ProcessWait(unsigned ms) { return stop.Wait(ms) == 0 ? 1 : 0; }

int LThread::ProcessWaitSignal(LSignalObjectRef ref, unsigned ms)
{
    struct pollfd entries[2] = {{stop.fdRead, POLLIN, 0}, {ref.fdRead, POLLIN, 0}};
    if (LSignalObjectPoll(entries, 2, ms) <= 0) return 2;
    if (entries[0].revents & POLLIN) return 1;
    if (entries[1].revents & POLLIN) return 0;
    return 2;
}

int LThread::ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms)
{
    if (group.count > (size_t)LSignalObjectGroup::kMaxCount - 1) return 2;
    // A copy with the stop signal first; the caller's group stays as it was.
    struct pollfd entries[LSignalObjectGroup::kMaxCount];
    entries[0] = {stop.fdRead, POLLIN, 0};
    for (size_t i = 0; i < group.count; ++i)
        entries[i + 1] = {group.entries[i].fd, POLLIN, 0};
    if (LSignalObjectPoll(entries, group.count + 1, ms) <= 0) return 2;
    if (entries[0].revents & POLLIN) return 1;
    for (size_t i = 1; i <= group.count; ++i)
        if (entries[i].revents & POLLIN) return 0;
    return 2;
}

void* LThread::ThreadEntry(void* arg)
{
    LThread* self = static_cast<LThread*>(arg);
    LPlatformCrashCaptureThreadStart();
    self->machThreadId = (int)syscall(SYS_gettid);
    self->started.Signal();
    self->ThreadFunction();
    // Finished is raised under the mutex: a new Start (which takes the mutex) can never see
    // running == false before finished is raised and so never gets a stale finished signal.
    // After the unlock nothing here touches the object, which may be gone at once.
    self->mutex.Lock();
    pthread_detach(pthread_self());
    PriorityForget(pthread_self());
    self->running = false;
    self->thread = 0;
    self->machThreadId = -1;
    self->finished.Signal();
    self->mutex.Unlock();
    return nullptr;
}

bool LThread::Start(int newPriority)
{
    mutex.Lock();
    if (running) {
        mutex.Unlock();
        return true;
    }
    stop.Reset();
    finished.Reset();
    started.Reset();
    running = true;
    priority = newPriority;
    pthread_t created;
    const bool ok = pthread_create(&created, nullptr, &ThreadEntry, this) == 0;
    if (ok) {
        thread = created;
        PriorityRecord(created, newPriority);
        started.Wait(LWAIT_FOREVER);
    } else {
        running = false;
    }
    mutex.Unlock();
    if (ok) SetPriority(newPriority);
    return ok;
}

void LThread::StopThreadNow()
{
    stop.Signal();
    if (!started.IsSignalled()) return;
    mutex.Lock();
    const bool fromOwnThread = thread != 0 && pthread_equal(thread, pthread_self());
    mutex.Unlock();
    if (fromOwnThread) return;
    // Wait on finished itself: the thread's own waits would return at once, since stop wins.
    finished.Wait(LWAIT_FOREVER);
    // Pairs with the thread's last unlock: everything it did is visible from here on.
    mutex.Lock();
    mutex.Unlock();
}

void LThread::SetPriority(int newPriority)
{
    mutex.Lock();
    if (thread != 0) {
        priority = newPriority;
        bool done = false;
        if (newPriority == kRealTimePriority) {
            struct sched_param param = {};
            param.sched_priority = sched_get_priority_min(SCHED_RR);
            done = pthread_setschedparam(thread, SCHED_RR, &param) == 0;
        }
        if (!done) {
            struct sched_param param = {};
            param.sched_priority = 0;  // the only priority of normal scheduling here
            pthread_setschedparam(thread, SCHED_OTHER, &param);
        }
        PriorityRecord(thread, done ? kRealTimePriority : newPriority);
    }
    mutex.Unlock();
}

int LThread::GetPriority(pthread_t thread)
{
    int policy = 0;
    struct sched_param param = {};
    if (pthread_getschedparam(thread, &policy, &param) != 0) return 20;
    if (policy == SCHED_RR || policy == SCHED_FIFO) return kRealTimePriority;
    int recorded = 0;
    if (PriorityLookup(thread, recorded)) return recorded;
    return param.sched_priority;
}
