#import "cocoa/LCocoaTextInputPasswdImpl.h"

#import "cocoa/LCocoaDefaultButton.h"
#import "cocoa/LCocoaTextFieldFormatter.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LTextFieldAdditions.h"
#include "gui/LWindow.h"

@implementation LCocoaTextInputPasswdImpl

- (instancetype)init
{
    [self release];
    return nil;
}

- (instancetype)initInputWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    pWindow = window;
    [self setInput];
    LCocoaTextFieldFormatter* f = [[LCocoaTextFieldFormatter alloc] init];
    [self setFormatter:f];
    [f release];
    [self setDelegate:self];
    [[NSNotificationCenter defaultCenter] addObserver:self
                                             selector:@selector(handleEndEditing:)
                                                 name:NSTextDidEndEditingNotification
                                               object:self];
    return self;
}

- (void)dealloc
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)setMaximumTextLength:(unsigned long long)limit
{
    id f = [self formatter];
    if ([f isKindOfClass:[LCocoaTextFieldFormatter class]]) [(LCocoaTextFieldFormatter*)f setMaximumTextLength:limit];
}

- (void)setReadOnlyFlag:(BOOL)readOnly
{
    bReadOnlyFlag = readOnly;
}

- (void)handleEndEditing:(NSNotification*)note
{
    (void)note;
    [self setStringValue:[[[self stringValue] copy] autorelease]];
}

- (void)textDidBeginEditing:(NSNotification*)note
{
    [self lcocoaForgetAcceptedText];
    [super textDidBeginEditing:note];
}

- (void)textDidChange:(NSNotification*)note
{
    if ([[note object] isKindOfClass:[NSText class]] && ![self lcocoaCheckEdit:(NSText*)[note object]]) return;
    [super textDidChange:note];
    [self sendCommandWithKey:&keyCmdTextChanged toWindow:pWindow];
}

- (void)textDidEndEditing:(NSNotification*)note
{
    [[self retain] autorelease];
    [self sendCommandWithKey:&keyCmdTextFocusLost toWindow:pWindow];
    [super textDidEndEditing:note];
    [[NSNotificationCenter defaultCenter] postNotificationName:NSTextDidEndEditingNotification object:self];
    LCocoaReturnPressesDefaultButton(self, note);
}

- (void)rightMouseDown:(NSEvent*)event
{
    (void)event;
    [self sendCommandWithKey:&keyCmdCtrlRightClick toWindow:pWindow];
}

@end
