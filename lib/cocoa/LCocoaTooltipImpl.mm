#import "cocoa/LCocoaTooltipImpl.h"

#include <math.h>

#import "cocoa/LCocoaDefer.h"
#import "cocoa/LTooltipPlacement.h"
#import "gui/LGuiFont.h"
#include "gui/LMacWindow.h"
#import "LPlatformApplication.h"
#import "LPlatformMainQueue.h"

@implementation LCocoaTooltipView

- (instancetype)initWithFrame:(NSRect)frame withText:(NSString*)text bubbleTipShape:(BOOL)bubble
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    textView = [[NSTextView alloc] initWithFrame:frame];
    [textView setDrawsBackground:NO];
    [textView setEditable:NO];
    [textView setSelectable:NO];
    [textView setFont:[NSFont toolTipsFontOfSize:[NSFont smallSystemFontSize]]];
    [textView setAlignment:NSLeftTextAlignment];
    bBubbletip = bubble;
    arrowSide = bubble ? 1 : 0;
    fArrowSize = bubble ? 7 : 0;
    fTextMargin = bubble ? 5 : 2;
    fCornerRadius = bubble ? 3 : 0;
    [[textView textContainer] setLineFragmentPadding:0];
    [self setText:text];
    [self addSubview:textView];
    fMaxTextWidthPts = 290;
    return self;
}

- (instancetype)init
{
    return [self initWithFrame:NSMakeRect(0, 0, 1, 1) withText:nil bubbleTipShape:NO];
}

- (void)dealloc
{
    [nszText release];
    [textView release];
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)setText:(NSString*)text
{
    if (text == nszText || (text && nszText && [text isEqualToString:nszText])) return;
    [nszText release];
    nszText = [text copy];
    if (nszText) [textView setString:nszText];
}

- (NSString*)text
{
    return nszText;
}

- (void)setArrowSide:(int)side
{
    arrowSide = bBubbletip ? side : 0;
}

- (int)arrowSide
{
    return arrowSide;
}

- (float)textMargin
{
    return fTextMargin;
}

- (float)arrowSize
{
    return fArrowSize;
}

- (NSSize)sizeText
{
    if (!nszText) return NSZeroSize;
    NSTextContainer* container = [textView textContainer];
    [container setContainerSize:NSMakeSize(fMaxTextWidthPts, 1000)];
    NSLayoutManager* layout = [textView layoutManager];
    [layout glyphRangeForTextContainer:container];
    NSSize s = [layout usedRectForTextContainer:container].size;
    return NSMakeSize(ceil(s.width), ceil(s.height));
}

- (NSSize)getSizeWithArrow:(int)side
{
    if (!nszText) return NSZeroSize;
    NSSize t = [self sizeText];
    float w = 0, h = 0;
    LTipFullSize(bBubbletip ? side : 0, (float)t.width, (float)t.height, fTextMargin, fArrowSize, w, h);
    return NSMakeSize(w, h);
}

- (NSSize)getSize
{
    return [self getSizeWithArrow:arrowSide];
}

- (void)relayout
{
    NSSize full = [self getSize];
    [self setFrameSize:full];
    NSSize t = [self sizeText];
    NSSize box = NSMakeSize(t.width + 2 * fTextMargin, t.height + 2 * fTextMargin);
    NSPoint origin = NSZeroPoint;
    float a = fArrowSize;
    if (arrowSide == 1 || arrowSide == 2)
        origin = NSMakePoint(0, a);
    else if (arrowSide == 3)
        origin = NSMakePoint(a, a);
    else if (arrowSide == 6 || arrowSide == 7)
        origin = NSMakePoint(a, 0);
    [textView setTextContainerInset:NSMakeSize(fTextMargin, fTextMargin)];
    [textView setFrame:NSMakeRect(origin.x, origin.y, box.width, box.height)];
    [self setNeedsDisplay:YES];
}

- (void)setMaxWidthPts:(float)width
{
    if (width > 2 * fTextMargin) fMaxTextWidthPts = width - 2 * fTextMargin;
}

- (void)setFontSizePts:(float)size
{
    if (size <= 0) return;
    [textView setFont:[NSFont toolTipsFontOfSize:(int)size / LMacFontSizeGetRatio()]];
}

- (void)drawRect:(NSRect)dirty
{
    (void)dirty;
    if (!nszText) return;
    NSRect area = [self bounds];
    // No compositor: the panel is opaque, so paint what lies outside the outline first.
    [[NSColor windowBackgroundColor] set];
    NSRectFill(area);
    CGFloat c = (float)(235.0 / 255.0);
    NSColor* fill = [NSColor colorWithCalibratedRed:c green:c blue:c alpha:1.0];
    NSRect r = NSInsetRect(NSOffsetRect([textView frame], 0.5, 0.5), 0, 0);
    r.size.width -= 1;
    r.size.height -= 1;
    NSBezierPath* path = [NSBezierPath bezierPathWithRoundedRect:r xRadius:fCornerRadius yRadius:fCornerRadius];
    if (bBubbletip && arrowSide >= 1 && arrowSide <= 8) {
        CGFloat a = fArrowSize;
        NSBezierPath* t = [NSBezierPath bezierPath];
        CGFloat cx = NSMidX(r), cy = NSMidY(r);
        switch (arrowSide) {
        case 1:  // top (flipped: small y)
            [t moveToPoint:NSMakePoint(cx - a, NSMinY(r))];
            [t lineToPoint:NSMakePoint(cx, NSMinY(area))];
            [t lineToPoint:NSMakePoint(cx + a, NSMinY(r))];
            break;
        case 4:
            [t moveToPoint:NSMakePoint(cx - a, NSMaxY(r))];
            [t lineToPoint:NSMakePoint(cx, NSMaxY(area))];
            [t lineToPoint:NSMakePoint(cx + a, NSMaxY(r))];
            break;
        case 7:
            [t moveToPoint:NSMakePoint(NSMinX(r), cy - a)];
            [t lineToPoint:NSMakePoint(NSMinX(area), cy)];
            [t lineToPoint:NSMakePoint(NSMinX(r), cy + a)];
            break;
        case 8:
            [t moveToPoint:NSMakePoint(NSMaxX(r), cy - a)];
            [t lineToPoint:NSMakePoint(NSMaxX(area), cy)];
            [t lineToPoint:NSMakePoint(NSMaxX(r), cy + a)];
            break;
        case 2:
            [t moveToPoint:NSMakePoint(NSMaxX(r) - a, NSMinY(r))];
            [t lineToPoint:NSMakePoint(NSMaxX(area), NSMinY(area))];
            [t lineToPoint:NSMakePoint(NSMaxX(r), NSMinY(r) + a)];
            break;
        case 3:
            [t moveToPoint:NSMakePoint(NSMinX(r) + a, NSMinY(r))];
            [t lineToPoint:NSMakePoint(NSMinX(area), NSMinY(area))];
            [t lineToPoint:NSMakePoint(NSMinX(r), NSMinY(r) + a)];
            break;
        case 5:
            [t moveToPoint:NSMakePoint(NSMaxX(r) - a, NSMaxY(r))];
            [t lineToPoint:NSMakePoint(NSMaxX(area), NSMaxY(area))];
            [t lineToPoint:NSMakePoint(NSMaxX(r), NSMaxY(r) - a)];
            break;
        case 6:
            [t moveToPoint:NSMakePoint(NSMinX(r) + a, NSMaxY(r))];
            [t lineToPoint:NSMakePoint(NSMinX(area), NSMaxY(area))];
            [t lineToPoint:NSMakePoint(NSMinX(r), NSMaxY(r) - a)];
            break;
        }
        [t closePath];
        [fill set];
        [t fill];
        [[NSColor controlShadowColor] set];
        [t setLineWidth:1.0];
        [t stroke];
    }
    [fill set];
    [path fill];
    [[NSColor controlShadowColor] set];
    [path setLineWidth:1.0];
    [path stroke];
}

@end

static LTipRect LTipRectOf(NSRect r) { return LTipRect{(float)r.origin.x, (float)r.origin.y, (float)r.size.width, (float)r.size.height}; }

@implementation LCocoaTooltipImpl

- (instancetype)initWithText:(NSString*)text bubbleTipShape:(BOOL)bubble
{
    self = [super initWithContentRect:NSMakeRect(0, 0, 1, 1) styleMask:NSBorderlessWindowMask backing:NSBackingStoreBuffered defer:NO];
    if (!self) return nil;
    [self setOpaque:YES];
    [self setBackgroundColor:[NSColor windowBackgroundColor]];
    [self setWorksWhenModal:YES];
    [self setFloatingPanel:YES];
    [self setBecomesKeyOnlyIfNeeded:YES];
    [self setIgnoresMouseEvents:YES];
    [self setReleasedWhenClosed:NO];
    [self setHidesOnDeactivate:NO];
    // Before the first mapping, so that the window manager takes the panel for a pop-up.
    [self setLevel:NSPopUpMenuWindowLevel];
    nszText = [text copy];
    bBubbletip = bubble;
    tooltipView = [[LCocoaTooltipView alloc] initWithFrame:NSMakeRect(0, 0, 1, 1) withText:text bubbleTipShape:bubble];
    [self setContentView:tooltipView];
    if (nszText) [self resizeContent];
    bIsShown = YES;
    [[NSNotificationCenter defaultCenter] addObserver:self
                                             selector:@selector(hideOnNotification:)
                                                 name:NSApplicationDidResignActiveNotification
                                               object:NSApp];
    return self;
}

- (instancetype)init
{
    return [self initWithText:nil bubbleTipShape:NO];
}

- (void)dealloc
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [self removeMonitors];
    [timer invalidate];
    [nszText release];
    [tooltipView release];
    [super dealloc];
}

- (BOOL)canBecomeKeyWindow
{
    return NO;
}

- (BOOL)canBecomeMainWindow
{
    return NO;
}

- (void)hideOnNotification:(NSNotification*)note
{
    (void)note;
    [self hide];
}

- (void)setParentWindow:(NSWindow*)window
{
    if (observedParent)
        [[NSNotificationCenter defaultCenter] removeObserver:self name:NSWindowDidResignKeyNotification object:observedParent];
    observedParent = window;
    [super setParentWindow:window];
    if (window)
        [[NSNotificationCenter defaultCenter] addObserver:self
                                                 selector:@selector(hideOnNotification:)
                                                     name:NSWindowDidResignKeyNotification
                                                   object:window];
}

- (NSWindow*)tipParentWindow
{
    return observedParent;
}

- (void)setText:(NSString*)text
{
    if (text == nszText || (text && nszText && [text isEqualToString:nszText])) return;
    [nszText release];
    nszText = [text copy];
    if (!nszText) return;
    [tooltipView setText:nszText];
    NSSize s = [tooltipView getSize];
    if (s.width >= 1 && s.height >= 1) [self updateTooltip];
}

- (NSString*)text
{
    return nszText;
}

- (LTipShape)shape
{
    NSSize t = [tooltipView sizeText];
    return LTipShape{(float)t.width, (float)t.height, [tooltipView textMargin], bBubbletip ? [tooltipView arrowSize] : 0};
}

// The frame of the screen that holds the point, else the main screen's.
- (NSRect)screenFrameFor:(NSPoint)point
{
    for (NSScreen* screen in [NSScreen screens])
        if (NSPointInRect(point, [screen frame])) return [screen frame];
    return [[NSScreen mainScreen] frame];
}

- (void)resizeContent
{
    [self setContentSize:[tooltipView getSize]];
}

- (void)updateTooltip
{
    [tooltipView setArrowSide:LTipArrowSideFor(tooltipPlace)];
    [tooltipView relayout];
    NSSize size = [tooltipView getSize];
    float dx = 0, dy = 0;
    LTipOffsetFor(tooltipPlace, (float)size.width, (float)size.height, dx, dy);
    [self setFrame:NSMakeRect(nsPoint.x + dx, nsPoint.y + dy, size.width, size.height) display:NO];
    [self resizeContent];
    [tooltipView setNeedsDisplay:YES];
}

- (void)moveToControl:(NSView*)control
{
    if (!nszText || !control || ![control window]) return;
    hwndControl = control;
    NSRect inWindow = [control convertRect:[control bounds] toView:nil];
    NSRect r = [[control window] convertRectToScreen:inWindow];
    NSPoint centre = NSMakePoint(NSMidX(r), NSMidY(r));
    float ax = 0, ay = 0;
    int place = 0;
    if (LTipPlaceAtControl(LTipRectOf(r), [self shape], LTipRectOf([self screenFrameFor:centre]), ax, ay, place)) {
        nsPoint = NSMakePoint(ax, ay);
        tooltipPlace = place;
        [self updateTooltip];
        return;
    }
    [self moveToScreenPoint:centre];
}

- (void)moveToScreenPoint:(NSPoint)point
{
    if (!nszText) return;
    nsPoint = point;
    tooltipPlace = LTipPlaceAtPoint(tooltipPlace, (float)point.x, (float)point.y, [self shape],
                                    LTipRectOf([self screenFrameFor:point]));
    [self updateTooltip];
}

- (void)moveToScreenPixel:(NSPoint)pixel
{
    LRectReal points = LMacWindow::ConvertScreenRectPixelsToPoints(LRectReal{pixel.x, pixel.y, 1, 1}, nullptr);
    [self moveToScreenPoint:NSMakePoint(points.x, points.y)];
}

- (void)moveToPoint:(NSPoint)point atControl:(NSView*)control
{
    if (![control window]) return;
    NSPoint inWindow = [control convertPoint:point toView:nil];
    NSRect r = [[control window] convertRectToScreen:NSMakeRect(inWindow.x, inWindow.y, 0, 0)];
    [self moveToScreenPoint:r.origin];
}

- (void)setTooltipPlace:(int)place
{
    tooltipPlace = place;
}

- (int)tooltipPlace
{
    return tooltipPlace;
}

- (NSPoint)anchor
{
    return nsPoint;
}

- (void)setMaxWidthPts:(float)width
{
    [tooltipView setMaxWidthPts:width];
}

- (void)setFontSizePts:(float)size
{
    [tooltipView setFontSizePts:size];
}

- (void)removeMonitors
{
    if (localEventMonitor) {
        [NSEvent lpRemoveMonitor:localEventMonitor];
        [localEventMonitor release];
        localEventMonitor = nil;
    }
}

- (void)hideLater:(NSTimer*)t
{
    (void)t;
    [self hide];
}

- (void)show
{
    NSWindow* parent = observedParent;
    if (!parent || ![parent isVisible]) return;
    NSWindow* modal = [NSApp modalWindow];
    BOOL floating = [parent isKindOfClass:[NSPanel class]] && [(NSPanel*)parent isFloatingPanel];
    if (!floating && modal && modal != parent) return;
    [timer invalidate];
    timer = [NSTimer timerWithTimeInterval:10.0 target:self selector:@selector(hideLater:) userInfo:nil repeats:NO];
    for (NSString* mode in LPlatformRunLoopModes())
        [[NSRunLoop currentRunLoop] addTimer:timer forMode:mode];
    if (!localEventMonitor) {
        LCocoaTooltipImpl* tip = self;
        localEventMonitor = [[NSEvent
            lpAddLocalMonitorForEventsMatchingMask:NSLeftMouseDownMask | NSRightMouseDownMask | NSOtherMouseDownMask
                                           handler:^NSEvent*(NSEvent* event) {
                                               LCocoaPerformLater(tip, @selector(hide), nil);
                                               return event;
                                           }] retain];
    }
    [self setLevel:NSPopUpMenuWindowLevel];
    [self orderFrontRegardless];
    [self display];
    bIsShown = YES;
}

- (void)hide
{
    bIsShown = NO;
    [timer invalidate];
    timer = nil;
    [self orderOut:nil];
    [self removeMonitors];
}

- (BOOL)isShown
{
    return bIsShown;
}

@end
