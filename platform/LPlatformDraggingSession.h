// A drag of rows out of a view-hosting outline view (LPlatformHostingOutlineView.h): GNUstep 0.29
// has no NSDraggingSession. It holds the drag pasteboard and the drag's last screen location
// (points, origin at the bottom left). Main thread only.
#pragma once

#import <AppKit/AppKit.h>

@interface LPlatformDraggingSession : NSObject {
@private
    NSPasteboard* _pasteboard;
    NSPoint _location;
}
- (instancetype)initWithPasteboard:(NSPasteboard*)pasteboard;
- (NSPasteboard*)draggingPasteboard;
- (NSPoint)draggingLocation;
- (void)setDraggingLocation:(NSPoint)location;
@end
