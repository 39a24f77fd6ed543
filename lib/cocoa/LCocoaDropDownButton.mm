#import "cocoa/LCocoaDropDownButton.h"

#include <math.h>

#include "LPlatformOSVersion.h"
#import "LPlatformTrackingAreas.h"
#include "gui/LBitmapVariationHelper.h"
#include "gui/LGuiIcon.h"

double LCocoaDropDownPressedAlpha(unsigned char major, unsigned char minor)
{
    return (major > 10 || (major == 10 && minor >= 14)) ? 0.3 : 0.75;
}

@implementation LCocoaDropDownButton

- (instancetype)initWithFrame:(NSRect)frame type:(BOOL)whole
{
    if (!(self = [super initWithFrame:frame])) return nil;
    bWholeType = whole;
    bSplitTypeArrowClicked = whole;
    trackingArea = [[NSTrackingArea alloc]
        initWithRect:[self bounds]
             options:NSTrackingMouseEnteredAndExited | NSTrackingActiveInKeyWindow | NSTrackingEnabledDuringMouseDrag
               owner:self
            userInfo:nil];
    [self addTrackingArea:trackingArea];
    return self;
}

- (void)dealloc
{
    [self removeTrackingArea:trackingArea];
    [trackingArea release];
    [imgNormal release];
    [imgHighlighted release];
    [imgDisabled release];
    [crStart release];
    [crEnd release];
    [crBorder release];
    [crArrow release];
    [crBorderDisabled release];
    [crArrowDisabled release];
    [theGradient release];
    [super dealloc];
}

- (void)updateTrackingAreas
{
    // The area follows the bounds (the label may widen the button).
    if (trackingArea) {
        [self removeTrackingArea:trackingArea];
        [trackingArea release];
        trackingArea = [[NSTrackingArea alloc]
            initWithRect:[self bounds]
                 options:NSTrackingMouseEnteredAndExited | NSTrackingActiveInKeyWindow | NSTrackingEnabledDuringMouseDrag
                   owner:self
                userInfo:nil];
        [self addTrackingArea:trackingArea];
    }
}

- (void)setFrameSize:(NSSize)size
{
    [super setFrameSize:size];
    [self updateTrackingAreas];
}

- (void)updateColors
{
    [crStart release];
    [crEnd release];
    [crBorder release];
    [crArrow release];
    [crBorderDisabled release];
    [crArrowDisabled release];
    [theGradient release];
    crStart = [[NSColor colorWithCalibratedWhite:160 / 255.0 alpha:1] retain];
    crEnd = [[NSColor colorWithCalibratedWhite:210 / 255.0 alpha:1] retain];
    crBorder = [[NSColor colorWithCalibratedWhite:130 / 255.0 alpha:1] retain];
    crArrow = [[NSColor colorWithCalibratedWhite:25 / 255.0 alpha:1] retain];
    crBorderDisabled = [[NSColor colorWithCalibratedWhite:130 / 255.0 alpha:0.55] retain];
    crArrowDisabled = [[NSColor colorWithCalibratedWhite:25 / 255.0 alpha:0.55] retain];
    theGradient = [[NSGradient alloc] initWithStartingColor:crStart endingColor:crEnd];
}

- (void)setIconID:(int)iconID
{
    [imgNormal release];
    [imgHighlighted release];
    [imgDisabled release];
    imgNormal = imgHighlighted = imgDisabled = nil;
    _iconID = iconID;
    LGuiIcon icon(iconID);
    if (icon.image == nil) return;
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    imgNormal = [icon.image retain];
    // Only the icon's own pixels darken or pale (source-atop).
    imgHighlighted = [LBitmapVariationHelper::FillSourceAtop(icon.image, [NSColor blackColor],
                                                             LCocoaDropDownPressedAlpha(major, minor)) retain];
    imgDisabled =
        [LBitmapVariationHelper::FillSourceAtop(icon.image, [NSColor colorWithCalibratedWhite:220 / 255.0 alpha:1], 0.55)
            retain];
    [self setNeedsDisplay:YES];
}

- (int)iconID
{
    return _iconID;
}
- (void)setWholeType
{
    bWholeType = YES;
    bSplitTypeArrowClicked = YES;
}
- (void)setDropDownCommand:(int)command
{
    _dropDownCommand = command;
}
- (int)dropDownCommand
{
    return _dropDownCommand;
}
- (BOOL)isSplitTypeArrowClicked
{
    return bSplitTypeArrowClicked;
}
- (BOOL)isClicked
{
    return bClicked;
}
- (BOOL)isWholeType
{
    return bWholeType;
}
- (NSImage*)normalImage
{
    return imgNormal;
}
- (NSImage*)highlightedImage
{
    return imgHighlighted;
}
- (NSImage*)disabledImage
{
    return imgDisabled;
}
- (BOOL)isFlipped
{
    return YES;
}

- (CGFloat)arrowPartStart
{
    return floor(([self frame].size.width - 49) / 2) + 36;
}

- (void)strokeRect:(NSRect)r colour:(NSColor*)c
{
    NSBezierPath* p = [NSBezierPath bezierPathWithRect:NSInsetRect(r, 0.5, 0.5)];
    [p setLineWidth:1];
    [c set];
    [p stroke];
}

- (void)drawRect:(NSRect)dirty
{
    NSRect area = [self bounds];
    CGFloat W = area.size.width, H = area.size.height;
    NSImage* image = imgNormal;
    BOOL enabled = [self isEnabled];
    CGFloat g, v, left;
    if (bWholeType) {
        CGFloat x0 = (W - 50) / 2;
        CGFloat xi = floor(x0 + 3);
        if (enabled && bClicked) {
            NSRect r = NSMakeRect(x0, area.origin.y, 50, H - 3);
            [theGradient drawInRect:r angle:90];
            [self strokeRect:r colour:crBorder];
            image = imgHighlighted;
        }
        g = xi + 35;
        v = 11;
        left = xi;
    } else {
        CGFloat xs = floor((W - 49) / 2);
        if (enabled && bClicked && bSplitTypeArrowClicked) {
            NSRect r = NSMakeRect(xs + 38, 4, 12, 30);
            [theGradient drawInRect:r angle:90];
            [self strokeRect:r colour:crBorder];
        } else {
            if (enabled && bClicked) image = imgHighlighted;
            NSBezierPath* line = [NSBezierPath bezierPath];
            [line moveToPoint:NSMakePoint(xs + 36.5, 4)];
            [line lineToPoint:NSMakePoint(xs + 36.5, 33)];
            [line setLineWidth:1];
            [(enabled ? crBorder : crBorderDisabled) set];
            [line stroke];
        }
        g = xs + 40;
        v = 27;
        left = xs;
    }
    NSBezierPath* arrow = [NSBezierPath bezierPath];
    [arrow moveToPoint:NSMakePoint(g, v)];
    [arrow lineToPoint:NSMakePoint(g + 8, v)];
    [arrow lineToPoint:NSMakePoint(g + 4, v + 4)];
    [arrow closePath];
    if (enabled) {
        [crArrow set];
    } else {
        [crArrowDisabled set];
        image = imgDisabled;
    }
    [arrow fill];
    [image drawInRect:NSMakeRect(left, 3, 32, 32)
              fromRect:NSZeroRect
             operation:NSCompositeSourceOver
              fraction:1
        respectFlipped:YES
                 hints:nil];
}

- (void)mouseDown:(NSEvent*)event
{
    bClicked = YES;
    bSplitTypeArrowClicked = bWholeType;
    NSPoint p = [self convertPoint:[event locationInWindow] fromView:nil];
    if (!bWholeType && p.x >= [self arrowPartStart]) bSplitTypeArrowClicked = YES;
    [self setNeedsDisplay:YES];
    [self displayIfNeeded];
    // The loop takes drags too: this platform reports entering and leaving a view only at the
    // release, so the pointer's place decides whether the press is still inside.
    NSUInteger mask = NSLeftMouseUpMask | NSLeftMouseDraggedMask | NSMouseEnteredMask | NSMouseExitedMask;
    for (;;) {
        // Each turn drains its own pool: a drawing state lives until its pool goes, and a long
        // press would pile them up.
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        // A bounded wait: each turn of the run loop takes the X events that drawing read ahead
        // into Xlib's queue, which a wait without limit would sleep on.
        NSEvent* e = [[self window] nextEventMatchingMask:mask
                                                untilDate:[NSDate dateWithTimeIntervalSinceNow:0.05]
                                                   inMode:NSEventTrackingRunLoopMode
                                                  dequeue:YES];
        if (e == nil) {
            [pool release];
            continue;
        }
        NSEventType type = [e type];
        NSPoint q = [self convertPoint:[e locationInWindow] fromView:nil];
        if (type == NSMouseExited) {
            bClicked = NO;
        } else if (type == NSMouseEntered) {
            bClicked = YES;
        } else if (type == NSLeftMouseDragged) {
            bClicked = [self mouse:q inRect:[self bounds]];
        } else if (type == NSLeftMouseUp) {
            bClicked = NO;
            [self setNeedsDisplay:YES];
            [self displayIfNeeded];
            if ([self mouse:q inRect:[self bounds]]) [self sendAction:[self action] to:[self target]];
            [pool release];
            break;
        }
        [self setNeedsDisplay:YES];
        [self displayIfNeeded];
        [pool release];
    }
}

@end
