// A recursive mutex, initialised on construction and destroyed with the object.
#pragma once

#include <pthread.h>

// Not copyable, because a copied pthread mutex is not a usable mutex.
class LLockObject {
public:
    pthread_mutex_t mutex;

    LLockObject()
    {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        // Lets the owning thread lock again; every Lock then needs its own Unlock.
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&mutex, &attr);
        pthread_mutexattr_destroy(&attr);
    }
    ~LLockObject() { pthread_mutex_destroy(&mutex); }
    LLockObject(const LLockObject&) = delete;
    LLockObject& operator=(const LLockObject&) = delete;

    void Lock() { pthread_mutex_lock(&mutex); }
    void Unlock() { pthread_mutex_unlock(&mutex); }
    // Also succeeds when the calling thread already holds the lock, and must then be paired with
    // an Unlock too.
    bool TryLock() { return pthread_mutex_trylock(&mutex) == 0; }
};

// Holds the lock for the scope.
class LLockObjectScope {
public:
    explicit LLockObjectScope(LLockObject& lock) : held(lock) { held.Lock(); }
    ~LLockObjectScope() { held.Unlock(); }
    LLockObjectScope(const LLockObjectScope&) = delete;
    LLockObjectScope& operator=(const LLockObjectScope&) = delete;

private:
    // Borrowed: the lock must outlive the scope.
    LLockObject& held;
};
