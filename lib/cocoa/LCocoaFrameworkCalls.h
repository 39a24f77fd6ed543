// The back end's checks and calls into window objects, in one place.
//
// A window pointer kept by a view or controller is borrowed and may outlive the object it
// named. Before any call the pointer is looked up in the framework's registry of live window
// objects (LWindowRegistry.h), so a freed object is never called; then IsWindowValid is asked.
// Objective-C++ only; main thread.
#pragma once

#import <AppKit/AppKit.h>

#include "cocoa/LCocoaFrameworkStandIns.h"
#include "gui/LWindow.h"

// The object still exists (registry) and is live (content view installed, not closing).
bool LCocoaIsWindowLive(const LCocoaWindow* window);
// As above, and view is the window's content view or lies inside it (so a new object that
// happens to reuse a freed one's address is not taken for it).
bool LCocoaIsWindowLiveForView(NSView* view, const LMacWindow* window);
// The window object still exists (it may be closing or have no view).
bool LCocoaWindowExists(const LCocoaWindow* window);
// The window object attached to view under kAssociatedLWindowKey, when it still exists.
LWindow* LCocoaWindowAttachedToView(NSView* view);
// Hides the window's bubble tip panel, when it has one.
void LCocoaWindowBubbleTipHide(LMacWindow* window);
// An embedded window shown in a scroll view reports scrolling as EvScrollX(0) / EvScrollY(0)
// for the scrollers it has. Nothing for a top-level window.
void LCocoaWindowUpdateScrollEmbeddedWindow(LMacWindow* window);
bool LCocoaWindowIsEmbedded(const LMacWindow* window);
// The container's drawing of the custom-drawn button with the tag.
void LCocoaCoolButtonCustomDraw(LCoolButtonContainer* container, int tag, NSGraphicsContext* context, NSRect dirty);
