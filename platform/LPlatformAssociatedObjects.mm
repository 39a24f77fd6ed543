#import "LPlatformAssociatedObjects.h"

#import "LPlatformThread.h"

#include <objc/runtime.h>
#include <pthread.h>
#include <stdlib.h>

#include <atomic>

namespace {

struct LAssociation {
    LAssociation* next;
    const void* key;
    id value;
    LPlatformAssociationPolicy policy;
};

pthread_mutex_t gLock = PTHREAD_MUTEX_INITIALIZER;
pthread_once_t gOnce = PTHREAD_ONCE_INIT;
NSMapTable* gTable;  // owner address -> LAssociation list
std::atomic<unsigned long> gOwners{0};
IMP gOriginalDealloc;

bool Retains(LPlatformAssociationPolicy p) { return p != LPlatformAssociationAssign; }
bool Atomic(LPlatformAssociationPolicy p) { return p == LPlatformAssociationRetain || p == LPlatformAssociationCopy; }

void ReleaseList(LAssociation* a)
{
    while (a) {
        LAssociation* next = a->next;
        if (Retains(a->policy)) [a->value release];
        free(a);
        a = next;
    }
}

// Unlinks the owner's list from the table; the caller releases it outside the lock.
LAssociation* TakeOwnerLocked(const void* owner)
{
    LAssociation* list = (LAssociation*)NSMapGet(gTable, owner);
    if (list) {
        NSMapRemove(gTable, owner);
        gOwners.fetch_sub(1, std::memory_order_release);
    }
    return list;
}

void DeallocHook(id self, SEL cmd)
{
    if (gOwners.load(std::memory_order_acquire) != 0) {
        pthread_mutex_lock(&gLock);
        LAssociation* list = TakeOwnerLocked((const void*)self);
        pthread_mutex_unlock(&gLock);
        ReleaseList(list);
    }
    ((void (*)(id, SEL))gOriginalDealloc)(self, cmd);
}

void Install()
{
    gTable = NSCreateMapTable(NSNonOwnedPointerMapKeyCallBacks, NSNonOwnedPointerMapValueCallBacks, 64);
    Method m = class_getInstanceMethod([NSObject class], @selector(dealloc));
    gOriginalDealloc = method_setImplementation(m, (IMP)DeallocHook);
}

}  // namespace

void LPlatformSetAssociatedObject(id object, const void* key, id value, LPlatformAssociationPolicy policy)
{
    if (!object) return;
    LPlatformRegisterCurrentThread();  // copies and releases may autorelease
    pthread_once(&gOnce, Install);
    id stored = value;
    if (value && (policy == LPlatformAssociationCopy || policy == LPlatformAssociationCopyNonatomic)) {
        stored = [value copy];
    } else if (value && Retains(policy)) {
        [value retain];
    }
    LAssociation* old = nullptr;
    pthread_mutex_lock(&gLock);
    LAssociation* head = (LAssociation*)NSMapGet(gTable, (const void*)object);
    LAssociation** link = &head;
    while (*link && (*link)->key != key)
        link = &(*link)->next;
    if (*link) {
        old = *link;
        *link = old->next;
        old->next = nullptr;
    }
    if (stored) {
        LAssociation* a = (LAssociation*)calloc(1, sizeof(LAssociation));
        a->key = key;
        a->value = stored;
        a->policy = policy;
        a->next = head;
        head = a;
    }
    bool had = NSMapGet(gTable, (const void*)object) != nullptr;
    if (head) {
        NSMapInsert(gTable, (const void*)object, head);
        if (!had) gOwners.fetch_add(1, std::memory_order_release);
    } else if (had) {
        NSMapRemove(gTable, (const void*)object);
        gOwners.fetch_sub(1, std::memory_order_release);
    }
    pthread_mutex_unlock(&gLock);
    ReleaseList(old);
}

id LPlatformGetAssociatedObject(id object, const void* key)
{
    if (!object || gOwners.load(std::memory_order_acquire) == 0) return nil;
    LPlatformRegisterCurrentThread();  // the atomic policies autorelease
    id result = nil;
    pthread_mutex_lock(&gLock);
    for (LAssociation* a = (LAssociation*)NSMapGet(gTable, (const void*)object); a; a = a->next) {
        if (a->key == key) {
            result = a->value;
            if (Atomic(a->policy)) [[result retain] autorelease];
            break;
        }
    }
    pthread_mutex_unlock(&gLock);
    return result;
}

void LPlatformRemoveAssociatedObjects(id object)
{
    if (!object || gOwners.load(std::memory_order_acquire) == 0) return;
    LPlatformRegisterCurrentThread();
    pthread_mutex_lock(&gLock);
    LAssociation* list = TakeOwnerLocked((const void*)object);
    pthread_mutex_unlock(&gLock);
    ReleaseList(list);
}

unsigned long LPlatformAssociatedObjectOwnerCount(void) { return gOwners.load(std::memory_order_acquire); }
