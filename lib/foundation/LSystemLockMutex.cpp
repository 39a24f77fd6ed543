// Per-user cross-process lock over a System V semaphore with SEM_UNDO.
#include "foundation/LSystemLockMutex.h"

#include <errno.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <time.h>
#include <unistd.h>

#include "foundation/LSignalObject.h"

int LSystemLockMutex::KeyFor(const char* name)
{
    // FNV-1a over the name and the user id.
    unsigned hash = 2166136261u;
    for (const unsigned char* p = (const unsigned char*)(name ? name : ""); *p; ++p)
        hash = (hash ^ *p) * 16777619u;
    unsigned uid = (unsigned)geteuid();
    for (int i = 0; i < 4; ++i)
        hash = (hash ^ ((uid >> (8 * i)) & 0xFF)) * 16777619u;
    // semget makes a new semaphore on each call with that key, so processes would not share the
    // lock.
    if (hash == 0u) hash = 1u;  // IPC_PRIVATE is 0
    return (int)hash;
}

LSystemLockMutex::LSystemLockMutex(const char* name) : semId(-1), locked(false), key(KeyFor(name)) {}

LSystemLockMutex::~LSystemLockMutex() { Unlock(); }

bool LSystemLockMutex::Open()
{
    if (semId >= 0) return true;
    // Opens the semaphore if the key already exists, and then the mode given here does not change
    // it; hence the check of owner, creator and mode below.
    const int id = semget((key_t)key, 1, IPC_CREAT | 0600);
    if (id < 0) return false;
    struct semid_ds info = {};
    if (semctl(id, 0, IPC_STAT, &info) != 0) return false;
    const uid_t me = geteuid();
    if (info.sem_perm.uid != me || info.sem_perm.cuid != me || (info.sem_perm.mode & 0777) != 0600) return false;
    semId = id;
    return true;
}

bool LSystemLockMutex::Lock(unsigned ms)
{
    if (locked) return true;
    if (!Open()) return false;
    const unsigned long long start = LMonotonicMilliseconds();
    for (;;) {
        // Both operations happen together or not at all: the wait for zero fails with EAGAIN while
        // the count is 1, otherwise the count goes from 0 to 1.
        struct sembuf ops[2] = {{0, 0, IPC_NOWAIT}, {0, 1, SEM_UNDO | IPC_NOWAIT}};
        if (semop(semId, ops, 2) == 0) {
            locked = true;
            return true;
        }
        if (errno != EAGAIN && errno != EINTR) return false;
        // The test follows the attempt, so ms = 0 still tries once.
        if (LMonotonicMilliseconds() - start >= ms) return false;
        struct timespec pause = {0, 10 * 1000000L};
        nanosleep(&pause, nullptr);
    }
}

void LSystemLockMutex::Unlock()
{
    if (!locked) return;
    // SEM_UNDO here cancels the adjustment recorded by Lock; without it the kernel would subtract
    // 1 again when the process exits.
    struct sembuf op = {0, -1, SEM_UNDO | IPC_NOWAIT};
    while (semop(semId, &op, 1) != 0 && errno == EINTR) {
    }
    locked = false;
}
