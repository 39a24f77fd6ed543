// Hosted rows live in _lpRows keyed by row number and remember the item they show; a layout pass
// (before each drawing, and for one row when a view is asked for) takes back the rows that left
// the visible rectangle or now show another item, and builds the missing ones. Anything that
// renumbers rows takes them all back.
#import "LPlatformHostingOutlineView.h"

namespace {

// Marks a cell the delegate answered nil for, so that it is not asked again until a rebuild.
id NoViewMarker()
{
    static id marker = [[NSObject alloc] init];
    return marker;
}

bool IsHostedView(id cell) { return cell && cell != (id)[NSNull null] && cell != NoViewMarker(); }

// Views that take their own clicks instead of leaving them to the row selection.
bool TakesClicks(NSView* view)
{
    if ([view isKindOfClass:[NSText class]]) return true;  // the field editor of an edit
    if ([view isKindOfClass:[NSImageView class]]) return false;
    if ([view isKindOfClass:[NSTextField class]])
        return [(NSTextField*)view isEditable] && [(NSTextField*)view isEnabled];
    if ([view isKindOfClass:[NSControl class]]) return [(NSControl*)view isEnabled];
    return false;
}

}  // namespace

// GNUstep's table asks these before and when it starts a drag of rows.
@interface NSTableView (LPlatformGNUstepRowDrags)
- (BOOL)_isDraggingSource;
- (BOOL)_writeRows:(NSIndexSet*)rows toPasteboard:(NSPasteboard*)pasteboard;
@end

@interface LPlatformHostingOutlineView ()
- (void)lpTakeBackView:(NSView*)view;
- (void)lpTakeBackRow:(NSNumber*)key;
- (void)lpTakeBackAllRows;
- (LPlatformTableRowView*)lpRowView:(NSInteger)row make:(BOOL)make;
- (NSView*)lpCell:(LPlatformTableRowView*)rowView column:(NSInteger)column row:(NSInteger)row make:(BOOL)make;
- (void)lpLayOutRow:(NSInteger)row;
- (void)lpLayOutVisibleRows;
- (NSRect)lpCellFrame:(NSInteger)column row:(NSInteger)row inRowView:(LPlatformTableRowView*)rowView;
- (void)lpEndEditingInside:(NSView*)view;
- (void)lpBeginDragAt:(NSPoint)imagePoint;
- (void)lpForgetDrag;
@end

@implementation LPlatformHostingOutlineView

- (id)initWithFrame:(NSRect)frame
{
    if ((self = [super initWithFrame:frame])) {
        _lpRows = [[NSMutableDictionary alloc] init];
        _lpReusable = [[NSMutableDictionary alloc] init];
        _lpAnchorRow = -1;
        _lpAllowsTypeSelect = YES;
        _lpTypeSelect = [[LPlatformTypeSelect alloc] init];
        // As on the real platform: a row drag may start with a move along the rows.
        [self setVerticalMotionCanBeginDrag:YES];
    }
    return self;
}

- (void)dealloc
{
    for (NSNumber* key in [_lpRows allKeys])
        [[_lpRows objectForKey:key] removeFromSuperview];
    [_lpRows release];
    [_lpReusable release];
    [_lpTypeSelect release];
    [self lpForgetDrag];
    [super dealloc];
}

// ---- Drawing and layout ----

- (void)drawRect:(NSRect)rect
{
    [self lpLayOutVisibleRows];
    [super drawRect:rect];
}

- (void)drawRow:(NSInteger)row clipRect:(NSRect)clip
{
    // The hosted views draw the cells; only a tree's disclosure triangle is GNUstep's.
    if (_lpFlatRows) return;
    id item = [self itemAtRow:row];
    if (!item || ![self isExpandable:item]) return;
    NSImage* image = [NSImage imageNamed:[self isItemExpanded:item] ? @"common_outlineExpanded"
                                                                    : @"common_outlineCollapsed"];
    if (!image) return;
    NSRect cell = [super frameOfCellAtColumn:[[self tableColumns] indexOfObject:[self outlineTableColumn]] row:row];
    NSSize size = [image size];
    CGFloat x = cell.origin.x + [self levelForRow:row] * [self indentationPerLevel] + (16 - size.width) / 2;
    CGFloat y = cell.origin.y + (cell.size.height - size.height) / 2;
    [image compositeToPoint:NSMakePoint(x, [self isFlipped] ? y + size.height : y) operation:NSCompositeSourceOver];
}

- (NSRect)frameOfCellAtColumn:(NSInteger)column row:(NSInteger)row
{
    NSRect frame = [super frameOfCellAtColumn:column row:row];
    if (_lpFlatRows || column < 0 || column >= [self numberOfColumns]) return frame;
    if ([[self tableColumns] objectAtIndex:column] != [self outlineTableColumn]) return frame;
    // Past the triangle and the indentation of the row's level.
    CGFloat indent = [self levelForRow:row] * [self indentationPerLevel] + 16;
    if (indent > frame.size.width) indent = frame.size.width;
    frame.origin.x += indent;
    frame.size.width -= indent;
    return frame;
}

- (NSRect)lpCellFrame:(NSInteger)column row:(NSInteger)row inRowView:(LPlatformTableRowView*)rowView
{
    NSRect frame = [self frameOfCellAtColumn:column row:row];
    NSPoint origin = [rowView frame].origin;
    frame.origin.x -= origin.x;
    frame.origin.y -= origin.y;
    return frame;
}

- (void)lpLayOutVisibleRows
{
    if (_lpLayingOut) return;
    _lpLayingOut = YES;
    NSInteger count = [self numberOfRows];
    NSRange visible = [self rowsInRect:[self visibleRect]];
    for (NSNumber* key in [_lpRows allKeys]) {
        NSInteger row = [key integerValue];
        if (row >= count || !NSLocationInRange((NSUInteger)row, visible)) [self lpTakeBackRow:key];
    }
    for (NSUInteger row = visible.location; row < NSMaxRange(visible) && (NSInteger)row < count; row++)
        [self lpLayOutRow:(NSInteger)row];
    _lpLayingOut = NO;
}

- (void)lpLayOutRow:(NSInteger)row
{
    LPlatformTableRowView* rowView = [self lpRowView:row make:YES];
    if (!rowView) return;
    NSRect rowFrame = [self rectOfRow:row];
    if (!NSEqualRects(rowFrame, [rowView frame])) [rowView setFrame:rowFrame];
    [rowView setSelected:[self isRowSelected:row]];
    NSArray* columns = [self tableColumns];
    for (NSUInteger c = 0; c < [columns count]; c++) {
        NSTableColumn* column = [columns objectAtIndex:c];
        BOOL hidden = [column respondsToSelector:@selector(isHidden)] && [column isHidden];
        if (hidden) {
            id cell = [[rowView lpCells] objectAtIndex:c];
            if (IsHostedView(cell)) [self lpTakeBackView:cell];
            [[rowView lpCells] replaceObjectAtIndex:c withObject:[NSNull null]];
            continue;
        }
        NSView* cell = [self lpCell:rowView column:(NSInteger)c row:row make:YES];
        if (!cell) continue;
        NSRect frame = [self lpCellFrame:(NSInteger)c row:row inRowView:rowView];
        if (!NSEqualRects(frame, [cell frame])) [cell setFrame:frame];
    }
}

// ---- Hosted views ----

- (NSView*)makeViewWithIdentifier:(NSString*)identifier owner:(id)owner
{
    (void)owner;
    if (!identifier) return nil;
    NSMutableArray* pool = [_lpReusable objectForKey:identifier];
    if ([pool count] == 0) return nil;
    NSView* view = [[[pool lastObject] retain] autorelease];
    [pool removeLastObject];
    return view;
}

- (void)lpEndEditingInside:(NSView*)view
{
    NSWindow* window = [self window];
    id responder = [window firstResponder];
    if (![responder isKindOfClass:[NSView class]]) return;
    NSView* focus = (NSView*)responder;
    // The field editor sits in the edited field; its delegate is the field.
    if ([focus isKindOfClass:[NSText class]] && [(NSText*)focus delegate] &&
        [(id)[(NSText*)focus delegate] isKindOfClass:[NSView class]])
        focus = (NSView*)[(NSText*)focus delegate];
    if (focus == view || [focus isDescendantOf:view]) [window makeFirstResponder:self];
}

- (void)lpTakeBackView:(NSView*)view
{
    [self lpEndEditingInside:view];
    [[view retain] autorelease];
    // Whoever takes a view back redraws what it covered (a scroll, a reload, a rebuilt cell):
    // GNUstep keeps one dirty rectangle, and a row gone at the top with one made at the bottom
    // would have it span every row.
    [view removeFromSuperviewWithoutNeedingDisplay];
    NSString* identifier = [view lpIdentifier];
    if (!identifier) return;
    NSMutableArray* pool = [_lpReusable objectForKey:identifier];
    if (!pool) {
        pool = [NSMutableArray array];
        [_lpReusable setObject:pool forKey:identifier];
    }
    [pool addObject:view];
}

- (void)lpTakeBackRow:(NSNumber*)key
{
    LPlatformTableRowView* rowView = [[[_lpRows objectForKey:key] retain] autorelease];
    if (!rowView) return;
    NSMutableArray* cells = [rowView lpCells];
    for (NSUInteger c = 0; c < [cells count]; c++) {
        id cell = [cells objectAtIndex:c];
        if (IsHostedView(cell)) [self lpTakeBackView:cell];
    }
    [cells removeAllObjects];
    [rowView lpSetItem:nil];
    [rowView setSelected:NO];
    [_lpRows removeObjectForKey:key];
    [self lpTakeBackView:rowView];
}

- (void)lpTakeBackAllRows
{
    for (NSNumber* key in [_lpRows allKeys])
        [self lpTakeBackRow:key];
}

- (LPlatformTableRowView*)lpRowView:(NSInteger)row make:(BOOL)make
{
    if (row < 0 || row >= [self numberOfRows]) return nil;
    NSNumber* key = [NSNumber numberWithInteger:row];
    id item = [self itemAtRow:row];
    LPlatformTableRowView* rowView = [_lpRows objectForKey:key];
    if (rowView && [rowView lpItem] == item) return rowView;
    if (rowView) [self lpTakeBackRow:key];
    if (!make) return nil;
    id delegate = [self delegate];
    if ([delegate respondsToSelector:@selector(outlineView:rowViewForItem:)])
        rowView = [delegate outlineView:self rowViewForItem:item];
    if (![rowView isKindOfClass:[LPlatformTableRowView class]])
        rowView = [[[LPlatformTableRowView alloc] initWithFrame:NSZeroRect] autorelease];
    [rowView setFrame:[self rectOfRow:row]];
    [rowView setAutoresizingMask:NSViewNotSizable];
    [rowView lpSetItem:item];
    NSMutableArray* cells = [rowView lpCells];
    [cells removeAllObjects];
    for (NSInteger c = 0; c < [self numberOfColumns]; c++)
        [cells addObject:[NSNull null]];
    [rowView setSelected:[self isRowSelected:row]];
    [_lpRows setObject:rowView forKey:key];
    [self addSubview:rowView];
    if ([delegate respondsToSelector:@selector(outlineView:didAddRowView:forRow:)])
        [delegate outlineView:self didAddRowView:rowView forRow:row];
    return rowView;
}

- (NSView*)lpCell:(LPlatformTableRowView*)rowView column:(NSInteger)column row:(NSInteger)row make:(BOOL)make
{
    NSMutableArray* cells = [rowView lpCells];
    if (column < 0 || column >= (NSInteger)[cells count]) return nil;
    id cell = [cells objectAtIndex:column];
    if (IsHostedView(cell)) return cell;
    if (!make || cell == NoViewMarker()) return nil;
    id delegate = [self delegate];
    NSView* view = nil;
    if ([delegate respondsToSelector:@selector(outlineView:viewForTableColumn:item:)])
        view = [delegate outlineView:self
                  viewForTableColumn:[[self tableColumns] objectAtIndex:column]
                                item:[rowView lpItem]];
    // The delegate may have asked for this row meanwhile; the slot still belongs to this row view.
    if (!view) {
        [cells replaceObjectAtIndex:column withObject:NoViewMarker()];
        return nil;
    }
    [view setFrame:[self lpCellFrame:column row:row inRowView:rowView]];
    [view setAutoresizingMask:NSViewNotSizable];
    [cells replaceObjectAtIndex:column withObject:view];
    [rowView addSubview:view];
    return view;
}

- (LPlatformTableRowView*)rowViewAtRow:(NSInteger)row makeIfNecessary:(BOOL)make
{
    LPlatformTableRowView* rowView = [self lpRowView:row make:make];
    if (rowView && make) [self lpLayOutRow:row];
    return rowView;
}

- (NSView*)viewAtColumn:(NSInteger)column row:(NSInteger)row makeIfNecessary:(BOOL)make
{
    if (column < 0 || column >= [self numberOfColumns]) return nil;
    LPlatformTableRowView* rowView = [self lpRowView:row make:make];
    if (!rowView) return nil;
    if (make) [self lpLayOutRow:row];
    return [self lpCell:rowView column:column row:row make:make];
}

- (NSUInteger)lpHostedRowCount
{
    return [_lpRows count];
}

- (NSInteger)lpRowForHostedView:(NSView*)view
{
    for (NSView* v = view; v && v != self; v = [v superview])
        if ([v isKindOfClass:[LPlatformTableRowView class]] && [v superview] == self)
            for (NSNumber* key in _lpRows)
                if ([_lpRows objectForKey:key] == v) return [key integerValue];
    return -1;
}

- (NSInteger)lpColumnForHostedView:(NSView*)view
{
    for (NSView* v = view; v && v != self; v = [v superview]) {
        NSView* parent = [v superview];
        if ([parent isKindOfClass:[LPlatformTableRowView class]] && [parent superview] == self) {
            NSUInteger c = [[(LPlatformTableRowView*)parent lpCells] indexOfObjectIdenticalTo:v];
            return c == NSNotFound ? -1 : (NSInteger)c;
        }
    }
    return -1;
}

+ (NSTextField*)lpTextFieldOfCellView:(NSView*)view
{
    if ([view isKindOfClass:[NSTextField class]]) return (NSTextField*)view;
    if ([view respondsToSelector:@selector(textField)]) {
        id field = [view performSelector:@selector(textField)];
        if ([field isKindOfClass:[NSTextField class]]) return field;
    }
    for (NSView* sub in [view subviews])
        if ([sub isKindOfClass:[NSTextField class]]) return (NSTextField*)sub;
    return nil;
}

// ---- Reloading ----

- (void)reloadData
{
    [self lpTakeBackAllRows];
    if (!_lpFlatRows) {
        [super reloadData];
        return;
    }
    id source = [self dataSource];
    _lpFlatCount = [source respondsToSelector:@selector(outlineView:numberOfChildrenOfItem:)]
                       ? [source outlineView:self numberOfChildrenOfItem:nil]
                       : 0;
    // NSTableView's reload: the row count and frame without the outline's item bookkeeping.
    IMP reload = [NSTableView instanceMethodForSelector:@selector(reloadData)];
    ((void (*)(id, SEL))reload)(self, _cmd);
}

- (void)noteNumberOfRowsChanged
{
    [self lpTakeBackAllRows];
    if (!_lpFlatRows) {
        [super noteNumberOfRowsChanged];
        return;
    }
    IMP note = [NSTableView instanceMethodForSelector:@selector(noteNumberOfRowsChanged)];
    ((void (*)(id, SEL))note)(self, _cmd);
    // NSTableView counts through the table data source's question; the count is ours.
    if (_numberOfRows != _lpFlatCount) {
        _numberOfRows = _lpFlatCount;
        [self tile];
    }
}

// NSTableView's row count question (it would ask the data source's numberOfRowsInTableView:).
- (NSInteger)_numberOfRows
{
    if (_lpFlatRows) return _lpFlatCount;
    IMP count = [NSOutlineView instanceMethodForSelector:_cmd];
    return ((NSInteger(*)(id, SEL))count)(self, _cmd);
}

- (void)reloadDataForRowIndexes:(NSIndexSet*)rows columnIndexes:(NSIndexSet*)columns
{
    NSInteger count = [self numberOfRows];
    for (NSUInteger row = [rows firstIndex]; row != NSNotFound; row = [rows indexGreaterThanIndex:row]) {
        if ((NSInteger)row >= count) break;
        LPlatformTableRowView* rowView = [_lpRows objectForKey:[NSNumber numberWithInteger:(NSInteger)row]];
        if (rowView) {
            NSMutableArray* cells = [rowView lpCells];
            for (NSUInteger c = [columns firstIndex]; c != NSNotFound; c = [columns indexGreaterThanIndex:c]) {
                if (c >= [cells count]) break;
                id cell = [cells objectAtIndex:c];
                if (IsHostedView(cell)) [self lpTakeBackView:cell];
                [cells replaceObjectAtIndex:c withObject:[NSNull null]];
            }
            [self lpLayOutRow:(NSInteger)row];
        }
        [self setNeedsDisplayInRect:[self rectOfRow:(NSInteger)row]];
    }
}

- (void)expandItem:(id)item expandChildren:(BOOL)children
{
    [super expandItem:item expandChildren:children];
    [self lpTakeBackAllRows];
    [self setNeedsDisplay:YES];
}

- (void)collapseItem:(id)item collapseChildren:(BOOL)children
{
    [super collapseItem:item collapseChildren:children];
    [self lpTakeBackAllRows];
    [self setNeedsDisplay:YES];
}

- (void)reloadItem:(id)item reloadChildren:(BOOL)children
{
    [self lpTakeBackAllRows];
    if (_lpFlatRows) {
        [self reloadData];
        return;
    }
    [super reloadItem:item reloadChildren:children];
}

- (void)selectRowIndexes:(NSIndexSet*)indexes byExtendingSelection:(BOOL)extend
{
    [super selectRowIndexes:indexes byExtendingSelection:extend];
    for (NSNumber* key in _lpRows)
        [(LPlatformTableRowView*)[_lpRows objectForKey:key] setSelected:[self isRowSelected:[key integerValue]]];
}

- (void)deselectRow:(NSInteger)row
{
    [super deselectRow:row];
    [[_lpRows objectForKey:[NSNumber numberWithInteger:row]] setSelected:NO];
}

- (void)deselectAll:(id)sender
{
    [super deselectAll:sender];
    for (NSNumber* key in _lpRows)
        [(LPlatformTableRowView*)[_lpRows objectForKey:key] setSelected:NO];
}

// GNUstep refuses a data source without outlineView:objectValueForTableColumn:byItem:, which a
// view-based one need not answer (the hosted views show the values).
- (void)setDataSource:(id)source
{
    if (!source || [source respondsToSelector:@selector(outlineView:objectValueForTableColumn:byItem:)]) {
        [super setDataSource:source];
        return;
    }
    _dataSource = source;
    _dataSource_editable = NO;
    [self tile];
}

// ---- Flat rows ----

- (BOOL)lpFlatRows
{
    return _lpFlatRows;
}

- (void)setLpFlatRows:(BOOL)flat
{
    if (_lpFlatRows == (flat ? YES : NO)) return;
    _lpFlatRows = flat ? YES : NO;
    [self reloadData];
}

- (NSInteger)numberOfRows
{
    return _lpFlatRows ? _lpFlatCount : [super numberOfRows];
}

- (id)itemAtRow:(NSInteger)row
{
    if (!_lpFlatRows) return [super itemAtRow:row];
    if (row < 0 || row >= _lpFlatCount) return nil;
    return [[self dataSource] outlineView:self child:row ofItem:nil];
}

- (NSInteger)rowForItem:(id)item
{
    if (!_lpFlatRows) return [super rowForItem:item];
    if (!item) return -1;
    id source = [self dataSource];
    if ([source respondsToSelector:@selector(lpOutlineView:rowOfFlatItem:)]) {
        NSInteger row = [source lpOutlineView:self rowOfFlatItem:item];
        return row < _lpFlatCount ? row : -1;
    }
    for (NSInteger row = 0; row < _lpFlatCount; row++)
        if ([source outlineView:self child:row ofItem:nil] == item) return row;
    return -1;
}

- (NSInteger)levelForItem:(id)item
{
    return _lpFlatRows ? (item ? 0 : -1) : [super levelForItem:item];
}

- (NSInteger)levelForRow:(NSInteger)row
{
    return _lpFlatRows ? ((row >= 0 && row < _lpFlatCount) ? 0 : -1) : [super levelForRow:row];
}

- (BOOL)isExpandable:(id)item
{
    return _lpFlatRows ? NO : [super isExpandable:item];
}

- (BOOL)isItemExpanded:(id)item
{
    return _lpFlatRows ? NO : [super isItemExpanded:item];
}

// ---- Clicks and editing ----

- (NSView*)hitTest:(NSPoint)point
{
    NSView* hit = [super hitTest:point];
    if (!hit || hit == self) return hit;
    NSView* rowView = nil;
    for (NSView* v = hit; v && v != self; v = [v superview])
        if ([v superview] == self && [v isKindOfClass:[LPlatformTableRowView class]]) rowView = v;
    if (!rowView) return hit;  // not a hosted view (a field editor GNUstep placed on us)
    for (NSView* v = hit; v && v != rowView; v = [v superview])
        if (TakesClicks(v)) return hit;
    return self;
}

- (void)mouseDown:(NSEvent*)event
{
    _lpPressScreen = [[self window] convertBaseToScreen:[event locationInWindow]];
    NSInteger row = [self rowAtPoint:[self convertPoint:[event locationInWindow] fromView:nil]];
    NSUInteger flags = [event modifierFlags];
    BOOL shift = (flags & NSShiftKeyMask) && !(flags & (NSCommandKeyMask | NSControlKeyMask));
    if (shift && row >= 0 && [self allowsMultipleSelection] && [event clickCount] == 1) {
        NSInteger anchor = _lpAnchorRow >= 0 && _lpAnchorRow < [self numberOfRows] ? _lpAnchorRow : [self selectedRow];
        if (anchor < 0) anchor = row;
        NSRange range = NSMakeRange((NSUInteger)MIN(anchor, row), (NSUInteger)(labs((long)(row - anchor)) + 1));
        [[self window] makeFirstResponder:self];
        [self selectRowIndexes:[NSIndexSet indexSetWithIndexesInRange:range] byExtendingSelection:NO];
        return;
    }
    BOOL toggle = (flags & (NSCommandKeyMask | NSControlKeyMask)) && !(flags & NSShiftKeyMask);
    if (toggle && row >= 0 && [event clickCount] == 1) {
        _lpAnchorRow = row;
        [[self window] makeFirstResponder:self];
        if (![self isRowSelected:row]) {
            [self selectRowIndexes:[NSIndexSet indexSetWithIndex:(NSUInteger)row] byExtendingSelection:[self allowsMultipleSelection]];
        } else if ([self numberOfSelectedRows] > 1 || [self allowsEmptySelection]) {
            [self deselectRow:row];
        }
        return;
    }
    if (!shift) _lpAnchorRow = row;
    [super mouseDown:event];
}

// ---- Type-to-select ----

- (BOOL)allowsTypeSelect
{
    return _lpAllowsTypeSelect;
}

- (void)setAllowsTypeSelect:(BOOL)allows
{
    _lpAllowsTypeSelect = allows;
}

- (NSString*)lpTypeSelectTextAtRow:(NSInteger)row column:(NSTableColumn*)column
{
    id item = [self itemAtRow:row];
    id delegate = [self delegate];
    if ([delegate respondsToSelector:@selector(outlineView:typeSelectStringForTableColumn:item:)])
        return [delegate outlineView:self typeSelectStringForTableColumn:column item:item];
    NSInteger index = (NSInteger)[[self tableColumns] indexOfObjectIdenticalTo:column];
    NSTextField* field = [LPlatformHostingOutlineView lpTextFieldOfCellView:[self viewAtColumn:index row:row makeIfNecessary:YES]];
    return [field stringValue];
}

- (void)keyDown:(NSEvent*)event
{
    NSString* typed = [event characters];
    BOOL shortcut = ([event modifierFlags] & (NSControlKeyMask | NSAlternateKeyMask | NSCommandKeyMask)) != 0;
    NSTableColumn* column = [self outlineTableColumn];
    if (!column && [[self tableColumns] count]) column = [[self tableColumns] objectAtIndex:0];
    if (_lpAllowsTypeSelect && !shortcut && column && [_lpTypeSelect takesCharacters:typed atTime:[event timestamp]]) {
        NSInteger row = [_lpTypeSelect rowForCharacters:typed
                                                 atTime:[event timestamp]
                                               rowCount:[self numberOfRows]
                                             currentRow:[self selectedRow]
                                                   text:^NSString*(NSInteger r) {
                                                       return [self lpTypeSelectTextAtRow:r column:column];
                                                   }];
        if (row >= 0) {
            _lpAnchorRow = row;
            [self selectRowIndexes:[NSIndexSet indexSetWithIndex:(NSUInteger)row] byExtendingSelection:NO];
            [self scrollRowToVisible:row];
            return;
        }
    }
    [super keyDown:event];
}

- (void)editColumn:(NSInteger)column row:(NSInteger)row withEvent:(NSEvent*)event select:(BOOL)select
{
    (void)event;
    if (row < 0 || row >= [self numberOfRows] || column < 0 || column >= [self numberOfColumns]) return;
    [self scrollRowToVisible:row];
    NSTextField* field = [LPlatformHostingOutlineView lpTextFieldOfCellView:[self viewAtColumn:column row:row makeIfNecessary:YES]];
    if (!field || ![field isEditable] || ![field isEnabled]) return;
    if (![[self window] makeFirstResponder:field]) return;
    if (select) [field selectText:nil];
}

// ---- Dragging ----

- (BOOL)_isDraggingSource
{
    id source = [self dataSource];
    if ([source respondsToSelector:@selector(outlineView:pasteboardWriterForItem:)]) {
        if (![source respondsToSelector:@selector(lpOutlineViewOffersRowDrags:)]) return YES;
        return [source lpOutlineViewOffersRowDrags:self];
    }
    return [super _isDraggingSource];
}

- (BOOL)_writeRows:(NSIndexSet*)rows toPasteboard:(NSPasteboard*)pasteboard
{
    id source = [self dataSource];
    if (![source respondsToSelector:@selector(outlineView:pasteboardWriterForItem:)])
        return [super _writeRows:rows toPasteboard:pasteboard];
    NSMutableArray* items = [NSMutableArray array];
    NSMutableArray* writers = [NSMutableArray array];
    for (NSUInteger row = [rows firstIndex]; row != NSNotFound; row = [rows indexGreaterThanIndex:row]) {
        id item = [self itemAtRow:(NSInteger)row];
        id writer = item ? [source outlineView:self pasteboardWriterForItem:item] : nil;
        if (!writer) continue;
        [items addObject:item];
        [writers addObject:writer];
    }
    if ([writers count] == 0) return NO;
    NSMutableArray* types = [NSMutableArray array];
    for (id writer in writers)
        for (NSString* type in [writer writableTypesForPasteboard:pasteboard])
            if (![types containsObject:type]) [types addObject:type];
    if ([types count] == 0) return NO;
    [pasteboard declareTypes:types owner:nil];
    // One pasteboard item here: each type takes the first writer's value.
    for (NSString* type in types)
        for (id writer in writers) {
            id value = [writer pasteboardPropertyListForType:type];
            if (!value) continue;
            if ([value isKindOfClass:[NSData class]])
                [pasteboard setData:value forType:type];
            else if ([value isKindOfClass:[NSString class]])  // as UTF-8 bytes (GNUstep's setString: archives)
                [pasteboard setData:[(NSString*)value dataUsingEncoding:NSUTF8StringEncoding] forType:type];
            else
                [pasteboard setPropertyList:value forType:type];
            break;
        }
    [self lpForgetDrag];
    _lpDragSession = [[LPlatformDraggingSession alloc] initWithPasteboard:pasteboard];
    _lpDragItems = [items copy];
    return YES;
}

- (LPlatformDraggingSession*)lpDraggingSession
{
    return _lpDragSession;
}

- (void)lpForgetDrag
{
    [_lpDragSession release];
    _lpDragSession = nil;
    [_lpDragItems release];
    _lpDragItems = nil;
    _lpDragBegun = NO;
}

- (void)lpBeginDragAt:(NSPoint)imagePoint
{
    if (!_lpDragSession || _lpDragBegun) return;
    _lpDragBegun = YES;
    // GNUstep reports where the drag image is, which starts at the press; the session reports
    // the mouse, which keeps its place on the image.
    _lpDragOffset = NSMakeSize(_lpPressScreen.x - imagePoint.x, _lpPressScreen.y - imagePoint.y);
    NSPoint at = NSMakePoint(imagePoint.x + _lpDragOffset.width, imagePoint.y + _lpDragOffset.height);
    [_lpDragSession setDraggingLocation:at];
    id source = [self dataSource];
    if ([source respondsToSelector:@selector(outlineView:draggingSession:willBeginAtPoint:forItems:)])
        [source outlineView:self draggingSession:_lpDragSession willBeginAtPoint:at forItems:_lpDragItems];
}

- (void)draggedImage:(NSImage*)image beganAt:(NSPoint)imagePoint
{
    (void)image;
    [self lpBeginDragAt:imagePoint];
}

- (void)draggedImage:(NSImage*)image movedTo:(NSPoint)imagePoint
{
    (void)image;
    if (!_lpDragSession) return;
    [self lpBeginDragAt:imagePoint];
    NSPoint at = NSMakePoint(imagePoint.x + _lpDragOffset.width, imagePoint.y + _lpDragOffset.height);
    [_lpDragSession setDraggingLocation:at];
    if ([self respondsToSelector:@selector(draggingSession:movedToPoint:)]) [(id)self draggingSession:(id)_lpDragSession movedToPoint:at];
}

- (void)draggedImage:(NSImage*)image endedAt:(NSPoint)imagePoint operation:(NSDragOperation)operation
{
    (void)image;
    if (!_lpDragSession) return;
    [self lpBeginDragAt:imagePoint];
    NSPoint at = NSMakePoint(imagePoint.x + _lpDragOffset.width, imagePoint.y + _lpDragOffset.height);
    LPlatformDraggingSession* session = [[_lpDragSession retain] autorelease];
    [session setDraggingLocation:at];
    [[self retain] autorelease];
    id source = [self dataSource];
    if ([source respondsToSelector:@selector(outlineView:draggingSession:endedAtPoint:operation:)])
        [source outlineView:self draggingSession:session endedAtPoint:at operation:operation];
    if (_lpDragSession == session) [self lpForgetDrag];
}

- (NSImage*)dragImageForRowsWithIndexes:(NSIndexSet*)rows
                           tableColumns:(NSArray*)columns
                                  event:(NSEvent*)event
                                 offset:(NSPointPointer)offset
{
    NSRect bounds = NSZeroRect;
    NSMutableArray* views = [NSMutableArray array];
    for (NSUInteger row = [rows firstIndex]; row != NSNotFound; row = [rows indexGreaterThanIndex:row]) {
        LPlatformTableRowView* rowView = [_lpRows objectForKey:[NSNumber numberWithInteger:(NSInteger)row]];
        if (!rowView) continue;
        [views addObject:rowView];
        bounds = NSIsEmptyRect(bounds) ? [rowView frame] : NSUnionRect(bounds, [rowView frame]);
    }
    if ([views count] == 0) return [super dragImageForRowsWithIndexes:rows tableColumns:columns event:event offset:offset];
    NSImage* image = [[[NSImage alloc] initWithSize:bounds.size] autorelease];
    [image lockFocus];
    for (NSView* rowView in views) {
        NSRect frame = [rowView frame];
        NSBitmapImageRep* rep = [rowView bitmapImageRepForCachingDisplayInRect:[rowView bounds]];
        [rowView cacheDisplayInRect:[rowView bounds] toBitmapImageRep:rep];
        // The image is not flipped: the topmost row goes highest.
        NSPoint at = NSMakePoint(frame.origin.x - bounds.origin.x, NSMaxY(bounds) - NSMaxY(frame));
        [rep drawInRect:NSMakeRect(at.x, at.y, frame.size.width, frame.size.height)];
    }
    [image unlockFocus];
    if (offset) *offset = NSZeroPoint;
    return image;
}

@end
