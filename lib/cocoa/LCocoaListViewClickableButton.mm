#import "cocoa/LCocoaListViewClickableButton.h"

@implementation LCocoaListViewClickableButton

- (void)mouseDown:(NSEvent*)event
{
    if ([event modifierFlags] & (NSShiftKeyMask | NSCommandKeyMask | NSControlKeyMask)) {
        [[self nextResponder] mouseDown:event];
        return;
    }
    NSWindow* window = [self window];
    while (window) {
        NSEvent* next = [window nextEventMatchingMask:NSLeftMouseUpMask | NSLeftMouseDraggedMask
                                            untilDate:[NSDate distantFuture]
                                               inMode:NSEventTrackingRunLoopMode
                                              dequeue:YES];
        if (!next) break;
        NSPoint at = [self convertPoint:[next locationInWindow] fromView:nil];
        if ([next type] == NSLeftMouseDragged) {
            if (!NSPointInRect(at, [self bounds])) {
                [[self nextResponder] mouseDown:event];
                return;
            }
            continue;
        }
        if (NSPointInRect(at, [self bounds])) [NSApp sendAction:[self action] to:[self target] from:self];
        return;
    }
}

@end
