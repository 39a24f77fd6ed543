// NSView(LCocoaViewCategory): command ids per event key, and the roads from a view's user
// action to its window object's Command(id, code) and EnableControls().
//
// A window is live while its content view exists, is installed in an AppKit window and its
// destroying flag is clear (LCocoaWindow::IsWindowValid). Nothing is called on a window that
// is not live. A negative id (-1: no id registered) calls no Command but refreshes the
// controls of a visible window. Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

#import "cocoa/LCocoaEventKeys.h"

class LMacWindow;
class LCocoaWindow;

@interface NSView (LCocoaViewCategory)
// Registers id for the event key (replacing an earlier one); -1 when none is registered.
- (void)setCommandId:(int)commandId forKey:(const void*)key;
- (int)getCommandId:(const void*)key;
// Sends the id registered for key (possibly -1) as sendCommand:toWindow:.
- (BOOL)sendCommandWithKey:(const void*)key toWindow:(LMacWindow*)window;
- (BOOL)sendCommand:(int)commandId toWindow:(LMacWindow*)window;
// Delivers at once; YES when Command was called. EnableControls follows only while the window
// is still live and visible.
- (BOOL)sendCommand:(int)commandId withExtraDetail:(int)extra toWindow:(LMacWindow*)window;
// Hands the id to LCocoaWindow::PostCommand (delivered later from the run loop); YES when
// posted. NO for a null or dying window, a window without an installed content view, or id < 0.
- (BOOL)postCommand:(int)commandId toWindow:(LCocoaWindow*)window;
// Cut/copy/paste/select-all/undo/redo of text controls; YES when the key was used.
- (BOOL)performKeyEquivalentCommon:(NSEvent*)event;
// Ends text editing in the view's window before a click elsewhere (at most once per event).
- (void)loseEditControlFocus;
- (void)setNeedsDisplay;
// YES attaches the current cursor under kDefaultCursorKey, NO removes it.
- (void)setDefaultCursor:(BOOL)set;
// The deferred re-send of performKeyEquivalentCommon: (internal).
- (void)lcocoaResendKeyDown:(NSEvent*)event;
// Removes every tracking area of the view and adds one over its bounds with options, owned by
// the view. Returns it retained; the caller releases old (the area it kept before).
- (NSTrackingArea*)lpReplaceTrackingAreas:(NSTrackingArea*)old options:(NSTrackingAreaOptions)options;
@end

// A category alone gives the linker no reason to take its object file out of the static
// library: every file that includes this header refers to this anchor, which pulls it in.
extern "C" const char LCocoaViewCategoryLinkAnchor;
static __attribute__((used)) const char* const LCocoaViewCategoryLinkAnchorRef = &LCocoaViewCategoryLinkAnchor;
