// LMacWindowManager: window controller and delegate of one top-level framework window.
//
// Turns AppKit's window notifications into the window object's events, closes the window on
// the framework's behalf, turns Escape into 'not!' when asked, keeps the character cell, tracks
// embedded windows and vends own field editors. closeWindow cuts it loose from the window
// object and the resize handler (both pointers cleared), so every later callback finds no
// window object and calls nothing through it. Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;
class LResizable;
class LEmbeddedWindow;

@interface LMacWindowManager : NSWindowController <NSWindowDelegate> {
@private
    LWindow* pWindow;               // not owned; cleared by closeWindow
    LResizable* pResizableHandler;  // not owned; cleared by closeWindow
    NSTrackingArea* trackingArea;   // nothing sets it; released by closeWindow
    float fCharWidthPixels, fCharHeightPixels, fCharWidthPoints, fCharHeightPoints;
    NSPointerArray* arrEmbeddedWindows;  // LEmbeddedWindow*, not owned
    NSRect rcPreviousFrame;              // frame before the live-resize step in progress
    BOOL bTogglingFullScreenOut;
    BOOL bCloseOnExitingFromFullScreen, bHideOnExitingFromFullScreen, bRedrawOnExitingFromFullScreen;
    NSRect rcFrameAfterFullScreenExiting;  // NSZeroRect when none
    BOOL _closeWindowByEsc;                // NO at creation
}
- (instancetype)initWithWindow:(NSWindow*)window llibWindow:(LWindow*)llibWindow;
// Forgets window object and resize handler, detaches child windows and closes the window
// (after leaving full screen when in it).
- (void)closeWindow;
@property (nonatomic) BOOL closeWindowByEsc;
- (void)setResizableHandler:(LResizable*)handler;
- (LResizable*)resizableHandler;
- (void)relayoutControls;
// Escape (the responder chain's cancel action): the key handler first, else 'not!' when
// closeWindowByEsc is set.
- (void)cancel:(id)sender;
- (void)addEmbeddedWindow:(LEmbeddedWindow*)window;
- (void)removeEmbeddedWindow:(LEmbeddedWindow*)window;
- (void)updateCharacterSize;
- (float)charWidthPixels;
- (float)charHeightPixels;
- (float)charWidthPoints;
- (float)charHeightPoints;
- (BOOL)isWindowInFullScreen;
- (BOOL)isWindowTogglingFullScreen;
- (void)hideWindowOnExitingFullScreen;
- (void)closeWindowOnExitingFullScreen;
- (void)redrawWindowOnExitingFullScreen;
- (void)setWindowFrameOnExitingFullScreen:(NSRect)frame;
- (void)handleAppActivation:(int)commandId;
- (void)handleAppDeactivation:(int)commandId;
- (LWindow*)llibWindow;
- (void)setLlibWindow:(LWindow*)window;
// Recursively posts NSViewFrameDidChangeNotification for view and its subviews (depth first).
- (void)notifySubviewsOfView:(NSView*)view notification:(NSString*)name;
@end
