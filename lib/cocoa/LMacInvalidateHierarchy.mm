#import "cocoa/LMacInvalidateHierarchy.h"

void LMacInvalidateHierarchy(NSView* view)
{
    if (view == nil) return;
    [view setNeedsDisplay:YES];
    // A copy: drawing code may change the subviews while we walk them.
    NSArray* subviews = [[view subviews] copy];
    for (NSView* sub in subviews)
        LMacInvalidateHierarchy(sub);
    [subviews release];
}
