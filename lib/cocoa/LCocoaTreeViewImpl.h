// The tree control: a hierarchical LCocoaOutlineViewImpl with one column "TVCOLUMN", served by
// LCocoaTreeViewManager. Rows are addressed by their nodes; a row's image switches to its selected
// image while the row is selected. Main thread only.
#pragma once

#import "cocoa/LCocoaOutlineViewImpl.h"
#import "cocoa/LCocoaOutlineViewManager.h"
#import "cocoa/LCocoaOutlineViewRowModel.h"

class LTreeViewLabelEditHandler;
class LTreeViewDragHandler;
@class LCocoaTreeViewManager;
@class LCocoaOutlineViewItemModel;

extern NSString* const kLCocoaTreeViewColumnId;                // "TVCOLUMN"
extern NSString* const kLCocoaTreeViewRowModelPasteboardType;  // the one type a tree row writes

@interface LCocoaTreeViewImpl : LCocoaOutlineViewImpl {
@private
    LCocoaTreeViewManager* _manager;
}
@property (nonatomic, retain) LCocoaTreeViewManager* manager;
// Bit 3: editable; bit 8: check boxes.
- (void)setDefaultSettingsAndFlags:(uint32_t)flags;
@end

@interface LCocoaTreeViewRowModel : LCocoaOutlineViewRowModel <LCocoaOutlineViewRowDelegate> {
@private
    LCocoaOutlineViewItemModel* _item;
}
- (LCocoaOutlineViewItemModel*)item;
- (void)setSelectedImage:(NSImage*)image forColumn:(NSString*)columnId;
@end

@interface LCocoaTreeViewManager : LCocoaOutlineViewManager {
@public
    LCocoaTreeViewImpl* treeView;             // not owned
    LTreeViewLabelEditHandler* pEditHandler;  // not owned
    LTreeViewDragHandler* pDragHandler;       // not owned
    NSMutableIndexSet* selectedIndexes;
}
@property (nonatomic, assign) LTreeViewLabelEditHandler* editHandler;
@property (nonatomic, assign) LTreeViewDragHandler* tvDragHandler;
- (instancetype)initWithTreeView:(LCocoaTreeViewImpl*)tree llibWindow:(LWindow*)window;
- (LCocoaTreeViewRowModel*)createItem:(const char*)text withImage:(int)image withData:(uint64_t)data;
- (LCocoaOutlineViewNode*)addItem:(const char*)text toParent:(LCocoaOutlineViewNode*)parent afterItem:(LCocoaOutlineViewNode*)after withImage:(int)image withData:(uint64_t)data;
- (LCocoaOutlineViewNode*)addItemFirst:(const char*)text toParent:(LCocoaOutlineViewNode*)parent withImage:(int)image withData:(uint64_t)data;
- (LCocoaOutlineViewNode*)addItemLast:(const char*)text toParent:(LCocoaOutlineViewNode*)parent withImage:(int)image withData:(uint64_t)data;
- (void)deleteItem:(LCocoaOutlineViewNode*)node;
- (void)setText:(const char*)text forItem:(LCocoaOutlineViewNode*)node;
- (char*)getText:(char*)buffer forItem:(LCocoaOutlineViewNode*)node;  // 260 bytes
- (void)setImage:(int)image forItem:(LCocoaOutlineViewNode*)node;
- (void)setSelectedImage:(int)image forItem:(LCocoaOutlineViewNode*)node;
- (int)imageForItem:(LCocoaOutlineViewNode*)node;  // -1 for none
- (void)setData:(uint64_t)data forItem:(LCocoaOutlineViewNode*)node;
- (uint64_t)dataForItem:(LCocoaOutlineViewNode*)node;
- (LCocoaOutlineViewNode*)getSelectedItem;
- (void)selectItem:(LCocoaOutlineViewNode*)node;
- (int)getItemIndex:(LCocoaOutlineViewNode*)node;
- (LCocoaOutlineViewNode*)getItem:(int)row;
- (LCocoaOutlineViewNode*)getRoot;
- (LCocoaOutlineViewNode*)firstChildOfItem:(LCocoaOutlineViewNode*)node;
- (LCocoaOutlineViewNode*)nextSiblingOfItem:(LCocoaOutlineViewNode*)node;
- (LCocoaOutlineViewNode*)previousSiblingOfItem:(LCocoaOutlineViewNode*)node;
- (void)expandTreeRoot;
- (void)expandAncestors:(LCocoaOutlineViewNode*)node;
- (void)expandItem:(LCocoaOutlineViewNode*)node;
- (void)collapseItem:(LCocoaOutlineViewNode*)node;
- (void)ensureVisible:(LCocoaOutlineViewNode*)node;
// Check boxes (trees made with bit 8): the button of that row's cell, made where needed; the
// row model's state is not changed.
- (void)changeCheckState:(int)row check:(BOOL)check;
- (BOOL)isRowChecked:(int)row;  // NO for a negative row or no button
// A check box was clicked: sends the check-state command.
- (void)handleCheckboxClick;
@end
