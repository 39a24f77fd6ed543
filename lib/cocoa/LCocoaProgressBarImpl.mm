#import "cocoa/LCocoaProgressBarImpl.h"

#import "cocoa/LCocoaViewCategory.h"
#import "LPlatformMainQueue.h"

@implementation LCocoaProgressBarImpl

- (instancetype)initWithFrame:(NSRect)frame
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    [self setIndeterminate:NO];
    [self setMinValue:0];
    [self setMaxValue:100];
    return self;
}

- (void)dealloc
{
    [modalTimer invalidate];
    [super dealloc];
}

- (NSInteger)tag
{
    return (NSInteger)tag;
}

- (void)setTag:(NSInteger)value
{
    tag = value;
}

- (BOOL)isFlipped
{
    return YES;
}

// The platform animates from a default-mode timer only; this one covers the other modes.
// It retains the bar, so it runs only while the bar is in a window.
- (void)startModalTimer
{
    if (modalTimer || ![self window] || ![self isIndeterminate]) return;
    modalTimer = [NSTimer timerWithTimeInterval:[self animationDelay] > 0 ? [self animationDelay] : 1.0 / 12
                                         target:self
                                       selector:@selector(animate:)
                                       userInfo:nil
                                        repeats:YES];
    for (NSString* mode in LPlatformRunLoopModes())
        if (![mode isEqualToString:NSDefaultRunLoopMode]) [[NSRunLoop currentRunLoop] addTimer:modalTimer forMode:mode];
}

// One step of the indeterminate bar, from either timer.
- (void)animate:(id)sender
{
    [super animate:sender];
}

- (void)stopModalTimer
{
    [modalTimer invalidate];
    modalTimer = nil;
}

- (void)enableIndeterminate:(BOOL)on
{
    if (on) {
        [self setIndeterminate:YES];
        [self startAnimation:self];
        [self startModalTimer];
    } else {
        [self stopModalTimer];
        [self stopAnimation:self];
        [self setIndeterminate:NO];
    }
    [self setNeedsDisplay:YES];
}

- (void)viewDidMoveToWindow
{
    [super viewDidMoveToWindow];
    if ([self window])
        [self startModalTimer];
    else
        [self stopModalTimer];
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
