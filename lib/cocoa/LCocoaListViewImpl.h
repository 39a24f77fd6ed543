// LCocoaListViewImpl: the list control (a flat LCocoaOutlineViewImpl) with its default text for an
// empty list, an optional background picture, and its header view LCocoaListViewHeader.
#pragma once

#import "cocoa/LCocoaOutlineViewImpl.h"

@class LCocoaListViewManager;

@interface LCocoaListViewImpl : LCocoaOutlineViewImpl {
@public
    NSImageView* backgroundImage;
@private
    LCocoaListViewManager* _manager;
    NSString* _defaultText;
}
@property (nonatomic, retain) LCocoaListViewManager* manager;
@property (nonatomic, copy) NSString* defaultText;
// The packed list flags (LListFlagsPack).
- (void)setDefaultSettingsAndFlags:(uint64_t)flags;
- (void)setColumnEditable:(int)column isEditable:(BOOL)editable;
- (void)editItem:(int)row column:(int)column;
- (NSRect)getCellBoundsRect:(int)row forColumn:(int)column;  // points; zero for a bad row
- (void)setBackgroundImage:(NSImage*)image;
- (void)layoutBackgroundImage;
@end

@interface LCocoaListViewHeader : NSTableHeaderView {
@public
    LWindow* pWindow;  // not owned
}
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window;
@end
