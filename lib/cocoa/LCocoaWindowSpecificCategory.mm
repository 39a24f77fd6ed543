#import "cocoa/LCocoaWindowSpecificCategory.h"

#import "cocoa/LAssociatedData.h"

extern "C" const char LCocoaWindowSpecificCategoryLinkAnchor = 0;

@implementation NSView (LWindowSpecific)

- (void)setLWindowRect:(NSRect)rect
{
    [self setFrame:rect];
}
- (void)setLWindowOrigin:(NSPoint)origin
{
    NSRect r = [self frame];
    r.origin = origin;
    [self setLWindowRect:r];
}
- (void)setLWindowSize:(NSSize)size
{
    NSRect r = [self frame];
    r.size = size;
    [self setLWindowRect:r];
}
- (void)setLWindowText:(const char*)text
{
}
- (void)adjustLWindowSize
{
}
- (void)getLWindowText:(char*)buffer bufferSize:(size_t)size
{
    if (buffer != NULL && size != 0) buffer[0] = 0;
}
- (NSString*)getLWindowText
{
    return @"";
}
- (NSView*)getLWindowControlHandle:(int)controlId
{
    return nil;
}
- (void)startLWindowEditMode
{
    [[self superview] startLWindowEditMode];
}
- (void)finishLWindowEditMode
{
    [[self superview] finishLWindowEditMode];
}
- (void)relayoutLWindowEditMode
{
    [[self superview] relayoutLWindowEditMode];
}
- (void)setControlContainer:(NSView*)container
{
    [LAssociatedData setDataDirect:container forObject:self withKey:&kControlContainerKey];
}
- (NSView*)getControlContainer
{
    NSView* v = [LAssociatedData getDataDirect:self withKey:&kControlContainerKey];
    return v != nil ? v : self;
}

@end
