#import "cocoa/LCocoaWindowContentView.h"

#import "LPlatformOSVersion.h"
#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LMacInvalidateHierarchy.h"

@implementation LCocoaWindowContentView

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LMacWindow*)window
{
    if ((self = [super initWithRect:frame llibWindow:window])) {
        arrDisabledChildren = [[NSMutableArray alloc] init];
        arrRBGroups = [[NSMutableOrderedSet alloc] init];
        enabled = YES;
        [self setOpaque:YES];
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
    [arrDisabledChildren release];
    [arrRBGroups release];
    [super dealloc];
}

- (void)setIsParentEmbeddedWindow:(BOOL)embedded
{
    _isParentEmbeddedWindow = embedded ? 1 : 0;
}

- (BOOL)isParentEmbeddedWindow
{
    return _isParentEmbeddedWindow != 0;
}

- (void)setEnabled:(BOOL)enable
{
    if ((enable ? 1 : 0) == (enabled ? 1 : 0)) return;
    enabled = enable ? 1 : 0;
    if (!enable) {
        [arrDisabledChildren removeAllObjects];
        for (NSView* sub in [[[self subviews] copy] autorelease]) {
            if (![sub respondsToSelector:@selector(isEnabled)] || ![sub respondsToSelector:@selector(setEnabled:)]) continue;
            if ([(id)sub isEnabled])
                [(id)sub setEnabled:NO];
            else
                [arrDisabledChildren addObject:sub];
        }
    } else {
        for (NSView* sub in [[[self subviews] copy] autorelease]) {
            if (![sub respondsToSelector:@selector(isEnabled)] || ![sub respondsToSelector:@selector(setEnabled:)]) continue;
            if ([arrDisabledChildren indexOfObjectIdenticalTo:sub] == NSNotFound) [(id)sub setEnabled:YES];
        }
    }
    [self setNeedsDisplay:YES];
}

- (BOOL)isEnabled
{
    NSView* sup = [self superview];
    if (_isParentEmbeddedWindow && [sup respondsToSelector:@selector(isEnabled)])
        return enabled && [(id)sup isEnabled];
    return enabled != 0;
}

- (void)setCurrentRadioButtonGroup:(LCocoaRadioButtonGroupImpl*)group
{
    if (group == nil) return;
    [arrRBGroups addObject:(id)group];
    _currentRadioButtonGroup = group;
}

- (LCocoaRadioButtonGroupImpl*)currentRadioButtonGroup
{
    return _currentRadioButtonGroup;
}

- (void)drawRect:(NSRect)dirty
{
    LPaintBackground* bg = (LPaintBackground*)(uintptr_t)[LAssociatedData getDataForObject:self withKey:&kPaintBackgroundKey];
    if (bg != nullptr) {
        bg->EvPaint([NSGraphicsContext currentContext], [self bounds]);
        return;
    }
    if (![self isOpaque]) {
        [[NSColor clearColor] set];
        NSRectFillUsingOperation(dirty, NSCompositeSourceOver);
        return;
    }
    [[NSColor windowBackgroundColor] set];
    NSRectFill([self bounds]);
}

- (void)handleFrameChange:(NSNotification*)note
{
    LPaintBackground* bg = (LPaintBackground*)(uintptr_t)[LAssociatedData getDataForObject:self withKey:&kPaintBackgroundKey];
    if (bg != nullptr) bg->UpdateSizeAndPaint();
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    if (major > 10) LMacInvalidateHierarchy(self);
}

@end
