#import "cocoa/LCocoaOutlineViewTextField.h"

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaOutlineViewImpl.h"
#import "LPlatformViewIdentifier.h"

const char kOutlineViewRowNode = 0;

@implementation LCocoaOutlineViewTextField

@synthesize textColorSave = _textColorSave;

- (instancetype)initWithOutlineView:(LCocoaOutlineViewImpl*)view
                           columnID:(NSString*)columnId
                          alignment:(NSNumber*)alignment
                               rect:(NSRect)frame
{
    if (!(self = [super initWithFrame:frame])) return nil;
    outlineView = view;
    [self lpSetIdentifier:columnId];
    NSTableColumn* column = [view tableColumnWithIdentifier:columnId];
    [self setEditable:[view editable] && [column isEditable]];
    [self setEnabled:[view isEnabled]];
    [self setDrawsBackground:NO];
    [self setBordered:NO];
    [self setBezeled:NO];
    [self setAutoresizingMask:NSViewWidthSizable | NSViewHeightSizable];
    if (alignment) [self setAlignment:(NSTextAlignment)[alignment integerValue]];
    [[self cell] setLineBreakMode:NSLineBreakByTruncatingMiddle];
    [self setFont:[NSFont labelFontOfSize:[NSFont systemFontSize] - 1]];
    [self setTextColor:[NSColor textColor]];
    return self;
}

- (void)dealloc
{
    [_textColorSave release];
    [super dealloc];
}

- (BOOL)lpIsListField
{
    return [self isEditable] && [self isEnabled] && [outlineView isKindOfClass:NSClassFromString(@"LCocoaListViewImpl")];
}

- (void)mouseDown:(NSEvent*)event
{
    if ([self lpIsListField]) {
        [outlineView deselectAll:nil];
        id node = [LAssociatedData getDataDirect:self withKey:&kOutlineViewRowNode];
        NSInteger row = node ? [outlineView rowForItem:node] : -1;
        if (row >= 0) [outlineView selectRowIndexes:[NSIndexSet indexSetWithIndex:(NSUInteger)row] byExtendingSelection:NO];
        id responder = [[self window] firstResponder];
        if (!([responder isKindOfClass:[NSView class]] && [(NSView*)responder isDescendantOf:outlineView]))
            [[self window] makeFirstResponder:outlineView];
    }
    [super mouseDown:event];
}

- (void)rightMouseDown:(NSEvent*)event
{
    [[self nextResponder] rightMouseDown:event];
}

- (BOOL)becomeFirstResponder
{
    if ([self lpIsListField]) {
        id node = [LAssociatedData getDataDirect:self withKey:&kOutlineViewRowNode];
        NSInteger row = node ? [outlineView rowForItem:node] : -1;
        NSInteger selected = [outlineView selectedRow];
        if (node && row >= 0 && selected >= 0 && row != selected) return NO;
    }
    if (![super becomeFirstResponder]) return NO;
    [outlineView textFieldReceivedFocus:self];
    return YES;
}

- (void)textDidEndEditing:(NSNotification*)note
{
    if (_textColorSave) [self setTextColor:_textColorSave];
    [super textDidEndEditing:note];
}

@end
