#import "cocoa/LCocoaMouseCaptureImpl.h"

#import "cocoa/LCocoaEventMonitor.h"

namespace {
LCocoaMouseCaptureImpl* gSharedCapture;  // made once, never freed

unsigned long long MaskOf(NSEventType t)
{
    return 1ull << (unsigned)t;
}
}  // namespace

@interface LCocoaMouseCaptureImpl ()
- (NSEvent*)handleCapturedEvent:(NSEvent*)e;
@end

@implementation LCocoaMouseCaptureImpl

+ (LCocoaMouseCaptureImpl*)sharedMouseCapture
{
    if (gSharedCapture == nil) gSharedCapture = [[LCocoaMouseCaptureImpl alloc] init];
    return gSharedCapture;
}

- (LMouseHandler*)setCapture:(LMouseHandler*)handler cocoaView:(NSView*)view
{
    LMouseHandler* previous = pMouseHandler;
    if (previous != nullptr) [self releaseCapture];
    pMouseHandler = handler;
    [captureView release];
    captureView = [view retain];
    if (lclEvMonitor == nil && view != nil) {
        unsigned long long mask = MaskOf(NSLeftMouseDown) | MaskOf(NSLeftMouseUp) | MaskOf(NSRightMouseDown) |
                                  MaskOf(NSRightMouseUp) | MaskOf(NSMouseMoved) | MaskOf(NSLeftMouseDragged) |
                                  MaskOf(NSRightMouseDragged) | MaskOf(NSMouseEntered) | MaskOf(NSMouseExited) |
                                  MaskOf(NSCursorUpdate);
        lclEvMonitor = [LCocoaAddLocalEventMonitor(mask, self, @selector(handleCapturedEvent:)) retain];
    }
    // X11 has no global monitors: clicks in other applications are not seen (glbEvMonitor stays nil).
    return previous;
}

// The local monitor: button, move and drag events go to the capturing view and stop there.
- (NSEvent*)handleCapturedEvent:(NSEvent*)e
{
    NSView* v = captureView;
    if (v == nil) return e;
    switch ([e type]) {
    case NSLeftMouseDown: [v mouseDown:e]; return nil;
    case NSLeftMouseUp: [v mouseUp:e]; return nil;
    case NSRightMouseDown: [v rightMouseDown:e]; return nil;
    case NSRightMouseUp: [v rightMouseUp:e]; return nil;
    case NSMouseMoved: [v mouseMoved:e]; return nil;
    case NSLeftMouseDragged: [v mouseDragged:e]; return nil;
    case NSRightMouseDragged: [v rightMouseDragged:e]; return nil;
    case NSMouseEntered:
    case NSMouseExited:
        // Tracking rectangles carry their owner view as user data.
        return ((NSView*)[e userData] == v) ? e : nil;
    case NSCursorUpdate: return nil;
    default: return e;
    }
}

- (LMouseHandler*)getCapture
{
    return pMouseHandler;
}

- (void)releaseCapture
{
    if (lclEvMonitor != nil) {
        LCocoaRemoveEventMonitor(lclEvMonitor);
        [lclEvMonitor release];
        lclEvMonitor = nil;
    }
    if (glbEvMonitor != nil) {
        LCocoaRemoveEventMonitor(glbEvMonitor);
        [glbEvMonitor release];
        glbEvMonitor = nil;
    }
    pMouseHandler = nullptr;
    [captureView release];
    captureView = nil;
}

@end
