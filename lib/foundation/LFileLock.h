// flocktimed: a whole-file lock (flock) that waits a bounded time, so that two processes never mix
// their writes to one file and neither waits forever.
#pragma once

// operation is LOCK_SH or LOCK_EX (LOCK_NB is added). The lock is tried at once and then after
// pauses of ms / 32 + 1 milliseconds, doubling each time, until the next pause would reach ms.
// Returns 0 when the lock is held, -1 on time-out or any other error (an invalid descriptor
// included). The lock belongs to the open file description and goes with its last close.
int flocktimed(int fd, int operation, unsigned ms);
