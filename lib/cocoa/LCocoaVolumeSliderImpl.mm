#import "cocoa/LCocoaVolumeSliderImpl.h"

#import "cocoa/LCocoaTrackBarImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "gui/LGuiImages.h"

@implementation LCocoaVolumeSliderImpl

- (instancetype)initWithRect:(NSRect)frame
{
    return [super initWithFrame:frame];
}

- (void)dealloc
{
    [slider release];
    [viewVolMin release];
    [viewVolMax release];
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)setID:(int)cid
{
    tag = cid;
}

- (NSInteger)tag
{
    return (NSInteger)tag;
}

- (void)setTag:(NSInteger)value
{
    tag = value;
}

- (void)layoutParts
{
    if (!slider) return;
    CGFloat w = [self frame].size.width;
    int barWidth = (int)(w - 51);
    [viewVolMin setFrame:NSMakeRect(0, 0, 23, 23)];
    [slider setFrame:NSMakeRect([viewVolMin frame].size.width + 5, 0, barWidth, 23)];
    [viewVolMax setFrame:NSMakeRect(barWidth + 28, 0, 23, 23)];
}

- (void)initializeControl:(LWindow*)window iconVolMin:(int)quiet iconVolMax:(int)loud
{
    if (slider) return;
    pWindow = window;
    slider = [[LCocoaTrackBarImpl alloc] initWithRect:NSMakeRect(0, -300, 500, 23) llibWindow:window];
    [slider setCommandId:(int)tag forKey:&keyCmdTrackBarChanged];
    [slider setNumberOfTickMarks:0];
    [slider setMinValue:0];
    [slider setMaxValue:100];
    [slider setContinuous:YES];
    [slider setShowToolTip:1];
    [slider setAutoresizingMask:NSViewWidthSizable];
    viewVolMin = [[NSImageView alloc] initWithFrame:NSMakeRect(0, 0, 23, 23)];
    [viewVolMin setImage:LGuiCocoaImageLoadFromResourceID(quiet)];
    viewVolMax = [[NSImageView alloc] initWithFrame:NSMakeRect(0, 0, 23, 23)];
    [viewVolMax setImage:LGuiCocoaImageLoadFromResourceID(loud)];
    [viewVolMax setAutoresizingMask:NSViewMinXMargin];
    [self addSubview:viewVolMin];
    [self addSubview:slider];
    [self addSubview:viewVolMax];
    [self layoutParts];
}

- (void)setFrame:(NSRect)frame
{
    [super setFrame:frame];
    [self layoutParts];
}

- (void)setLevel:(int)level
{
    [slider setIntValue:level];
}

- (int)level
{
    return [slider intValue];
}

- (void)setMinLevel:(int)v
{
    [slider setMinValue:v];
}

- (int)minLevel
{
    return (int)[slider minValue];
}

- (void)setMaxLevel:(int)v
{
    [slider setMaxValue:v];
}

- (int)maxLevel
{
    return (int)[slider maxValue];
}

- (void)setEnabled:(unsigned char)enable
{
    [slider setEnabled:enable ? YES : NO];
    [viewVolMin setEnabled:enable ? YES : NO];
    [viewVolMax setEnabled:enable ? YES : NO];
}

- (CGFloat)minimumWidthPoints
{
    return [viewVolMin frame].size.width + [viewVolMax frame].size.width;
}

- (LCocoaTrackBarImpl*)trackBar
{
    return slider;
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
