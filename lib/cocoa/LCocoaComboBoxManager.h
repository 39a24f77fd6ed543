// LCocoaComboBoxManager: the items of a combo box, its data source and delegate. Rows are the
// list's entries; a row whose text is thirty hyphens is a separator; every index taken or
// answered is an item index (separators not counted). No two rows share a text: adding a text
// that is listed answers that item's index. A confirmed non-empty edit is added (a history).
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>
#include <stdint.h>

class LWindow;
@class LCocoaComboBoxImpl;

extern NSString* const LComboBoxSeparatorText;  // thirty '-'

@interface LCocoaComboBoxItemModel : NSObject {
@private
    NSString* _text;
    uint64_t _data;
}
@property (nonatomic, copy) NSString* text;
@property (nonatomic) uint64_t data;
@end

@interface LCocoaComboBoxExtendedItemModel : LCocoaComboBoxItemModel {
@private
    NSImage* _image;
    NSImage* _imageSelected;
}
@property (nonatomic, retain) NSImage* image;
@property (nonatomic, retain) NSImage* imageSelected;
@end

@interface LCocoaComboBoxManager : NSObject {
@private
    LCocoaComboBoxImpl* cmbBox;  // not retained
    LWindow* pWindow;            // not owned
    NSMutableArray* arrItems;
    void* pImageList;
    unsigned long long nSeparators;
    BOOL bPopupMenuOpen;
    int _dropdownCommand;
    int _selectionChangeCommand;
}
- (instancetype)initWithComboBox:(LCocoaComboBoxImpl*)box llibWindow:(LWindow*)window;
- (int)addItem:(const char*)text;
- (int)addItem:(const char*)text withData:(uint64_t)data;
- (int)insertItem:(const char*)text atIndex:(int)index;
- (void)addSeparator;
- (void)deleteItemAtIndex:(int)index;
- (void)deleteAllItems;
- (int)getItemCount;
- (void)getItemText:(char*)buffer atIndex:(int)index skipSepatators:(BOOL)skip;
- (void)getCurrentText:(char*)buffer;
- (void)setCurrentText:(const char*)text;
- (void)selectItemAtIndex:(int)index;
- (void)selectItemWithText:(const char*)text;
- (int)getSelecteditem;
- (int)getItemWithText:(const char*)text;
- (void)setItemData:(uint64_t)data atIndex:(int)index;
- (uint64_t)getItemDataAtIndex:(int)index;
- (void)reloadAndSelectItem:(int)row;
- (void)setSelectionChangeCommand:(int)command;
- (int)selectionChangeCommand;
- (void)setDropdownCommand:(int)command;
- (int)dropdownCommand;
- (BOOL)isPopupMenuOpen;
- (void)handleEndEditing:(NSNotification*)note;
@end
