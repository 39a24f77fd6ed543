// LCocoaPullDownListImpl: a pop-up button in pull-down mode whose menu holds choices addressed
// by index. Menu item 0 is the title item (tag -1), never a choice; choices carry the tags
// 0, 1, 2... in menu order, separators none. The selected choice has the check mark and is the
// button's face; the platform's setTitle: would reset the selection, so the face is item 0's
// title, set directly. A pick sends the selection command (-1: a refresh only), with
// keyCmdPDLDropDown before the menu opens and keyCmdPDLDropDownClosed after it closed.
// Main thread only.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>
#include <stdint.h>

#include "cocoa/LCocoaFrameworkStandIns.h"

class LWindow;
@class LCocoaPullDownListImpl;

@interface LCocoaPullDownListMenuDelegate : NSObject {
@private
    LCocoaPullDownListImpl* pdl;  // not retained
    LWindow* pWindow;             // not owned
    NSMenuItem* selectedItem;     // not retained
    BOOL bMenuOpen;
}
- (instancetype)initWithPullDownList:(LCocoaPullDownListImpl*)list llibWindow:(LWindow*)window;
- (BOOL)isMenuOpen;
@end

@interface LCocoaPullDownListImpl : NSPopUpButton {
@private
    LWindow* pWindow;  // not owned
    int _selectionChangeCommand;
    id _menuDelegate;       // retained
    NSInteger selectedTag;  // the selected choice's index, -1 none
    char titleBuffer[1024];
}
- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window;
- (void)setID:(int)cid;
- (void)setMenuDelegate:(id)delegate;
- (id)menuDelegate;
- (void)setSelectionChangeCommand:(int)command;
- (int)selectionChangeCommand;
- (LWindow*)llibWindow;

- (int)addItem:(const char*)text;
- (int)addItem:(const char*)text withData:(uint64_t)data;
- (int)insertItem:(const char*)text atIndex:(int)index;
- (void)addItemSeparator;
- (void)insertItemSeparatorAtIndex:(int)index;
- (void)clearSeparators;
- (void)deleteItemAtIndex:(int)index;
- (void)deleteAllItems;
- (int)findItem:(const char*)text;
- (int)findItemWithData:(uint64_t)data;
- (void)setItemData:(uint64_t)data atIndex:(int)index;
- (uint64_t)getItemDataAtIndex:(int)index;
- (void)setItemKey:(LKey)key atIndex:(int)index;
- (int)getItemCount;
- (void)selectAtIndex:(int)index;
- (int)getSelectedItem;
- (const char*)getItemTitleAtIndex:(int)index;
- (const char*)getSelectedItemTitle;
- (const char*)getTruncatedItemTitle;
- (void)updateTitle;
- (void)selectWithTitle:(const char*)text;
- (void)enableItemAtIndex:(int)index enable:(BOOL)enable;
- (BOOL)isItemAtIndexEnabled:(int)index;
- (void)enableAllItems:(BOOL)enable;
- (void)handleSelection:(id)sender;
@end

@interface LCocoaPullDownListImpl (LFontListControl)
- (int)addItem:(const char*)text withFont:(NSString*)fontName;
@end
