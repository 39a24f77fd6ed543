// A lock shared by all processes of the user: a System V semaphore whose operations use undo,
// so a holder that dies releases it.
//
// The semaphore's key is derived from the lock's name and the user id, and it is created with
// mode 0600; a semaphore under that key that belongs to another user, or that others may use,
// is refused (Lock fails), so another user can never hold or release it.
// The semaphore counts holders: locking waits for 0 and adds 1 in one atomic step, so it needs
// no initialisation. A second object in the same process is a second holder (no recursion).
#pragma once

class LSystemLockMutex {
public:
    explicit LSystemLockMutex(const char* name = "RavelinFTP");
    ~LSystemLockMutex();  // unlocks when held
    LSystemLockMutex(const LSystemLockMutex&) = delete;
    LSystemLockMutex& operator=(const LSystemLockMutex&) = delete;

    // Tries without waiting, then every 10 ms until ms have passed (monotonic clock).
    // True when held. Locking an object that already holds the lock returns true.
    bool Lock(unsigned ms);
    void Unlock();
    bool IsLocked() const { return locked; }

    // The key this lock uses for the calling user.
    static int KeyFor(const char* name);

private:
    int semId;  // -1 until opened
    bool locked;
    int key;

    bool Open();
};
