#import "cocoa/LCocoaTextInputFieldEditor.h"

#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LCocoaTextInputImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#include "gui/LWindow.h"

@implementation LCocoaTextInputFieldEditor

- (instancetype)initWithParentView:(NSView*)control llibWindow:(LWindow*)window
{
    self = [super initWithFrame:control ? [control frame] : NSZeroRect];
    if (!self) return nil;
    parentView = control;
    pWindow = window;
    [self setFieldEditor:YES];
    [[NSNotificationCenter defaultCenter] addObserver:self
                                             selector:@selector(handleEndEditing:)
                                                 name:NSTextDidEndEditingNotification
                                               object:self];
    undoMgr = [[NSUndoManager alloc] init];
    selectionAttributes = [[NSDictionary alloc]
        initWithObjectsAndKeys:[NSColor textColor], NSForegroundColorAttributeName,
                               [NSColor selectedTextBackgroundColor], NSBackgroundColorAttributeName, nil];
    return self;
}

- (void)dealloc
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [undoMgr release];
    [selectionAttributes release];
    [super dealloc];
}

- (void)setReadFromPasteboardDisabled:(BOOL)disabled
{
    _readFromPasteboardDisabled = disabled;
}

- (BOOL)readFromPasteboardDisabled
{
    return _readFromPasteboardDisabled;
}

- (NSDictionary*)selectedTextAttributes
{
    return selectionAttributes;
}

- (NSUndoManager*)undoManager
{
    return undoMgr;
}

- (BOOL)lcocoaWindowObjectExists
{
    return LCocoaWindowExists(pWindow);
}

- (BOOL)becomeFirstResponder
{
    if (![super becomeFirstResponder]) return NO;
    if ([self lcocoaWindowObjectExists]) [parentView sendCommandWithKey:&keyCmdTextFocusSet toWindow:pWindow];
    return YES;
}

- (BOOL)resignFirstResponder
{
    [self setSelectedRange:NSMakeRange(0, 0)];
    return [super resignFirstResponder];
}

- (void)mouseDown:(NSEvent*)event
{
    id delegate = [self delegate];
    if ([delegate isKindOfClass:[NSTextField class]]) {
        if ([[self window] firstResponder] != self) [[self window] makeFirstResponder:self];
        if ([self lcocoaWindowObjectExists]) [(NSView*)delegate sendCommandWithKey:&keyCmdTextClick toWindow:pWindow];
    }
    [super mouseDown:event];
}

- (void)insertTab:(id)sender
{
    (void)sender;
    id delegate = [self delegate];
    if ([[self window] firstResponder] == self && [delegate isKindOfClass:[NSTextField class]])
        [[self window] selectKeyViewFollowingView:delegate];
}

- (void)insertBacktab:(id)sender
{
    (void)sender;
    id delegate = [self delegate];
    if ([[self window] firstResponder] == self && [delegate isKindOfClass:[NSTextField class]])
        [[self window] selectKeyViewPrecedingView:delegate];
}

- (BOOL)readSelectionFromPasteboard:(NSPasteboard*)pasteboard
{
    if (!_readFromPasteboardDisabled) return [super readSelectionFromPasteboard:pasteboard];
    if (parentView && [self lcocoaWindowObjectExists]) [parentView sendCommandWithKey:&keyCmdTextPaste toWindow:pWindow];
    return NO;
}

// With pasting off the pasteboard is never opened (the platform would start its pasteboard
// server for nothing).
- (void)paste:(id)sender
{
    if (!_readFromPasteboardDisabled) {
        [super paste:sender];
        return;
    }
    [self readSelectionFromPasteboard:nil];
}

- (BOOL)performKeyEquivalent:(NSEvent*)event
{
    if ([self performKeyEquivalentCommon:event]) return YES;
    return [super performKeyEquivalent:event];
}

- (void)handleEndEditing:(NSNotification*)note
{
    (void)note;
    if (![self lcocoaWindowObjectExists]) return;
    LWindow* top = pWindow->GetRealParent();
    if (top && LCocoaWindowExists(top)) top->RedrawWindow();
}

- (void)drawRect:(NSRect)dirty
{
    [super drawRect:dirty];
    id delegate = [self delegate];
    if ([[self string] length] == 0 && [delegate isKindOfClass:[LCocoaTextInputImpl class]] &&
        [[(LCocoaTextInputImpl*)delegate prompt] length] > 0)
        LCocoaDrawPrompt([(LCocoaTextInputImpl*)delegate prompt], [self font], [self bounds]);
}

@end
