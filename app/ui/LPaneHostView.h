// LPaneHostView: the root view of a pane that lives in another window's content view. It covers
// that content view (so the pane's controls use the window's coordinates), draws nothing and
// lets clicks that miss the pane's own controls through to the window's controls beneath.
#pragma once

#import <AppKit/AppKit.h>

@interface LPaneHostView : NSView
@end
