// LCocoaWindowContentView: the content view of every framework window and the root view of
// every embedded window. All controls are its direct subviews; it greys and restores them at
// once (setEnabled:), keeps the window's radio-button groups, paints the background through
// the painter under kPaintBackgroundKey, and on frame changes lets that painter resize.
// Opaque and enabled at creation.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import "cocoa/LCocoaViewBase.h"

@class LCocoaRadioButtonGroupImpl;

@interface LCocoaWindowContentView : LCocoaViewBase {
@private
    NSMutableArray* arrDisabledChildren;  // subviews already disabled at the last disable
    NSMutableOrderedSet* arrRBGroups;     // radio-button groups, in order of creation
    unsigned char enabled;
    unsigned char _isParentEmbeddedWindow;
    LCocoaRadioButtonGroupImpl* _currentRadioButtonGroup;  // not retained (kept in arrRBGroups)
}
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LMacWindow*)window;
- (void)setIsParentEmbeddedWindow:(BOOL)embedded;
- (BOOL)isParentEmbeddedWindow;
// Disabling remembers the subviews that were already disabled; enabling leaves them disabled.
- (void)setEnabled:(BOOL)enable;
// For an embedded root view, also NO when the enclosing view is disabled.
- (BOOL)isEnabled;
// nil is ignored; a group is added once and becomes current.
- (void)setCurrentRadioButtonGroup:(LCocoaRadioButtonGroupImpl*)group;
- (LCocoaRadioButtonGroupImpl*)currentRadioButtonGroup;
- (void)handleFrameChange:(NSNotification*)note;
@end
