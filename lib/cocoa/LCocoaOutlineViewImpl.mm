#import "cocoa/LCocoaOutlineViewImpl.h"

#import "cocoa/LCocoaEventKeys.h"
#import "cocoa/LCocoaOutlineViewManager.h"
#import "cocoa/LCocoaOutlineViewTextField.h"
#import "cocoa/LCocoaViewCategory.h"
#include "gui/LWindow.h"

@implementation LCocoaOutlineViewImpl

@synthesize scrollView = _scrollView;
@synthesize editable = _editable;
@synthesize singleRowSelection = _singleRowSelection;
@synthesize sortableHeader = _sortableHeader;
@synthesize hierarchical = _hierarchical;
@synthesize hasCheckboxes = _hasCheckboxes;

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    if ((self = [super initWithFrame:frame])) pWindow = window;
    return self;
}

- (id)init
{
    [self release];
    return nil;
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)setID:(int)controlId
{
    [self setTag:controlId];
}

- (id)manager
{
    return [self delegate];
}

// ---- Redraw suspension ----

- (void)beginUpdates
{
    if (nBeginUpdatesCntr == 0) {
        _lpUpdateGroupOpen = YES;
        [[self window] disableFlushWindow];
    }
    nBeginUpdatesCntr++;
}

- (void)endUpdates
{
    if (nBeginUpdatesCntr == 0) return;
    if (--nBeginUpdatesCntr == 0 && _lpUpdateGroupOpen) {
        _lpUpdateGroupOpen = NO;
        [[self window] enableFlushWindow];
        [self setNeedsDisplay:YES];
    }
}

- (BOOL)isRedrawSuspended
{
    return nBeginUpdatesCntr > 0;
}

- (void)runBlockEvenIfSuspended:(LPlatformBlock)block
{
    if (!block) return;
    BOOL suspended = nBeginUpdatesCntr > 0 && _lpUpdateGroupOpen;
    if (suspended) [[self window] enableFlushWindow];
    block();
    if (suspended) [[self window] disableFlushWindow];
}

// ---- Rows ----

- (int)firstSelectedRow
{
    NSIndexSet* rows = [self selectedRowIndexes];
    return [rows count] ? (int)[rows firstIndex] : -1;
}

- (id)itemAtRow:(NSInteger)row
{
    id manager = [self delegate];
    if ([manager isKindOfClass:[LCocoaOutlineViewManager class]])
        return [(LCocoaOutlineViewManager*)manager treeNodeOfRow:(int)row inParent:nil];
    return [super itemAtRow:row];
}

- (void)scrollByOneRow:(BOOL)down
{
    NSClipView* clip = [[self enclosingScrollView] contentView];
    NSPoint p = [clip bounds].origin;
    p.y += down ? [self rowHeight] + [self intercellSpacing].height : -([self rowHeight] + [self intercellSpacing].height);
    if (p.y < 0) p.y = 0;
    [clip scrollToPoint:[clip constrainScrollPoint:p]];
    [[self enclosingScrollView] reflectScrolledClipView:clip];
}

- (void)scrollToRow:(int)row
{
    [self scrollPoint:NSMakePoint(0, row * ([self rowHeight] + [self intercellSpacing].height))];
}

- (LCocoaOutlineViewTextField*)getTextFieldForCellView:(NSView*)cellView
{
    if ([cellView isKindOfClass:[LCocoaOutlineViewTextField class]]) return (LCocoaOutlineViewTextField*)cellView;
    for (NSView* sub in [cellView subviews])
        if ([sub isKindOfClass:[LCocoaOutlineViewTextField class]]) return (LCocoaOutlineViewTextField*)sub;
    return nil;
}

- (void)setEnabled:(BOOL)enabled
{
    [super setEnabled:enabled];
    id manager = [self delegate];
    if (_editable && [self numberOfRows] > 0 && [manager respondsToSelector:@selector(reloadAndRestoreSelections)])
        [manager reloadAndRestoreSelections];
}

- (BOOL)isEnabled
{
    return [super isEnabled];
}

- (void)textFieldReceivedFocus:(NSTextField*)field
{
    (void)field;
}

- (BOOL)canDragRowsWithIndexes:(NSIndexSet*)rows atPoint:(NSPoint)point
{
    (void)rows, (void)point;
    return [[self selectedRowIndexes] count] > 0;
}

// ---- Drag destination: the manager answers ----

- (NSDragOperation)draggingEntered:(id<NSDraggingInfo>)info
{
    id m = [self delegate];
    return [m respondsToSelector:_cmd] ? [m draggingEntered:info] : NSDragOperationNone;
}
- (NSDragOperation)draggingUpdated:(id<NSDraggingInfo>)info
{
    id m = [self delegate];
    return [m respondsToSelector:_cmd] ? [m draggingUpdated:info] : NSDragOperationNone;
}
- (void)draggingExited:(id<NSDraggingInfo>)info
{
    id m = [self delegate];
    if ([m respondsToSelector:_cmd]) [m draggingExited:info];
}
- (void)draggingEnded:(id<NSDraggingInfo>)info
{
    id m = [self delegate];
    if ([m respondsToSelector:_cmd]) [m draggingEnded:info];
}
- (BOOL)prepareForDragOperation:(id<NSDraggingInfo>)info
{
    id m = [self delegate];
    return [m respondsToSelector:_cmd] ? [m prepareForDragOperation:info] : NO;
}
- (BOOL)performDragOperation:(id<NSDraggingInfo>)info
{
    id m = [self delegate];
    return [m respondsToSelector:_cmd] ? [m performDragOperation:info] : NO;
}

// ---- Keys and focus ----

- (void)keyDown:(NSEvent*)event
{
    // A key with any modifier (Caps Lock, Shift, Control, Option, Command, numeric pad, help,
    // function) never type-selects: a shortcut must not jump to a row by its letter.
    if (!([event modifierFlags] & 0xFFFF0000u) || ![self allowsTypeSelect]) {
        [super keyDown:event];
        return;
    }
    [self setAllowsTypeSelect:NO];
    [super keyDown:event];
    [self setAllowsTypeSelect:YES];
}

- (BOOL)becomeFirstResponder
{
    if (![super becomeFirstResponder]) return NO;
    [self sendCommandWithKey:&keyCmdTVFocusSet toWindow:pWindow];
    return YES;
}

@end
