// Signal objects: pipes whose read end is readable while they are raised.
//
// LSignalObject owns a pipe (read end, write end; both non-blocking and close-on-exec).
// Raising writes the byte 1; the object stays raised while a byte is unread. Raising from
// any thread wakes a waiter on any other; a raise into a full pipe is lost harmlessly
// (the object is raised anyway).
// LSignalObjectRef borrows the two descriptors by value: it is what waits and other
// threads are given. It never closes anything; the owning LSignalObject must outlive it.
// LSignalObjectGroup is a fixed array of poll entries for waiting on several descriptors
// at once (at most 256; 255 when given to a thread's wait, which adds its stop signal).
#pragma once

#include <poll.h>
#include <stddef.h>

class LSignalObject;

// A time of this many milliseconds means no limit.
#define LWAIT_FOREVER 0xFFFFFFFFu

class LSignalObjectRef {
public:
    int fdRead;
    int fdWrite;

    LSignalObjectRef() : fdRead(-1), fdWrite(-1) {}
    LSignalObjectRef(int readFd, int writeFd) : fdRead(readFd), fdWrite(writeFd) {}
    LSignalObjectRef(const LSignalObject& object);  // implicit: pass an object where a ref is wanted

    bool IsValid() const { return fdRead >= 0 && fdWrite >= 0; }
    // Writes the byte 1. True when the object is raised afterwards (also when the pipe was full).
    bool Signal() const;
    // Reads single bytes until none is left; a read cut short by an interrupt is repeated.
    void Reset() const;
    // True when a byte is waiting; does not wait and consumes nothing.
    bool IsSignalled() const;
    // Waits up to ms (LWAIT_FOREVER: no limit) for the read end: 0 raised, 2 time-out or error.
    int Wait(unsigned ms) const;
};

class LSignalObject {
public:
    int fdRead;  // -1 when the pipe could not be made or after Close()
    int fdWrite;

    LSignalObject();   // creates the pipe
    ~LSignalObject();  // closes both ends
    LSignalObject(const LSignalObject&) = delete;
    LSignalObject& operator=(const LSignalObject&) = delete;

    bool IsValid() const { return fdRead >= 0 && fdWrite >= 0; }
    LSignalObjectRef Ref() const { return LSignalObjectRef(fdRead, fdWrite); }
    bool Signal() const { return Ref().Signal(); }
    void Reset() const { Ref().Reset(); }
    bool IsSignalled() const { return Ref().IsSignalled(); }
    int Wait(unsigned ms) const { return Ref().Wait(ms); }
    // Closes both ends now (the destructor then does nothing).
    void Close();
};

inline LSignalObjectRef::LSignalObjectRef(const LSignalObject& object)
    : fdRead(object.fdRead), fdWrite(object.fdWrite) {}

class LSignalObjectGroup {
public:
    enum { kMaxCount = 256 };

    struct pollfd entries[kMaxCount];  // fd, events = POLLIN, revents filled by a wait
    size_t count;

    LSignalObjectGroup() : count(0) {}

    // Adds the ref's read end. False (nothing added) when the group is full or the ref invalid.
    bool Add(LSignalObjectRef ref) { return AddDescriptor(ref.fdRead); }
    // Adds any descriptor to be waited on for readability (a socket, a pipe).
    bool AddDescriptor(int fd);
    void Clear() { count = 0; }
    size_t GetCount() const { return count; }
    // After a wait: whether entry i was readable (or hung up) in that wait.
    bool IsReady(size_t i) const { return i < count && (entries[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0; }
};

// Milliseconds of a monotonic clock (a change of the wall clock does not move it).
unsigned long long LMonotonicMilliseconds();

// poll() over entries with a time limit in ms (LWAIT_FOREVER: none). Interrupts are resumed
// with the remaining time on the monotonic clock; limits above INT_MAX are waited in slices.
// Returns the poll result: > 0 some entry is ready, 0 time-out, -1 error.
int LSignalObjectPoll(struct pollfd* entries, size_t count, unsigned ms);
