#import "cocoa/LCocoaImageControlImpl.h"

#import "cocoa/LCocoaViewCategory.h"
#import "gui/LGuiImages.h"

@implementation LCocoaImageControlImpl

- (instancetype)initWithRect:(NSRect)frame
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    [self setImageFrameStyle:NSImageFrameNone];
    [self setImageAlignment:NSImageAlignCenter];
    [self setImageScaling:NSImageScaleProportionallyUpOrDown];
    return self;
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)setImageWithResourceImage:(NSImage*)image
{
    [self setImage:image];
    NSRect f = [self frame];
    if (image && (f.size.width == 0 || f.size.height == 0)) {
        [self setFrameSize:[image size]];
        [self setNeedsDisplay:YES];
    }
}

- (void)setImageWithResourceID:(int)resourceId
{
    [self setImageWithResourceImage:LGuiCocoaImageLoadFromResourceID(resourceId)];
}

- (void)setImageWithResourceName:(const char*)name
{
    [self setImageWithResourceImage:LGuiCocoaImageLoadFromResource(name)];
}

- (void)mouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    [super mouseDown:event];
}

- (void)rightMouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    [super rightMouseDown:event];
}

@end
