// LCocoaListViewManager: the manager of a list: columns built from the framework's column table
// (ids "%s_%d" from title and position), their widths, the sort and the framework's sorter, and
// the rows addressed by number and column index, searches, the selected-rows snapshot of the
// framework's iterator, in-place label editing and the check-box column. Main thread only.
#pragma once

#import "cocoa/LCocoaOutlineViewManager.h"

#include "foundation/LStringLongTemplate.h"

struct LVColDynamicGlobal;
class LListViewLabelEditHandler;
class LListViewSorter;
class LListViewDragHandler;
class LListViewDropDownHandler;
@class LCocoaListViewImpl;
@class LCocoaListViewHeader;
@class LCocoaListViewRowModel;
@class LCocoaPullDownListImpl;
@class LCocoaOutlineViewRowModel;

extern const char kLLVDropDownHandlerColumnTypeKey;  // table column -> 1 when it is a drop-down column
extern const char kLLVDropDownHandlerMenuViewKey;    // a drop-down cell's menu -> its pop-up list (direct)

// One entry of setDropDownColumns:'s table, ended by a negative position.
struct LLVDropDownColumn {
    int32_t position;  // the column's display position
    int32_t unused;
};

extern NSString* const kLCocoaListViewCheckboxColumnId;  // "LV_CHECKBOX_COLUMN"

@interface LCocoaListViewManager : LCocoaOutlineViewManager {
@public
    LCocoaListViewImpl* listView;  // not owned
    LCocoaListViewHeader* lvHeader;
    LListViewLabelEditHandler* pEditHandler;     // not owned
    LListViewSorter* pSorter;                    // not owned
    LListViewDragHandler* pDragHandler;          // not owned
    LListViewDropDownHandler* pDropDownHandler;  // not owned
@private
    BOOL _hasCheckboxColumn;
@public
    LCocoaPullDownListImpl* _openedPDL;  // not retained: the drop-down cell whose menu is open
}
@property (nonatomic, assign) LListViewLabelEditHandler* editHandler;
@property (nonatomic, assign) LListViewSorter* lvSorter;
@property (nonatomic, assign) LListViewDragHandler* lvDragHandler;
@property (nonatomic, assign) LListViewDropDownHandler* dropDownColumnsHandler;
@property (nonatomic) BOOL hasCheckboxColumn;

- (instancetype)initWithListView:(LCocoaListViewImpl*)list
                     withColumns:(const LVColDynamicGlobal*)columns
                   usingSettings:(const char*)settingsName
                      llibWindow:(LWindow*)window;

// ---- Columns and sorting ----
- (void)adjustColumns:(const LVColDynamicGlobal*)columns;
- (void)resizeColumns:(int)count columnToStretch:(int)column minWidth:(int)minPixels;
- (int)dataColumnForView:(NSView*)view;
- (NSSortDescriptor*)sortDescriptorForColumn:(NSString*)columnId ascending:(BOOL)ascending;
- (void)sortRowsUsingColumn:(int)column;
- (void)sortRowsUsingColumn:(int)column ascending:(BOOL)ascending;
- (int)getSortColumn;
- (BOOL)isSortAscending;
- (int)getColumnWidth:(int)column;
- (void)setColumnWidth:(int)width column:(int)column;
// The widths of the shown columns under "ColumnWidth%d" (table position + 1, "%.16f") in the
// current user's settings section, and back (the minimum width for a missing or bad value).
- (void)saveColumnWidths:(const char*)section;
- (void)loadColumnWidths:(const char*)section;
- (void)showHideColumn:(int)column hide:(BOOL)hide;
- (BOOL)isColumnHidden:(int)column;
- (void)setColumnHeaderTitle:(const char*)title column:(int)column;
- (void)showHeader:(BOOL)show;
- (NSRect)getHeaderItemRect;
- (NSTableColumn*)tableColumnAtIndex:(int)column;  // by position in arrColumnIDs; nil when none
- (void)changeCheckState:(int)row check:(BOOL)check;
- (BOOL)isRowChecked:(int)row;
- (void)showCheck:(int)row show:(BOOL)show;
- (void)handleCheckboxClick;
@end

// Rows, searches, iteration and editing (LCocoaListViewManagerRows.mm).
@interface LCocoaListViewManager (Rows)
- (LCocoaListViewRowModel*)createRow;
- (LCocoaListViewRowModel*)rowAtIndex:(int)row;
- (int)addRow:(const char* const*)texts
             textCount:(int)count
      toParentWithText:(const char*)parent
      canHaveChildRows:(BOOL)children
              expanded:(BOOL)expanded
             withImage:(int)image
    withAlternateImage:(int)alternate
              withData:(uint64_t)data;
- (int)addRow:(const char*)text
      toParentWithText:(const char*)parent
      canHaveChildRows:(BOOL)children
              expanded:(BOOL)expanded
             withImage:(int)image
    withAlternateImage:(int)alternate
              withData:(uint64_t)data;
- (int)insertRow:(const char*)text
               atIndex:(int)index
      canHaveChildRows:(BOOL)children
              expanded:(BOOL)expanded
             withImage:(int)image
    withAlternateImage:(int)alternate
              withData:(uint64_t)data;
- (void)setImageForRow:(LCocoaListViewRowModel*)row forColumn:(NSString*)columnId imageIndex:(int)index alternateImage:(int)alternate;
- (void)setItemText:(const char*)text forRow:(int)row forColumn:(int)column;
- (char*)getItemText:(char*)buffer forRow:(int)row forColumn:(int)column;  // 260 bytes
- (void)getItemLongText:(LStringLongTemplate<char>&)text forRow:(int)row forColumn:(int)column;
- (void)setItemImage:(int)image forRow:(int)row forColumn:(int)column isAlternateImage:(BOOL)alternate;
- (int)getItemImage:(int)row forColumn:(int)column alternateImage:(BOOL)alternate;
- (void)setItemData:(uint64_t)data forRow:(int)row forColumn:(int)column;
- (uint64_t)getItemData:(int)row forColumn:(int)column;
- (void)deleteRowWithText:(const char*)text;

// ---- Searches: the first matching row at or after the start, -1 when none ----
- (int)findRowWithText:(const char*)text inColumn:(int)column startRow:(int)start;
- (int)findRowWithTextPartialMatch:(const char*)text inColumn:(int)column startRow:(int)start ignoreCase:(BOOL)ignoreCase;
- (int)findRowWithText:(const char*)text inColumns:(const int*)columns startRow:(int)start partialMatch:(BOOL)partial ignoreCase:(BOOL)ignoreCase;
- (int)findRowWithData:(uint64_t)data inColumn:(int)column startRow:(int)start;

// ---- Selected-rows iteration ----
- (NSArray*)createSelectedRowsArray;  // retained (the caller releases); nil when nothing is selected
- (void)endSelectedRowsIteration:(NSArray*)snapshot;
// Deletes the snapshot's row at position (or, without a snapshot, the row at position).
- (void)deleteRowUsingIterator:(int)position selectedRows:(NSArray*)snapshot;
@end

// The drag of rows with a list drag handler (LCocoaListViewManagerDrag.mm).
@interface LCocoaListViewManager (Drag)
// From the list view while a drag of its rows moves (screen points).
- (void)draggingSession:(LPlatformDraggingSession*)session movedToPoint:(NSPoint)screenPoint;
@end

// Drop-down cells (LCocoaListViewManagerDropDown.mm).
@interface LCocoaListViewManager (DropDown) <NSMenuDelegate>
// Marks the columns at the entries' display positions; nothing when the first is negative or
// beyond the columns.
- (void)setDropDownColumns:(const LLVDropDownColumn*)columns;
- (BOOL)isDropDownColumn:(NSTableColumn*)column;
- (NSView*)dropDownCellForRow:(LCocoaOutlineViewRowModel*)row column:(NSTableColumn*)column;
- (void)menuWillOpen:(NSMenu*)menu;
- (void)menuDidClose:(NSMenu*)menu;
- (void)handlePDLItemSelection:(id)sender;
- (LCocoaPullDownListImpl*)openedPDL;  // nil when no drop-down menu is open
@end
