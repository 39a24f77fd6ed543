#import "cocoa/LCustomCocoaScrollView.h"

#import "LPlatformHostingOutlineView.h"
#import "LPlatformOSVersion.h"
#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LCocoaWindowContentView.h"
#import "cocoa/LMacInvalidateHierarchy.h"

namespace {
bool AtLeastOS11()
{
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    return major > 10;
}
bool ScrollerShown(NSScroller* s)
{
    return s != nil && ![s isHidden];
}
}  // namespace

@implementation LCustomCocoaScrollView

- (instancetype)initWithRect:(NSRect)frame cid:(intptr_t)controlId
{
    if ((self = [super initWithFrame:frame])) {
        tag = controlId;
        hasSubView = NO;
        _ignoreScrollWheel = 0;
        [self setHasVerticalScroller:YES];
        [self setHasHorizontalScroller:YES];
        [self setAutohidesScrollers:YES];
        cornerView = [[LScrollerCornerView alloc] initWithRect:NSZeroRect];
        [self addSubview:cornerView];
        [self setHorizontalScrollElasticity:NSScrollElasticityNone];
        [self setVerticalScrollElasticity:NSScrollElasticityNone];
        NSClipView* clip = [self contentView];
        [clip setPostsBoundsChangedNotifications:YES];
        [clip setPostsFrameChangedNotifications:YES];
        [self setPostsFrameChangedNotifications:YES];
        NSNotificationCenter* nc = [NSNotificationCenter defaultCenter];
        [nc addObserver:self selector:@selector(boundsDidChange) name:NSViewBoundsDidChangeNotification object:clip];
        [nc addObserver:self selector:@selector(frameDidChange) name:NSViewFrameDidChangeNotification object:clip];
        [nc addObserver:self
               selector:@selector(handleFrameChangeDarkTheme:)
                   name:NSViewFrameDidChangeNotification
                 object:self];
        [self frameDidChange];
        [self handleFrameChangeDarkTheme:nil];
    }
    return self;
}

- (void)dealloc
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [cornerView release];
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)drawRect:(NSRect)dirty
{
    [super drawRect:dirty];
}

- (void)drawFocusRingMask
{
    NSRectFill([self bounds]);
}

- (NSRect)focusRingMaskBounds
{
    return [self bounds];
}

- (void)setSubView:(NSView*)documentView
{
    [self setDocumentView:documentView];
    hasSubView = YES;
}

- (BOOL)hasSubView
{
    return hasSubView;
}

- (void)setLlibScrollView:(LScrollView*)scrollView
{
    pScrollView = scrollView;
}
- (LScrollView*)llibScrollView
{
    return pScrollView;
}

- (NSInteger)tag
{
    return (NSInteger)tag;
}
- (void)setTag:(NSInteger)value
{
    tag = value;
}

- (void)setIgnoreScrollWheel:(BOOL)ignore
{
    _ignoreScrollWheel = ignore ? 1 : 0;
}
- (BOOL)isIgnoringScrollWheel
{
    return _ignoreScrollWheel != 0;
}

- (void)scrollWheel:(NSEvent*)event
{
    if (_ignoreScrollWheel)
        [[self nextResponder] scrollWheel:event];
    else
        [super scrollWheel:event];
}

- (void)setEnabled:(BOOL)enable
{
    id doc = [self documentView];
    if ([doc respondsToSelector:@selector(setEnabled:)]) {
        [doc setEnabled:enable];
        if ([doc isKindOfClass:[LCocoaPaintControlImpl class]]) [doc setNeedsDisplay:YES];
    } else if ([doc respondsToSelector:@selector(setEditable:)]) {
        [doc setEditable:enable];
    }
    if ([self horizontalScroller] != nil) [[self horizontalScroller] setEnabled:enable];
    if ([self verticalScroller] != nil) [[self verticalScroller] setEnabled:enable];
}

- (BOOL)isEnabled
{
    id doc = [self documentView];
    if ([doc respondsToSelector:@selector(isEnabled)]) return [doc isEnabled];
    if ([doc respondsToSelector:@selector(isEditable)]) return [doc isEditable];
    return YES;
}

// ---- Notifications ----

- (void)frameDidChange
{
    NSScroller* v = [self hasVerticalScroller] ? [self verticalScroller] : nil;
    NSScroller* h = [self hasHorizontalScroller] ? [self horizontalScroller] : nil;
    [cornerView setHidden:!(ScrollerShown(v) && ScrollerShown(h))];
}

- (void)handleFrameChangeDarkTheme:(NSNotification*)note
{
    CGFloat regular = [NSScroller scrollerWidthForControlSize:NSRegularControlSize];
    CGFloat w = MAX([[self verticalScroller] frame].size.width, regular);
    CGFloat h = MAX([[self horizontalScroller] frame].size.height, regular);
    NSSize own = [self frame].size;
    [cornerView setFrame:NSMakeRect(own.width - w, own.height - h, w, h)];
    [self frameDidChange];
}

- (void)tile
{
    [super tile];
    [self frameDidChange];
}

- (void)boundsDidChange
{
    LScrollView* sv = pScrollView;
    NSScroller* v = [self hasVerticalScroller] ? [self verticalScroller] : nil;
    NSScroller* h = [self hasHorizontalScroller] ? [self horizontalScroller] : nil;
    if (sv != nullptr && sv->scrollView != nullptr && sv->documentView != nullptr && (ScrollerShown(v) || ScrollerShown(h))) {
        sv->UpdateScroll();
        NSView* doc = [self documentView];
        if ([doc isKindOfClass:[LCocoaViewBase class]]) {
            LMacWindow* w = [(LCocoaViewBase*)doc llibWindow];
            if (LCocoaWindowIsEmbedded(w)) LCocoaWindowUpdateScrollEmbeddedWindow(w);
        }
        if (pScrollView != nullptr && [pScrollView->documentView isKindOfClass:[LCocoaWindowContentView class]]) {
            LWindow* attached = LCocoaWindowAttachedToView(pScrollView->documentView);
            if (attached != nullptr) LCocoaWindowBubbleTipHide(attached);
        }
    }
    // A list's hosted rows move with the pixels the clip view copies; the rows the scroll exposes
    // are drawn anyway. Marking them all would redraw every visible row at every step.
    if (AtLeastOS11() && ![[self documentView] isKindOfClass:[LPlatformHostingOutlineView class]]) {
        NSView* doc = [self documentView];
        NSRect visible = [doc visibleRect];
        [doc setNeedsDisplayInRect:visible];
        for (NSView* sub in [[[doc subviews] copy] autorelease]) {
            if (NSIntersectsRect([sub frame], visible)) LMacInvalidateHierarchy(sub);
        }
    }
}

@end

@implementation LScrollerCornerView

- (instancetype)initWithRect:(NSRect)frame
{
    return [super initWithFrame:frame];
}

- (void)drawRect:(NSRect)dirty
{
    [super drawRect:dirty];
    [[NSColor windowBackgroundColor] set];
    NSRectFill([self bounds]);
}

@end
