// LCocoaOutlineViewImpl: the outline view every list and tree of the library is, hosted on the
// platform's view-hosting outline view. Its delegate and data source are its manager
// (LCocoaOutlineViewManager); itemAtRow: is the manager's row walk. Flipped; main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

#import "LPlatformHostingOutlineView.h"
#import "LPlatformMainQueue.h"

class LWindow;
@class LCustomCocoaScrollView;
@class LCocoaOutlineViewTextField;

@interface LCocoaOutlineViewImpl : LPlatformHostingOutlineView {
@public
    LWindow* pWindow;  // not owned
    uint64_t nBeginUpdatesCntr;
@protected
    BOOL _editable;
    BOOL _singleRowSelection;
    BOOL _sortableHeader;
    BOOL _hierarchical;
    BOOL _hasCheckboxes;
    LCustomCocoaScrollView* _scrollView;  // not owned
    BOOL _lpUpdateGroupOpen;
}
@property (nonatomic, assign) LCustomCocoaScrollView* scrollView;
@property (nonatomic) BOOL editable;
@property (nonatomic) BOOL singleRowSelection;
@property (nonatomic) BOOL sortableHeader;
@property (nonatomic) BOOL hierarchical;
@property (nonatomic) BOOL hasCheckboxes;
@property (nonatomic, readonly) int firstSelectedRow;  // -1 when none

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window;
- (void)setID:(int)controlId;
- (void)beginUpdates;
- (void)endUpdates;
- (BOOL)isRedrawSuspended;
- (void)runBlockEvenIfSuspended:(LPlatformBlock)block;
- (void)scrollByOneRow:(BOOL)down;
- (void)scrollToRow:(int)row;
- (LCocoaOutlineViewTextField*)getTextFieldForCellView:(NSView*)cellView;
- (void)setEnabled:(BOOL)enabled;
- (BOOL)isEnabled;
- (void)textFieldReceivedFocus:(NSTextField*)field;
- (id)manager;  // the delegate, typed by the subclasses
@end
