// Tracking areas on GNUstep: NSView's addTrackingArea:, removeTrackingArea:, trackingAreas and
// updateTrackingAreas, and NSResponder's cursorUpdate:, over GNUstep's tracking rectangles.
//
// GNUstep 0.29 declares NSTrackingArea (a data class) but NSView has none of these methods and
// nothing sends cursorUpdate:. This category adds them under the platform's names (GNUstep has
// no methods of these names, so nothing is replaced):
// - addTrackingArea: keeps the area (retained, in the view's list) and, while the view is in a
//   window, installs a GNUstep tracking rectangle over the area's rect (the view's visible
//   rectangle for NSTrackingInVisibleRect). Its entered and exited events go to the area's
//   owner: mouseEntered:/mouseExited: with NSTrackingMouseEnteredAndExited, and cursorUpdate:
//   on entering with NSTrackingCursorUpdate. NSTrackingMouseMoved turns on the window's
//   mouse-moved events (GNUstep then sends mouseMoved: to the view under the pointer).
//   NSTrackingAssumeInside is passed on; the Active* options are not told apart (every area is
//   active while its window shows), NSTrackingEnabledDuringMouseDrag is GNUstep's behaviour.
// - removeTrackingArea: removes the rectangle and releases the area; unknown areas: nothing.
// - updateTrackingAreas: re-installs the rectangles of the view's areas for its current window,
//   bounds and visible rectangle. The platform does not call it by itself on geometry changes:
//   call LPlatformUpdateTrackingAreasInTree (below) after a view tree moved or resized (window
//   resize, scroll, adding a view to a window); views override it as on the real platform and
//   may skip super when they remove and re-add their areas themselves.
// - -[NSEvent lpTrackingArea]: the area of an entered or exited event made by this layer, nil
//   for other events.
// - The owner is not retained (as on the real platform); remove the area before the owner goes.
// Main thread only.
#pragma once

#import <AppKit/AppKit.h>

@interface NSView (LPlatformTrackingAreas)
- (void)addTrackingArea:(NSTrackingArea*)area;
- (void)removeTrackingArea:(NSTrackingArea*)area;
- (NSArray*)trackingAreas;
- (void)updateTrackingAreas;
@end

@interface NSResponder (LPlatformCursorUpdate)
// Passes the event to the next responder (the platform's default).
- (void)cursorUpdate:(NSEvent*)event;
@end

@interface NSEvent (LPlatformTrackingAreas)
- (NSTrackingArea*)lpTrackingArea;
@end

#ifdef __cplusplus
extern "C" {
#endif

// Sends updateTrackingAreas to view and every view below it (parents first).
void LPlatformUpdateTrackingAreasInTree(NSView* view);

#ifdef __cplusplus
}
#endif

// Categories in a static library are linked only when something takes their object file in:
// every file that includes this header refers to it through this anchor.
#ifdef __cplusplus
extern "C"
#endif
    void
    LPlatformTrackingAreasLinked(void);
__attribute__((used)) static void (*const kLPlatformTrackingAreasLinkedAnchor)(void) = LPlatformTrackingAreasLinked;
