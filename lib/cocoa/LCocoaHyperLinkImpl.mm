#import "cocoa/LCocoaHyperLinkImpl.h"

#import "cocoa/LCocoaTextStaticImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LTextFieldAdditions.h"
#include "foundation/LCFString.h"
#include "foundation/LOpenWebAddress.h"
#import "LPlatformTrackingAreas.h"
#include "gui/LWindow.h"

static NSColor* LCocoaHyperLinkColour()
{
    return [NSColor colorWithCalibratedRed:0 green:0 blue:238.0 / 255.0 alpha:1];
}

@implementation LCocoaHyperLinkImpl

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
    LCocoaTextStaticImplCell* cell = [[LCocoaTextStaticImplCell alloc] init];
    [self setCell:cell];
    [cell release];
    urlColor = [LCocoaHyperLinkColour() copy];
    [self setFont:[NSFont labelFontOfSize:[NSFont systemFontSize]]];
    _acceptsFirstResponder = 1;
    bUnderLine = YES;
    bEnabled = YES;
    [self setStatic];
    [self updateTrackingAreas];
    return self;
}

- (void)dealloc
{
    if (trackingArea) {
        [self removeTrackingArea:trackingArea];
        [trackingArea release];
    }
    [url release];
    [urlColor release];
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

- (BOOL)acceptsFirstResponder
{
    return _acceptsFirstResponder != 0;
}

- (void)setURL:(const char*)address
{
    [url release];
    url = nil;
    if (address && *address) url = [LMacNSStringFromString(address) copy];
}

- (NSString*)url
{
    return url;
}

- (void)setText:(const char*)text
{
    [super setText:text];
    [self updateText];
}

- (void)setColor:(NSColor*)color
{
    [urlColor release];
    urlColor = [color copy];
    [self updateText];
}

- (void)setUnderLine:(BOOL)underline
{
    bUnderLine = underline;
}

- (void)setEnabled:(BOOL)enable
{
    if ((enable ? YES : NO) == bEnabled) return;
    bEnabled = enable ? YES : NO;
    [self setColor:bEnabled ? LCocoaHyperLinkColour() : [NSColor disabledControlTextColor]];
    if (!bEnabled) [[NSCursor arrowCursor] set];
}

- (BOOL)isEnabled
{
    return bEnabled;
}

- (void)updateText
{
    NSMutableAttributedString* text = [[self attributedStringValue] mutableCopy];
    NSRange all = NSMakeRange(0, [text length]);
    if (urlColor) [text addAttribute:NSForegroundColorAttributeName value:urlColor range:all];
    if (bUnderLine)
        [text addAttribute:NSUnderlineStyleAttributeName value:[NSNumber numberWithInt:NSUnderlineStyleSingle] range:all];
    [self setAttributedStringValue:text];
    [text release];
    [self setNeedsDisplay:YES];
}

- (void)updateTextNormal
{
    if (bUnderLine) {
        NSMutableAttributedString* text = [[self attributedStringValue] mutableCopy];
        [text addAttribute:NSUnderlineStyleAttributeName
                     value:[NSNumber numberWithInt:NSUnderlineStyleNone]
                     range:NSMakeRange(0, [text length])];
        [self setAttributedStringValue:text];
        [text release];
    }
    [self setNeedsDisplay:YES];
}

- (void)mouseDown:(NSEvent*)event
{
    (void)event;
    [[self retain] autorelease];
    [self loseEditControlFocus];
    if (!bEnabled) return;
    if (url)
        LOpenWebAddress([url UTF8String]);
    else
        [self sendCommand:(int)[self tag] toWindow:pWindow];
}

- (void)rightMouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    [super rightMouseDown:event];
}

- (void)updateTrackingAreas
{
    trackingArea = [self lpReplaceTrackingAreas:trackingArea options:NSTrackingMouseEnteredAndExited | NSTrackingCursorUpdate | NSTrackingActiveAlways];
}

- (void)cursorUpdate:(NSEvent*)event
{
    (void)event;
    if (bEnabled) [[NSCursor pointingHandCursor] set];
}

- (void)mouseExited:(NSEvent*)event
{
    if (bEnabled) [[NSCursor arrowCursor] set];
    [super mouseExited:event];
}

@end
