#import <AppKit/AppKit.h>

#include "gui/LWindowsArrange.h"

void LWindowsBringAllToFront(bool cascade)
{
    @autoreleasepool {
        // Front to back; the back-most is ordered front first, so the order stays.
        NSMutableArray* shown = [NSMutableArray array];
        for (NSWindow* window in [NSApp orderedWindows])
            if ([window isVisible] && ![window isMiniaturized] && [window canBecomeMainWindow]) [shown addObject:window];
        if ([shown count] == 0) return;
        NSScreen* screen = [[shown objectAtIndex:0] screen];
        if (!screen) screen = [NSScreen mainScreen];
        NSRect area = screen ? [screen visibleFrame] : NSZeroRect;
        NSPoint topLeft = NSMakePoint(NSMinX(area), NSMaxY(area));
        NSWindow* key = [NSApp keyWindow];
        if (!key || ![shown containsObject:key]) key = [shown objectAtIndex:0];
        // In front of other programs' windows: the application becomes the active one.
        [NSApp activateIgnoringOtherApps:YES];
        for (NSWindow* window in [shown reverseObjectEnumerator]) {
            if (cascade) {
                [window setFrameTopLeftPoint:topLeft];
                topLeft.x += kLWindowsCascadeStep;
                topLeft.y -= kLWindowsCascadeStep;
            }
            [window orderFront:nil];
        }
        [key makeKeyAndOrderFront:nil];
    }
}
