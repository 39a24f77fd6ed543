#import "cocoa/LCocoaPaintControlImpl.h"

#import "LPlatformOSVersion.h"
#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaFrameworkCalls.h"

@interface LCocoaPaintControlImpl ()
- (BOOL)hasLayer;
@end

@implementation LCocoaPaintControlImpl

- (instancetype)initWithRect:(NSRect)frame cid:(intptr_t)controlId llibWindow:(LMacWindow*)window
{
    if ((self = [super initWithRect:frame llibWindow:window])) {
        tag = controlId;
        enabled = YES;
        [self setPostsFrameChangedNotifications:YES];
        [[NSNotificationCenter defaultCenter] addObserver:self
                                                 selector:@selector(handleFrameChange:)
                                                     name:NSViewFrameDidChangeNotification
                                                   object:self];
    }
    return self;
}

- (void)dealloc
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [imgLayer release];
    imgLayer = nil;
    pPaintControl = nullptr;
    [super dealloc];
}

- (void)setPaintControl:(LPaintControl*)control
{
    pPaintControl = control;
}
- (LPaintControl*)paintControl
{
    return pPaintControl;
}
- (void)setIgnoresMouseEvents:(BOOL)ignore
{
    _ignoresMouseEvents = ignore;
}
- (BOOL)ignoresMouseEvents
{
    return _ignoresMouseEvents;
}
- (void)setEnabled:(BOOL)enable
{
    enabled = enable ? 1 : 0;
}
- (BOOL)isEnabled
{
    return enabled != 0;
}
- (NSInteger)tag
{
    return (NSInteger)tag;
}
- (void)setTag:(NSInteger)value
{
    tag = value;
}

- (void)updatePaintControlSize
{
    if (pWindow == nullptr || pPaintControl == nullptr || !LCocoaWindowExists(pWindow)) return;
    NSSize points = [self frame].size;
    NSScrollView* enclosing = [self enclosingScrollView];
    if (enclosing != nil && [enclosing documentView] == self) points = [enclosing frame].size;
    double scale = LMacWindow::GetBackingScaleFactor(self);
    if (!(scale >= 1)) scale = 1;
    int w = (int)(points.width * scale + 0.5);
    int h = (int)(points.height * scale + 0.5);
    if (w == pPaintControl->width && h == pPaintControl->height) return;
    pPaintControl->width = w;
    pPaintControl->height = h;
    pPaintControl->EvSize();
}

- (void)handleFrameChange:(NSNotification*)note
{
    [self updatePaintControlSize];
}

- (void)viewDidEndLiveResize
{
    [super viewDidEndLiveResize];
    [self updatePaintControlSize];
}

- (void)drawRect:(NSRect)dirty
{
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    if (major > 10 && NSIsEmptyRect([self visibleRect])) return;
    if (!LCocoaIsWindowLiveForView(self, pWindow) || !pWindow->IsReadyToCallLayoutControls()) return;
    if ([self isOpaque]) {
        [[NSColor windowBackgroundColor] set];
        NSRectFill([self bounds]);
    }
    if (pPaintControl == nullptr) return;
    if ([self inLiveResize]) [self updatePaintControlSize];
    if (pPaintControl != nullptr) pPaintControl->EvPaint([NSGraphicsContext currentContext], dirty);
}

// This platform sends no viewDidHide / viewDidUnhide: setHidden: reports the change itself.
- (void)setHidden:(BOOL)hidden
{
    BOOL was = [self isHidden];
    [super setHidden:hidden];
    if (was == hidden) return;
    if (hidden)
        [self viewDidHide];
    else
        [self viewDidUnhide];
}

- (void)viewDidHide
{
    if (pPaintControl != nullptr) pPaintControl->EvShow(false);
}

- (void)viewDidUnhide
{
    if (pPaintControl != nullptr) pPaintControl->EvShow(true);
}

- (void)resetCursorRects
{
    NSCursor* cursor = [LAssociatedData getDataDirect:self withKey:&kDefaultCursorKey];
    if (cursor != nil)
        [self addCursorRect:[self bounds] cursor:cursor];
    else
        [self discardCursorRects];
}

- (BOOL)hasLayer
{
    return [self respondsToSelector:@selector(layer)] && [self performSelector:@selector(layer)] != nil;
}

- (BOOL)wantsUpdateLayer
{
    return [self hasLayer] && imgLayer != nil;
}

- (void)updateLayer
{
    // No layers on this platform: nothing to hand the image to.
}

- (void)updateLayerWithImage:(NSImage*)image width:(int)width height:(int)height alpha:(int)alpha
{
    if (![self hasLayer] || image == imgLayer) return;
    [imgLayer release];
    imgLayer = [image copy];
    [self setOpaque:NO];
}

@end
