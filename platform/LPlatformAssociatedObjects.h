// Associated objects: values attached to any NSObject under a key address.
//
// The GNU Objective-C runtime has no associated objects. This is a side table keyed by the
// owner's address; the owner's entry is cleared when the owner is deallocated (the layer
// hooks -[NSObject dealloc] once, on first use), so a later object at the same address never
// sees stale values and retained values are released with their owner.
//
// Contract:
// - key: any address, compared by identity (use the address of a static variable).
// - Setting nil removes the key. A nil owner does nothing; reading from nil gives nil.
// - ASSIGN stores the pointer unretained (the caller keeps it alive); RETAIN* retains the value
//   until it is replaced, removed or the owner dies; COPY* stores [value copy].
// - Reading a value stored with an atomic policy (RETAIN, COPY) gives it retained and
//   autoreleased, so it survives a concurrent replacement; the nonatomic policies give the
//   stored pointer as it is.
// - The table is guarded by one mutex: any thread may set and read. Replaced values are
//   released after the table lock is dropped (their dealloc may use the table again).
// - Owners must descend from NSObject and their dealloc chain must reach -[NSObject dealloc]
//   (true for every Foundation and AppKit class we attach to). Values left on an owner whose
//   dealloc never reaches it would leak.
#pragma once

#import <Foundation/Foundation.h>

typedef enum LPlatformAssociationPolicy : uintptr_t {
    LPlatformAssociationAssign = 0,
    LPlatformAssociationRetainNonatomic = 1,
    LPlatformAssociationCopyNonatomic = 3,
    LPlatformAssociationRetain = 01401,
    LPlatformAssociationCopy = 01403,
} LPlatformAssociationPolicy;

#ifdef __cplusplus
extern "C" {
#endif

void LPlatformSetAssociatedObject(id object, const void* key, id value, LPlatformAssociationPolicy policy);
id LPlatformGetAssociatedObject(id object, const void* key);
// Removes (and releases) every value attached to the object.
void LPlatformRemoveAssociatedObjects(id object);
// Number of owners that currently have at least one value (for tests).
unsigned long LPlatformAssociatedObjectOwnerCount(void);

#ifdef __cplusplus
}
#endif

// The runtime's familiar names. The GNU runtime declares none of them (its runtime.h says it
// does not have them yet), so these wrappers clash with nothing.
#ifndef LPLATFORM_NO_OBJC_ASSOCIATION_NAMES
typedef LPlatformAssociationPolicy objc_AssociationPolicy;
static const objc_AssociationPolicy OBJC_ASSOCIATION_ASSIGN = LPlatformAssociationAssign;
static const objc_AssociationPolicy OBJC_ASSOCIATION_RETAIN_NONATOMIC = LPlatformAssociationRetainNonatomic;
static const objc_AssociationPolicy OBJC_ASSOCIATION_COPY_NONATOMIC = LPlatformAssociationCopyNonatomic;
static const objc_AssociationPolicy OBJC_ASSOCIATION_RETAIN = LPlatformAssociationRetain;
static const objc_AssociationPolicy OBJC_ASSOCIATION_COPY = LPlatformAssociationCopy;
static inline void objc_setAssociatedObject(id object, const void* key, id value, objc_AssociationPolicy policy)
{
    LPlatformSetAssociatedObject(object, key, value, policy);
}
static inline id objc_getAssociatedObject(id object, const void* key)
{
    return LPlatformGetAssociatedObject(object, key);
}
static inline void objc_removeAssociatedObjects(id object)
{
    LPlatformRemoveAssociatedObjects(object);
}
#endif
