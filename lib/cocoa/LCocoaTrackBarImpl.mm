#import "cocoa/LCocoaTrackBarImpl.h"

#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LCocoaTooltipImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#include "gui/LWindow.h"

@implementation LCocoaSliderCellImpl

- (instancetype)init
{
    self = [super init];
    if (!self) return nil;
    sliderValueTooltip = [[LCocoaTooltipImpl alloc] initWithText:@"" bubbleTipShape:YES];
    return self;
}

- (void)dealloc
{
    [sliderValueTooltip hide];
    [sliderValueTooltip release];
    [super dealloc];
}

- (NSRect)knobBounds
{
    return _knobBounds;
}

- (LCocoaTooltipImpl*)valueTooltip
{
    return sliderValueTooltip;
}

- (BOOL)isTracking
{
    return bTracking;
}

- (void)drawKnob:(NSRect)rect
{
    [super drawKnob:rect];
    _knobBounds = rect;
}

- (BOOL)startTrackingAt:(NSPoint)point inView:(NSView*)view
{
    bTracking = YES;
    return [super startTrackingAt:point inView:view];
}

- (void)stopTracking:(NSPoint)last at:(NSPoint)stop inView:(NSView*)view mouseIsUp:(BOOL)up
{
    [super stopTracking:last at:stop inView:view mouseIsUp:up];
    bTracking = NO;
    [sliderValueTooltip hide];
}

- (void)updatetooltip
{
    if (!bTracking) return;
    NSView* view = [self controlView];
    NSWindow* window = [view window];
    if (!window) return;
    [sliderValueTooltip hide];
    [sliderValueTooltip setParentWindow:window];
    [sliderValueTooltip setText:[NSString stringWithFormat:@"%ld", (long)[self integerValue]]];
    _knobBounds = [self knobRectFlipped:[view isFlipped]];
    NSRect inWindow = [view convertRect:_knobBounds toView:nil];
    NSRect onScreen = [window convertRectToScreen:inWindow];
    [sliderValueTooltip moveToScreenPoint:NSMakePoint(NSMidX(onScreen), onScreen.origin.y)];
    [sliderValueTooltip show];
}

@end

@implementation LCocoaTrackBarImpl

- (instancetype)init
{
    [self release];
    return nil;
}

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    LCocoaSliderCellImpl* cell = [[LCocoaSliderCellImpl alloc] init];
    [self setCell:cell];
    [cell release];
    pWindow = window;
    [self setNumberOfTickMarks:10];
    [self setTarget:self];
    [self setAction:@selector(trackBarChanged:)];
    [self setContinuous:YES];
    showToolTip = 0;
    return self;
}

- (LWindow*)llibWindow
{
    return pWindow;
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)setID:(int)cid
{
    [self setTag:cid];
}

- (void)setShowToolTip:(unsigned char)show
{
    showToolTip = show;
}

- (unsigned char)showToolTip
{
    return showToolTip;
}

- (void)trackBarChanged:(id)sender
{
    (void)sender;
    if (!LCocoaWindowExists(pWindow)) return;
    if (showToolTip && [[self cell] isKindOfClass:[LCocoaSliderCellImpl class]])
        [(LCocoaSliderCellImpl*)[self cell] updatetooltip];
    [self sendCommandWithKey:&keyCmdTrackBarChanged toWindow:pWindow];
}

- (void)mouseDown:(NSEvent*)event
{
    if (![self isEnabled]) return;
    [[self retain] autorelease];
    [self loseEditControlFocus];
    [self sendCommandWithKey:&keyCmdTrackBarStart toWindow:pWindow];
    [super mouseDown:event];
    [self sendCommandWithKey:&keyCmdTrackBarEnd toWindow:pWindow];
}

- (void)rightMouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    [super rightMouseDown:event];
}

@end
