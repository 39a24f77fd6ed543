#import "cocoa/LCocoaToolbarCheckItem.h"

@implementation LCocoaToolbarCheckItem

- (void)dealloc
{
    [backgroundColor release];
    [super dealloc];
}

- (void)setBackgroundColor:(NSColor*)colour
{
    NSColor* old = backgroundColor;
    backgroundColor = [colour copy];
    [old release];
}

- (NSColor*)backgroundColor
{
    return backgroundColor;
}

- (void)drawRect:(NSRect)dirty
{
    for (NSView* v in [self subviews]) {
        if (![v isKindOfClass:[NSButton class]]) continue;
        if ([(NSButton*)v state] == NSOnState && backgroundColor) {
            [backgroundColor set];
            NSRectFill([self bounds]);
        }
        break;
    }
    [super drawRect:dirty];
}

@end
