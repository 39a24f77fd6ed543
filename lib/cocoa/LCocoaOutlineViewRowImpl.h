// LCocoaOutlineViewRowImpl: the row view of lists and trees; draws the selection as its base.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import "LPlatformTableRowView.h"

@class LCocoaOutlineViewImpl;

@interface LCocoaOutlineViewRowImpl : LPlatformTableRowView {
@private
    LCocoaOutlineViewImpl* _outlineView;  // not owned
}
@property (nonatomic, assign) LCocoaOutlineViewImpl* outlineView;
@end

// LCocoaOutlineViewHeaderCell: a header cell with a smaller font whose sort indicator shows only
// on sortable lists.
@interface LCocoaOutlineViewHeaderCell : NSTableHeaderCell {
@private
    NSTableColumn* _tableColumn;          // not owned
    LCocoaOutlineViewImpl* _outlineView;  // not owned
}
@property (nonatomic, assign) NSTableColumn* tableColumn;
@property (nonatomic, assign) LCocoaOutlineViewImpl* outlineView;
- (void)drawSortIndicatorWithFrame:(NSRect)frame inView:(NSView*)view ascending:(BOOL)ascending priority:(NSInteger)priority;
@end
