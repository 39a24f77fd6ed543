// Data notifications: any thread posts (code, bytes) to a handler that runs on the main thread.
//
// LQueuedNotifyDataHandler::EvQueuedNotifyData(code, data, length) runs on the main thread, in
// the order of posting, always later than the post (also when posted on the main thread).
// The bytes are copied when posted; a post with null data passes null and the given length.
// QueuedNotifyDataHandlerDestroy() (also run by the destructor) drops what is still queued;
// later posts do nothing. The sender holds a plain pointer to its handler: the owner keeps
// the handler alive while senders may post.
#pragma once

#ifdef __OBJC__
@class LQueuedNotifyDataHandlerImpl;
#else
class LQueuedNotifyDataHandlerImpl;
#endif

class LQueuedNotifyDataHandler {
public:
    LQueuedNotifyDataHandler();
    virtual ~LQueuedNotifyDataHandler();
    LQueuedNotifyDataHandler(const LQueuedNotifyDataHandler&) = delete;
    LQueuedNotifyDataHandler& operator=(const LQueuedNotifyDataHandler&) = delete;

    virtual void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) = 0;

    void QueuedNotifyDataHandlerDestroy();

    LQueuedNotifyDataHandlerImpl* pImpl = nullptr;
};

class LQueuedNotifyDataSender {
public:
    LQueuedNotifyDataSender() {}
    explicit LQueuedNotifyDataSender(LQueuedNotifyDataHandler* handler) : pHandler(handler) {}

    // Any thread. Nothing without a handler or once the handler was destroyed.
    void PostNotify(unsigned code, const void* data, unsigned long length);
    void NotifyData(unsigned code) { PostNotify(code, nullptr, 0); }

    LQueuedNotifyDataHandler* pHandler = nullptr;
};
