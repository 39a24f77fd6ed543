#import "cocoa/LCocoaWindowKeys.h"

#import "cocoa/LCocoaViewBase.h"

BOOL LCocoaWindowRouteKeyDown(NSWindow* window, NSEvent* event)
{
    NSView* content = [window contentView];
    return [content isKindOfClass:[LCocoaViewBase class]] && [(LCocoaViewBase*)content handleKeyDown:event];
}

BOOL LCocoaWindowRouteKeyUp(NSWindow* window, NSEvent* event)
{
    NSView* content = [window contentView];
    return [content isKindOfClass:[LCocoaViewBase class]] && [(LCocoaViewBase*)content handleKeyUp:event];
}

BOOL LCocoaWindowHandleSpaceEquivalent(NSWindow* window, NSEvent* event)
{
    if ([event type] != NSKeyDown || ![[event characters] isEqualToString:@" "] || [event modifierFlags] >= 0x10000)
        return NO;
    // This platform offers every key down as a key equivalent; a space typed into text stays there.
    id responder = [window firstResponder];
    if ([responder isKindOfClass:[NSText class]] || [responder isKindOfClass:[NSTextField class]]) return NO;
    id delegate = [window delegate];
    if (![delegate respondsToSelector:@selector(keyDown:)]) return NO;
    [delegate keyDown:event];
    return YES;
}

BOOL LCocoaWindowHandleEscape(NSWindow* window, NSEvent* event)
{
    NSString* chars = [event characters];
    if ([chars length] != 1 || [chars characterAtIndex:0] != 0x1b) return NO;
    id delegate = [window delegate];
    if (![delegate respondsToSelector:@selector(cancel:)]) return NO;
    [delegate performSelector:@selector(cancel:) withObject:window];
    return YES;
}
