#import "cocoa/LCocoaScrollBarImpl.h"

#import "cocoa/LCocoaViewCategory.h"
#include "gui/LWindow.h"

@implementation LCocoaScrollBarImpl

- (instancetype)init
{
    [self release];
    return nil;
}

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    pWindow = window;
    return self;
}

- (void)setID:(int)cid
{
    tag = cid;
    [self setTarget:self];
    [self setAction:@selector(scrollBarChanged:)];
}

- (void)scrollBarChanged:(id)sender
{
    (void)sender;
    [self sendCommandWithKey:&keyCmdScrollBarChanged toWindow:pWindow];
}

- (int)minValue
{
    return _minValue;
}

- (void)setMinValue:(int)v
{
    _minValue = v;
}

- (int)maxValue
{
    return _maxValue;
}

- (void)setMaxValue:(int)v
{
    _maxValue = v;
}

- (int)thumbSize
{
    return _thumbSize;
}

- (void)setThumbSize:(int)v
{
    _thumbSize = v;
}

- (NSInteger)tag
{
    return (NSInteger)tag;
}

- (void)setTag:(NSInteger)value
{
    tag = value;
}

@end
