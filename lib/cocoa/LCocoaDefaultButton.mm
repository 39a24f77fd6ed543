#import "cocoa/LCocoaDefaultButton.h"

#import "cocoa/LCocoaDefer.h"

@interface LCocoaDefaultButtonPress : NSObject {
@public
    NSTextField* field;  // retained
    NSWindow* window;    // retained
}
- (void)press:(id)unused;
@end

@implementation LCocoaDefaultButtonPress

- (void)dealloc
{
    [field release];
    [window release];
    [super dealloc];
}

- (void)press:(id)unused
{
    (void)unused;
    if ([field window] != window || ![window isVisible]) return;
    NSButton* button = LCocoaDefaultButton(window);
    if (button) [button performClick:field];
}

@end

static BOOL LCocoaIsReturnButton(NSView* view)
{
    if (![view isKindOfClass:[NSButton class]]) return NO;
    NSButton* b = (NSButton*)view;
    if (![b isEnabled] || [b isHiddenOrHasHiddenAncestor]) return NO;
    NSUInteger mask = [b keyEquivalentModifierMask] &
                      (NSShiftKeyMask | NSControlKeyMask | NSAlternateKeyMask | NSCommandKeyMask);
    return mask == 0 && [[b keyEquivalent] isEqualToString:@"\r"];
}

static NSButton* LCocoaFindReturnButton(NSView* view)
{
    if (LCocoaIsReturnButton(view)) return (NSButton*)view;
    for (NSView* sub in [view subviews]) {
        NSButton* found = LCocoaFindReturnButton(sub);
        if (found) return found;
    }
    return nil;
}

NSButton* LCocoaDefaultButton(NSWindow* window)
{
    if (!window) return nil;
    NSView* cellView = [[window defaultButtonCell] controlView];
    if ([cellView isKindOfClass:[NSButton class]] && [cellView window] == window && [(NSButton*)cellView isEnabled] &&
        ![cellView isHiddenOrHasHiddenAncestor])
        return (NSButton*)cellView;
    return LCocoaFindReturnButton([window contentView]);
}

void LCocoaReturnPressesDefaultButton(NSTextField* field, NSNotification* endEditing)
{
    NSNumber* movement = [[endEditing userInfo] objectForKey:@"NSTextMovement"];
    if (!movement || [movement intValue] != NSReturnTextMovement) return;
    if ([field action] != NULL || ![field window]) return;
    LCocoaDefaultButtonPress* press = [[LCocoaDefaultButtonPress alloc] init];
    press->field = [field retain];
    press->window = [[field window] retain];
    LCocoaPerformLater(press, @selector(press:), nil);
    [press release];
}
