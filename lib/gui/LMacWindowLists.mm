// LMacWindow: list views by id. Each operation finds the list (the document view of the scroll
// view tagged id) and sends one message to it or to its manager.
#import <AppKit/AppKit.h>

#import "cocoa/LCocoaEventKeys.h"
#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaListViewManager.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LCustomCocoaScrollView.h"
#import "LPlatformAppKitStandIns.h"
#include "foundation/LUnicode.h"
#include "gui/LMacWindow.h"
#include "gui/LWindow.h"

namespace {

LCocoaListViewManager* ManagerOf(LCocoaListViewImpl* list) { return [list manager]; }

}  // namespace

LCocoaListViewImpl* LMacWindow::ListViewImpl(int cid) const
{
    NSView* view = GetControlHandle(cid);
    if (![view isKindOfClass:[NSScrollView class]]) return nil;
    id doc = [(NSScrollView*)view documentView];
    return [doc isKindOfClass:[LCocoaListViewImpl class]] ? doc : nil;
}

NSView* LMacWindow::AddList(int cid, const LListFlags& flags, int x, int y, int w, int h)
{
    if (!contentView) return nil;
    NSRect frame = [contentView lpBackingAlignedRect:NSMakeRect(x, y, w, h) options:0];
    LCustomCocoaScrollView* scroll = [[[LCustomCocoaScrollView alloc] initWithRect:frame cid:cid] autorelease];
    [scroll setHasVerticalScroller:YES];
    [scroll setHasHorizontalScroller:YES];
    LCocoaListViewImpl* list = [[[LCocoaListViewImpl alloc] initWithRect:NSMakeRect(0, 0, frame.size.width, frame.size.height)
                                                              llibWindow:(LWindow*)this] autorelease];
    [list setID:cid];
    [list setDefaultSettingsAndFlags:LListFlagsPack(flags)];
    [list setScrollView:scroll];
    [scroll setSubView:list];
    [(NSView*)contentView addSubview:scroll];
    return scroll;
}

NSView* LMacWindow::AddList(int cid, const LListFlags& flags)
{
    NSView* scroll = AddList(cid, flags, 0, 0, 500, 30);
    [(NSScrollView*)scroll setHasHorizontalScroller:flags.noHorzScroller ? NO : YES];
    return scroll;
}

void LMacWindow::LVInit(int cid, const LVColDynamicGlobal* columns, const char* settingsSection)
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    if (!list) return;
    LCocoaListViewManager* manager = [[LCocoaListViewManager alloc] initWithListView:list
                                                                         withColumns:columns
                                                                       usingSettings:settingsSection
                                                                          llibWindow:(LWindow*)this];
    [manager adjustColumns:columns];
    [list setManager:manager];
    [manager release];
}

void LMacWindow::LVDestroy(int cid)
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    [ManagerOf(list) destroyClickHandler];
    [list setManager:nil];
}

void LMacWindow::LVSetImages(int cid, const int* resourceIds) { [ManagerOf(ListViewImpl(cid)) setImages:resourceIds]; }

void LMacWindow::LVSetIcons(int cid, NSImage* const* icons, int count)
{
    [ManagerOf(ListViewImpl(cid)) setIcons:icons nIcons:count];
}

void LMacWindow::LVSetStyleDefaultText(int cid, const char* text)
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    [list setDefaultText:text ? [NSString stringWithUTF8String:text] : nil];
    [list setNeedsDisplay:YES];
}

void LMacWindow::LVShowColumn(int cid, int column, bool show)
{
    [ManagerOf(ListViewImpl(cid)) showHideColumn:column hide:show ? NO : YES];
}

bool LMacWindow::LVIsColumnHidden(int cid, int column) const
{
    LCocoaListViewManager* m = ManagerOf(ListViewImpl(cid));
    return m && [m isColumnHidden:column];
}

void LMacWindow::LVSetColumnEditable(LWindow& window, int cid, int column, bool editable)
{
    LCocoaListViewImpl* list = window.ListViewImpl(cid);
    if (!list) return;
    if (editable) [list setEditable:YES];
    [list setColumnEditable:column isEditable:editable ? YES : NO];
}

void LMacWindow::LVMovePixels(int cid, const LVColDynamicGlobal* columns, int x, int y, int w, int h)
{
    (void)columns;
    MoveControlPixels(cid, x, y, w, h);
    [ManagerOf(ListViewImpl(cid)) reloadAndRestoreSelections];
}

void LMacWindow::LVResumeRedraw(int cid)
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    if (!list) return;
    [list endUpdates];
    NSScrollView* scroll = [list enclosingScrollView];
    [list setNeedsDisplay:YES];
    [scroll setNeedsDisplay:YES];
    [[scroll verticalScroller] setNeedsDisplay:YES];
    [[scroll horizontalScroller] setNeedsDisplay:YES];
    [(NSView*)contentView setNeedsDisplay:YES];
}

// ---- Rows ----

int LMacWindow::LVAddString(int cid, const char* text, int image, uintptr_t data, int unused)
{
    (void)unused;
    LCocoaListViewManager* m = ManagerOf(ListViewImpl(cid));
    if (!m) return -1;
    return [m addRow:text toParentWithText:"" canHaveChildRows:NO expanded:NO withImage:image withAlternateImage:0 withData:data];
}

void LMacWindow::LVSetColumnString(int cid, int row, int column, const char* text)
{
    [ManagerOf(ListViewImpl(cid)) setItemText:text forRow:row forColumn:column];
}

char* LMacWindow::LVGetColumnString(int cid, int row, int column, char* buffer) const
{
    if (buffer) buffer[0] = 0;
    LCocoaListViewManager* m = ManagerOf(ListViewImpl(cid));
    if (!m) return nullptr;
    return [m getItemText:buffer forRow:row forColumn:column];
}

char* LMacWindow::LVGetString(int cid, int row, char* buffer) const
{
    if (buffer) buffer[0] = 0;
    LVGetColumnString(cid, row, 0, buffer);
    return buffer;
}

uintptr_t LMacWindow::LVGetItemData(int cid, int row) const
{
    return (uintptr_t)[ManagerOf(ListViewImpl(cid)) getItemData:row forColumn:0];
}

int LMacWindow::LVGetCount(int cid) const { return (int)[ManagerOf(ListViewImpl(cid)) rowCount]; }

void LMacWindow::LVClear(int cid) { [ManagerOf(ListViewImpl(cid)) deleteAllRows]; }

int LMacWindow::LVFindColumnString(int cid, int column, const char* text, int start) const
{
    LCocoaListViewManager* m = ManagerOf(ListViewImpl(cid));
    return m ? [m findRowWithText:text inColumn:column startRow:start] : -1;
}

int LMacWindow::LVFindString(int cid, const char* text, int after) const
{
    return LVFindColumnString(cid, 0, text, after + 1);
}

void LMacWindow::LVEnsureVisible(int cid, int row) { [ListViewImpl(cid) scrollRowToVisible:row]; }

int LMacWindow::LVHitTest(int cid, LPoint screenPixels) const
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    if (!list) return -1;
    LPoint p = screenPixels;
    ScreenToClient(list, &p);
    double scale = GetBackingScaleFactor(list);
    return (int)[list rowAtPoint:NSMakePoint(p.x / scale, p.y / scale)];
}

void LMacWindow::LVEditCurLabel(int cid, int column)
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    int row = [list firstSelectedRow];
    if (!list || row < 0) return;
    [list editColumn:column row:row withEvent:nil select:YES];
}

// ---- Selection ----

int LMacWindow::LVGetSelCount(int cid) const
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    return list && [list numberOfRows] > 0 ? (int)[list numberOfSelectedRows] : 0;
}

int LMacWindow::LVGetFirstSel(int cid) const
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    return list && [list numberOfRows] > 0 ? [list firstSelectedRow] : -1;
}

bool LMacWindow::LVGetSel(int cid, int row) const
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    return list && row >= 0 && [list isRowSelected:row];
}

void LMacWindow::LVSetCurSel(int cid, int row)
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    if (!list) return;
    [list runBlockEvenIfSuspended:^{
        [[list manager] ReloadAndRestoreSelectionsNow];
        if (row < 0)
            [list deselectAll:nil];
        else
            [list selectRowIndexes:[NSIndexSet indexSetWithIndex:(NSUInteger)row] byExtendingSelection:NO];
    }];
    if (row >= 0 && (uint64_t)row < [[list manager] rowCount]) [list scrollRowToVisible:row];
}

void LMacWindow::LVSetSel(int cid, int row, bool select)
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    if (!list || row < 0) return;
    [list runBlockEvenIfSuspended:^{
        [[list manager] ReloadAndRestoreSelectionsNow];
        if (select)
            [list selectRowIndexes:[NSIndexSet indexSetWithIndex:(NSUInteger)row] byExtendingSelection:YES];
        else
            [list deselectRow:row];
    }];
}

void LMacWindow::LVSelectAll(int cid)
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    [list runBlockEvenIfSuspended:^{
        [[list manager] ReloadAndRestoreSelectionsNow];
        [list selectAll:nil];
    }];
}

void LMacWindow::LVSelectNone(int cid)
{
    LCocoaListViewImpl* list = ListViewImpl(cid);
    [list runBlockEvenIfSuspended:^{
        [[list manager] ReloadAndRestoreSelectionsNow];
        [list deselectAll:nil];
    }];
}

// ---- Events as commands ----

void LMacWindow::HandleLVSelChange(int cid, int command) { [ManagerOf(ListViewImpl(cid)) setSelectionChangeCommand:command]; }
void LMacWindow::HandleLVDoubleClick(int cid, int command) { [ManagerOf(ListViewImpl(cid)) setDoubleClickCommand:command]; }
void LMacWindow::HandleLVClick(int cid, int command) { [ManagerOf(ListViewImpl(cid)) setClickCommand:command]; }

void LMacWindow::HandleLVFocusLost(int cid, int command)
{
    [ControlGetRealControlHandle(cid) setCommandId:command forKey:&keyCmdTextFocusLost];
}

void LMacWindow::HandleLVRightClick(int cid, int command)
{
    [ControlGetRealControlHandle(cid) setCommandId:command forKey:&keyCmdCtrlRightClick];
}

void LMacWindow::HandleLVHeaderRightClick(int cid, int command)
{
    [[ListViewImpl(cid) headerView] setCommandId:command forKey:&keyCmdCtrlRightClick];
}

// ---- Iterators ----

LMacWindow::LVIterator::LVIterator(LMacWindow& window, int cid, int unused) : listView(window.ListViewImpl(cid)) { (void)unused; }

bool LMacWindow::LVIterator::IsValid() const { return listView && [[listView manager] rowCount] > 0 && index >= 0; }

int LMacWindow::LVIterator::GetListViewID() const { return !listView || index < -1 ? -1 : index; }

void LMacWindow::LVIterator::Next()
{
    if (index < 0) return;
    index = (uint64_t)(index + 1) < [[listView manager] rowCount] ? index + 1 : -1;
}

LMacWindow::LVSelectedIterator::LVSelectedIterator(LMacWindow& window, int cid) : LVIterator(window, cid)
{
    selectedRows = [[listView manager] createSelectedRowsArray];
}

LMacWindow::LVSelectedIterator::~LVSelectedIterator()
{
    if (listView) [[listView manager] endSelectedRowsIteration:selectedRows];
    [selectedRows release];
}

bool LMacWindow::LVSelectedIterator::IsValid() const { return LVIterator::IsValid() && [selectedRows count] > 0; }

int LMacWindow::LVSelectedIterator::GetListViewID() const
{
    if (!listView || index < 0 || (NSUInteger)index >= [selectedRows count]) return -1;
    return (int)[listView rowForItem:[selectedRows objectAtIndex:(NSUInteger)index]];
}

void LMacWindow::LVSelectedIterator::Next()
{
    if (index < 0) return;
    index = (NSUInteger)(index + 1) < [selectedRows count] ? index + 1 : -1;
}
