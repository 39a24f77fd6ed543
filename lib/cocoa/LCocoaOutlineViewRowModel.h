// LCocoaOutlineViewRowModel: one row of a list or tree. Its delegate (list and tree rows are
// their own) answers per column; the manager keeps expanded in step with the view.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>
#include <stdint.h>

@class LCocoaOutlineViewItemModel;
@class LCocoaOutlineViewNode;

@protocol LCocoaOutlineViewRowDelegate
- (LCocoaOutlineViewItemModel*)itemForColumn:(NSString*)columnId;
- (void)setText:(const char*)utf8 forColumn:(NSString*)columnId;
- (NSString*)textForColumn:(NSString*)columnId;
- (void)setImage:(NSImage*)image forColumn:(NSString*)columnId;
- (NSImage*)imageForColumn:(NSString*)columnId;
- (void)setData:(uint64_t)data forColumn:(NSString*)columnId;
- (uint64_t)dataForColumn:(NSString*)columnId;  // 0 without an item
@end

@interface LCocoaOutlineViewRowModel : NSObject {
@private
    BOOL _canHaveChildRows;
    BOOL _expanded;
    BOOL _checkboxState;
    BOOL _showCheckBox;
    LCocoaOutlineViewNode* _treeNode;            // not owned
    id<LCocoaOutlineViewRowDelegate> _delegate;  // not owned
    NSColor* _textColor;
    NSColor* _backgroundColor;
}
@property (nonatomic) BOOL canHaveChildRows;
@property (nonatomic, getter=isExpanded) BOOL expanded;
@property (nonatomic) BOOL checkboxState;
@property (nonatomic) BOOL showCheckBox;  // YES at creation
@property (nonatomic, assign) LCocoaOutlineViewNode* treeNode;
@property (nonatomic, assign) id<LCocoaOutlineViewRowDelegate> delegate;
@property (nonatomic, copy) NSColor* textColor;        // nil: the system text colour
@property (nonatomic, copy) NSColor* backgroundColor;  // nil: the default
- (LCocoaOutlineViewItemModel*)getColumnItem:(NSString*)columnId;
- (NSString*)getColumnText:(NSString*)columnId;
@end
