#import "cocoa/LCocoaListViewImpl.h"

#import "cocoa/LCocoaEventKeys.h"
#import "cocoa/LCocoaListViewManager.h"
#import "cocoa/LCocoaViewCategory.h"
#include "gui/LListViewTypes.h"
#include "gui/LWindow.h"

@implementation LCocoaListViewImpl

@synthesize defaultText = _defaultText;

- (void)dealloc
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [_manager detachFromView];
    [_manager release];
    [_defaultText release];
    [backgroundImage release];
    [super dealloc];
}

- (LCocoaListViewManager*)manager
{
    return _manager;
}

- (void)setManager:(LCocoaListViewManager*)manager
{
    if (manager == _manager) return;
    [_manager detachFromView];
    [manager retain];
    [_manager release];
    _manager = manager;
    if (manager) {
        [self setDataSource:manager];
        [self setDelegate:manager];
        [self reloadData];
    } else {
        [self reloadData];
    }
}

- (void)setDefaultSettingsAndFlags:(uint64_t)packed
{
    LListFlags flags = LListFlagsUnpack(packed);
    [self setAllowsColumnSelection:NO];
    [self setAllowsColumnResizing:YES];
    [self setAllowsColumnReordering:NO];
    [self setColumnAutoresizingStyle:NSTableViewUniformColumnAutoresizingStyle];
    NSSize spacing = [self intercellSpacing];
    [self setIntercellSpacing:NSMakeSize(spacing.width + 10, spacing.height)];
    [self setAllowsEmptySelection:flags.selectionRequired ? NO : YES];
    [self setAllowsMultipleSelection:flags.singleSelection ? NO : YES];
    [self setEditable:flags.editable];
    [self setSingleRowSelection:flags.singleSelection];
    [self setSortableHeader:flags.sortableHeader];
    [self setFocusRingType:NSFocusRingTypeNone];
    [self setLpFlatRows:YES];
}

- (void)setColumnEditable:(int)column isEditable:(BOOL)editable
{
    NSArray* columns = [self tableColumns];
    if (column < 0 || column >= (int)[columns count]) return;
    [[columns objectAtIndex:(NSUInteger)column] setEditable:editable];
    for (NSInteger row = 0; row < [self numberOfRows]; row++) {
        NSView* cell = [self viewAtColumn:column row:row makeIfNecessary:NO];
        NSTextField* field = [LPlatformHostingOutlineView lpTextFieldOfCellView:cell];
        [field setEditable:editable && [self editable]];
    }
    [_manager reloadAndRestoreSelections];
}

- (void)editItem:(int)row column:(int)column
{
    if (row < 0 || row >= [self numberOfRows] || column < 0 || column >= [self numberOfColumns]) return;
    NSTextField* field = [LPlatformHostingOutlineView lpTextFieldOfCellView:[self viewAtColumn:column row:row makeIfNecessary:YES]];
    [field setEditable:YES];
    [[self window] makeFirstResponder:field];
}

- (NSRect)getCellBoundsRect:(int)row forColumn:(int)column
{
    [_manager ReloadAndRestoreSelectionsNow:YES];
    if (row < 0 || row >= [self numberOfRows]) return NSZeroRect;
    return [self frameOfCellAtColumn:column row:row];
}

- (void)setBackgroundImage:(NSImage*)image
{
    [backgroundImage removeFromSuperview];
    [backgroundImage release];
    backgroundImage = nil;
    if (!image) return;
    backgroundImage = [[NSImageView alloc] initWithFrame:NSMakeRect(0, 0, [image size].width, [image size].height)];
    [backgroundImage setImage:image];
    [self addSubview:backgroundImage];
    [self layoutBackgroundImage];
}

- (void)layoutBackgroundImage
{
    if (!backgroundImage) return;
    NSRect visible = [self visibleRect];
    NSSize size = [backgroundImage frame].size;
    [backgroundImage setFrameOrigin:NSMakePoint(NSMaxX(visible) - size.width, NSMaxY(visible) - size.height)];
    [backgroundImage setNeedsDisplay:YES];
}

- (void)drawBackgroundInClipRect:(NSRect)clip
{
    [super drawBackgroundInClipRect:clip];
    if ([self numberOfRows] > 0 || [_defaultText length] == 0) return;
    NSRect visible = _scrollView || [self enclosingScrollView] ? [self visibleRect] : [self frame];
    NSRect box = NSMakeRect(visible.origin.x, visible.origin.y + 20, visible.size.width, visible.size.height);
    NSMutableParagraphStyle* style = [[[NSMutableParagraphStyle alloc] init] autorelease];
    [style setAlignment:NSCenterTextAlignment];
    NSDictionary* attrs = [NSDictionary dictionaryWithObjectsAndKeys:[NSColor darkGrayColor], NSForegroundColorAttributeName,
                                                                     [NSFont labelFontOfSize:[NSFont systemFontSize] + 1],
                                                                     NSFontAttributeName, style, NSParagraphStyleAttributeName, nil];
    [_defaultText drawInRect:box withAttributes:attrs];
}

- (void)mouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    [super mouseDown:event];
}

- (void)rightMouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    if ([self getCommandId:&keyCmdCtrlRightClick] >= 0 && [self sendCommandWithKey:&keyCmdCtrlRightClick toWindow:pWindow])
        return;
    [super rightMouseDown:event];
}

- (BOOL)becomeFirstResponder
{
    if (![super becomeFirstResponder]) return NO;
    [self sendCommandWithKey:&keyCmdTextFocusSet toWindow:pWindow];
    return YES;
}

- (BOOL)resignFirstResponder
{
    if (![super resignFirstResponder]) return NO;
    // Only a list that asked for it (HandleLVFocusLost) reports the loss.
    if ([self getCommandId:&keyCmdTextFocusLost] >= 0) [self sendCommandWithKey:&keyCmdTextFocusLost toWindow:pWindow];
    return YES;
}

- (void)textFieldReceivedFocus:(NSTextField*)field
{
    [_manager textFieldReceivedFocus:field];
}

- (void)draggingSession:(LPlatformDraggingSession*)session movedToPoint:(NSPoint)screenPoint
{
    [_manager draggingSession:session movedToPoint:screenPoint];
}

@end

@implementation LCocoaListViewHeader

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    if ((self = [super initWithFrame:frame])) pWindow = window;
    return self;
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)rightMouseDown:(NSEvent*)event
{
    if ([self getCommandId:&keyCmdCtrlRightClick] >= 0 && [self sendCommandWithKey:&keyCmdCtrlRightClick toWindow:pWindow])
        return;
    [super rightMouseDown:event];
}

@end
