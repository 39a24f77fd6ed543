// The debug thread table: up to 64 threads with four-character names, for crash and hang
// reports. Thread ids are the kernel's (gettid).
#pragma once

struct LDebugThreadSlot {
    int threadId;  // -1 free, -2 being filled
    unsigned char used;
    char name[8];
};

// Registers the calling thread under name (at most 4 characters) or, without one, its id modulo
// 10000 as four digits. Nothing when all 64 slots are taken.
void LDebugThreadDataStartThread(const char* name);
// Renames the calling thread's slot (at most 4 characters); nothing when it has none.
void LDebugThreadSetName(const char* name);
// The calling thread's name (5 bytes); false when it has no slot.
bool LDebugThreadGetName(char* out);
