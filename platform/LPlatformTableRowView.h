// The row view of a view-hosting outline view (LPlatformHostingOutlineView.h): GNUstep 0.29 has
// no NSTableRowView. It spans the row (rectOfRow:) and holds the row's cell views, one slot per
// table column. It draws its background colour when one is set and, while the row is selected,
// drawSelectionInRect: (which draws nothing here: the outline view's own highlight under the
// row shows through). Subclasses override either drawing step.
// Main thread only.
#pragma once

#import <AppKit/AppKit.h>

#import "LPlatformViewIdentifier.h"

@interface LPlatformTableRowView : NSView {
@private
    NSColor* _backgroundColor;
    BOOL _selected;
    id _lpItem;                // not retained: the item the row shows (set by the hosting view)
    NSMutableArray* _lpCells;  // cell view or NSNull per column (managed by the hosting view)
}
// identifier and setIdentifier: are lpIdentifier and lpSetIdentifier:.
- (NSString*)identifier;
- (void)setIdentifier:(NSString*)identifier;
- (NSColor*)backgroundColor;
- (void)setBackgroundColor:(NSColor*)color;
- (BOOL)isSelected;
- (void)setSelected:(BOOL)selected;
- (void)drawBackgroundInRect:(NSRect)rect;
- (void)drawSelectionInRect:(NSRect)rect;
@end

// Used by the hosting view only.
@interface LPlatformTableRowView (LPlatformHosting)
- (id)lpItem;
- (void)lpSetItem:(id)item;
- (NSMutableArray*)lpCells;
@end
