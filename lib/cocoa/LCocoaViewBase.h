// LCocoaViewBase: the base view of the library's own views (content views, paint-control hosts).
//
// Flipped (origin top left), never a key-view stop, made only with initWithRect:llibWindow:
// (plain init answers nil). It routes mouse, key and drag-and-drop events to the framework
// handler objects installed on it. Every handler pointer is borrowed: the view never deletes a
// framework object; dealloc first lets the mouse handler detach itself (MouseHandlerDestroy),
// then clears all pointers. The framework clears pWindow with setLlibWindow: NULL when the
// window object goes away before the view, so no event calls through a dead window pointer.
// Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LMacWindow;
class LMouseHandler;
class LKeyHandler;
class LDragSource;
class LDropTarget;
class LDragDropHandler;

@interface LCocoaViewBase : NSView <NSDraggingSource> {
@protected
    LMacWindow* pWindow;                 // owning window object; not owned
    LMouseHandler* pMouseHandler;        // not owned
    LKeyHandler* pKeyHandler;            // not owned
    LDragSource* pDragSource;            // not owned
    LDropTarget* pDropTarget;            // not owned
    LDragDropHandler* pDragDropHandler;  // not owned
    id trackingArea;                     // owned while a mouse handler is installed
    bool bMouseDown;
    bool bMouseIn;
    bool bMouseDragging;
    unsigned char _opaque;
}

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LMacWindow*)window;

- (LMacWindow*)llibWindow;
- (void)setLlibWindow:(LMacWindow*)window;  // NULL: the window object is gone
// Null removes. Unchanged handler: nothing. A new one gets a tracking area and, when the
// pointer is over the view, an immediate mouse-in.
- (void)setMouseHandler:(LMouseHandler*)handler;
- (LMouseHandler*)mouseHandler;
// A second, different handler does not replace an installed one; null always clears.
- (void)setKeyHandler:(LKeyHandler*)handler;
- (LKeyHandler*)keyHandler;
// Non-null registers the view for dropped file URLs and promised files; null unregisters (what a
// drop target needs stays registered).
- (void)setDragDropHandler:(LDragDropHandler*)handler;
- (LDragDropHandler*)dragDropHandler;
- (void)setDragSource:(LDragSource*)source;
- (LDragSource*)dragSource;
// Non-null registers the view for file drags and this application's drag kinds known by name.
- (void)setDropTarget:(LDropTarget*)target;
- (LDropTarget*)dropTarget;
- (void)setOpaque:(BOOL)opaque;

// YES when the key was used (sent by the window classes and the key-equivalent handling).
- (BOOL)handleKeyDown:(NSEvent*)event;
- (BOOL)handleKeyUp:(NSEvent*)event;
// YES when the drag went to a captured handler.
- (BOOL)mouseDraggedCommon:(NSEvent*)event;
- (void)createTrackingArea;

// The base view in which a mouse drag is in progress, or nil.
+ (LCocoaViewBase*)draggedView;
@end
