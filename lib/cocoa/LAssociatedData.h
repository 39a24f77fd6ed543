// LAssociatedData: pointer-sized values (and objects) attached to AppKit objects under keys.
//
// A key is the address of a one-byte variable below (pass &kAssociatedLWindowKey); its content
// is never read. Values are pointer-sized unsigned integers, as a rule a pointer to a framework
// object, never owned by the store. The holder object is retained by the target and released
// with it (or when replaced). The direct variants attach an object itself, retained.
// Attaching to a nil object does nothing; reading from a nil object or an empty key gives 0 / nil.
// Main thread (the store underneath is thread-safe, the objects it is used with are not).
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <Foundation/Foundation.h>
#include <stdint.h>

// Keys shared by the back end and the GUI framework.
extern const char kAssociatedDataKey;                // default key of setData:forObject:
extern const char kAssociatedLWindowKey;             // content/root view -> its LWindow*
extern const char kAssociatedParentLWindowKey;       // embedded root view or menu -> parent LWindow*
extern const char kAssociatedParentWindowHandleKey;  // content view -> parent's view (direct)
extern const char kDefaultCursorKey;                 // view -> NSCursor to show over it (direct)
extern const char kControlContainerKey;              // view -> control container view (direct)
extern const char kFullscreenWindowKey;              // window -> may always become key and main
extern const char kPaintBackgroundKey;               // content view -> LPaintBackground*
extern const char kTimerHandlerKey;                  // paint-control view -> LTimerHandlerBase*
extern const char kHandleMouseEventsDirectly;        // content view -> 1: mouse handler uses a monitor
extern const char kLHandleCommandActivateApp;        // window controller -> command id
extern const char kLHandleCommandDeactivateApp;      // window controller -> command id
extern const char kLHandleCommandActiveWindow;       // window controller -> command id
extern const char kLHandleCommandDeactiveWindow;     // window controller -> command id
extern const char kFieldEditorKey;                   // text control -> its own field editor (direct)
extern const char kTabViewItemKey;                   // tab page view <-> tab view item (direct)
extern const char keySetfirstResponderResignDone;    // window -> NSNumber boolean
// Keys the GUI framework keeps in the same store.
extern const char kLModalSessionKey;        // content view -> modal session
extern const char kLWindowAlreadyShownKey;  // content view -> already shown once
extern const char kPolygonPointsArrayKey;   // an array of two-number arrays
extern const char kLToolBarMaxDataKey;      // marks a small-toolbar button view

@interface LAssociatedData : NSObject {
@private
    uint64_t _data;
}
@property (nonatomic) uint64_t data;

// Attaches a new holder of value under key, replacing what was there. Nothing for a nil object.
+ (void)setData:(uint64_t)value forObject:(id)object withKey:(const void*)key;
// The value held under key; 0 for a nil object or when nothing is attached.
+ (uint64_t)getDataForObject:(id)object withKey:(const void*)key;
// The same with kAssociatedDataKey.
+ (void)setData:(uint64_t)value forObject:(id)object;
+ (uint64_t)getDataForObject:(id)object;
// Attaches value itself (retained); nil removes. Nothing for a nil object.
+ (void)setDataDirect:(id)value forObject:(id)object withKey:(const void*)key;
// The attached object, or nil.
+ (id)getDataDirect:(id)object withKey:(const void*)key;
@end
