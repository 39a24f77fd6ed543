/*
 * Keeps a fixed array of thread slots, searched by kernel thread id under one mutex. A thread has
 * to register itself before renaming or reading its name can find a slot. gCount only grows; a
 * slot below it marked -1 is reused before a new one is taken.
 */
#include "services/LDebugThreadTable.h"

#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

const int kSlots = 64;
LDebugThreadSlot gSlots[kSlots];
int gCount = 0;
pthread_mutex_t gMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;  // loDebugThreads

void SetName(LDebugThreadSlot& slot, const char* name)
{
    // Clearing the whole field first leaves a zero after the at most four copied characters.
    memset(slot.name, 0, sizeof slot.name);
    strncpy(slot.name, name, 4);
}

LDebugThreadSlot* Find(int id)
{
    for (int i = 0; i < gCount; i++)
        if (gSlots[i].threadId == id) return &gSlots[i];
    return nullptr;
}

}  // namespace

void LDebugThreadDataStartThread(const char* name)
{
    const int id = (int)gettid();
    pthread_mutex_lock(&gMutex);
    LDebugThreadSlot* slot = Find(id);
    for (int i = 0; !slot && i < gCount; i++)
        if (gSlots[i].threadId == -1) slot = &gSlots[i];
    if (!slot && gCount < kSlots) slot = &gSlots[gCount++];
    if (slot) {
        slot->threadId = -2;
        slot->used = 0;
        char digits[8];
        // Id 120042 gives "0042": the remainder 42 is padded to four digits.
        snprintf(digits, sizeof digits, "%.4d", id % 10000);
        SetName(*slot, name && name[0] ? name : digits);
        // The id is stored last, so a slot with a real id already has its name.
        slot->threadId = id;
    }
    pthread_mutex_unlock(&gMutex);
}

void LDebugThreadSetName(const char* name)
{
    pthread_mutex_lock(&gMutex);
    if (LDebugThreadSlot* slot = Find((int)gettid())) SetName(*slot, name ? name : "");
    pthread_mutex_unlock(&gMutex);
}

bool LDebugThreadGetName(char* out)
{
    pthread_mutex_lock(&gMutex);
    LDebugThreadSlot* slot = Find((int)gettid());
    if (slot) memcpy(out, slot->name, 5);
    pthread_mutex_unlock(&gMutex);
    // Without a slot out becomes an empty string.
    out[slot ? 4 : 0] = 0;
    return slot != nullptr;
}
