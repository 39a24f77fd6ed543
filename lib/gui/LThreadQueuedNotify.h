// LThreadQueuedNotify: a notification that any thread raises and the main thread handles.
//
// The derived class implements EvNotify(). PostQueueNotify() on the main thread calls
// EvNotify() at once; from another thread it queues the call on the main run loop (in the
// default, modal-panel and event-tracking modes) and returns. Owners call
// ThreadQueuedNotifyDestroy() before they destroy the object (the destructor does it too):
// queued calls are then dropped and later posts from other threads do nothing.
#pragma once

#ifdef __OBJC__
@class LThreadQueuedNotifyImpl;
#else
class LThreadQueuedNotifyImpl;
#endif

class LThreadQueuedNotify {
public:
    LThreadQueuedNotify();
    virtual ~LThreadQueuedNotify();
    LThreadQueuedNotify(const LThreadQueuedNotify&) = delete;
    LThreadQueuedNotify& operator=(const LThreadQueuedNotify&) = delete;

    virtual void EvNotify() = 0;

    void PostQueueNotify();
    void ThreadQueuedNotifyDestroy();

    LThreadQueuedNotifyImpl* pImpl = nullptr;
};
