#import "cocoa/LCocoaPanelImpl.h"

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaWindowKeys.h"
#import "LPlatformWindowStyle.h"

@interface LCocoaPanelImpl ()
- (BOOL)isInFullScreen;
- (void)removeActivationObservers;
- (void)superSetFloating:(BOOL)flag;
- (void)appWillResignActive:(NSNotification*)note;
- (void)appWillBecomeActive:(NSNotification*)note;
@end

@implementation LCocoaPanelImpl

// The window manager's close request must reach the window, also one without a close button.
- (void)orderWindow:(NSWindowOrderingMode)place relativeTo:(NSInteger)otherWindow
{
    [super orderWindow:place relativeTo:otherWindow];
    if (place != NSWindowOut) [self lpKeepCloseRequest];
}

@synthesize enabled = _enabled;
@synthesize isTopMost = _isTopMost;

- (instancetype)initWithContentRect:(NSRect)rect
                          styleMask:(NSUInteger)style
                            backing:(NSBackingStoreType)backing
                              defer:(BOOL)defer
{
    if ((self = [super initWithContentRect:rect styleMask:style backing:backing defer:defer])) _enabled = YES;
    return self;
}

- (void)dealloc
{
    [self removeActivationObservers];
    [super dealloc];
}

- (BOOL)isOpaque
{
    return YES;
}

- (BOOL)isInFullScreen
{
    return ([self styleMask] & NSFullScreenWindowMask) != 0;
}

- (BOOL)canBecomeKeyWindow
{
    if ([LAssociatedData getDataForObject:self withKey:&kFullscreenWindowKey] != 0) return YES;
    if (([self styleMask] & (NSTitledWindowMask | NSResizableWindowMask)) == 0) return _enabled;
    if (!_enabled) return NO;
    return [super canBecomeKeyWindow];
}

- (BOOL)canBecomeMainWindow
{
    if ([LAssociatedData getDataForObject:self withKey:&kFullscreenWindowKey] != 0) return YES;
    return [super canBecomeMainWindow];
}

- (BOOL)performKeyEquivalent:(NSEvent*)event
{
    if (LCocoaWindowHandleSpaceEquivalent(self, event)) return YES;
    if ([super performKeyEquivalent:event]) return YES;
    // A key equivalent typed into a text control of a panel goes no further, when it carries a
    // modifier: this platform offers plain keys here too, and those must reach the text.
    if (([event modifierFlags] & (NSCommandKeyMask | NSControlKeyMask | NSAlternateKeyMask)) == 0) return NO;
    id responder = [self firstResponder];
    return [responder isKindOfClass:[NSTextField class]] || [responder isKindOfClass:[NSTextView class]];
}

- (void)keyDown:(NSEvent*)event
{
    if (LCocoaWindowRouteKeyDown(self, event)) return;
    if (LCocoaWindowHandleEscape(self, event)) return;
    [super keyDown:event];
}

- (void)keyUp:(NSEvent*)event
{
    if (LCocoaWindowRouteKeyUp(self, event)) return;
    [super keyUp:event];
}

- (BOOL)worksWhenModal
{
    NSWindow* parent = [self parentWindow];
    if (parent != nil && parent == [NSApp modalWindow]) return YES;
    return bAutoCloseOnFocusLost;
}

- (BOOL)isAutoCloseOnFocusLost
{
    return bAutoCloseOnFocusLost;
}

- (void)setAutoCloseOnFocusLost:(BOOL)autoClose
{
    if (autoClose == bAutoCloseOnFocusLost) return;
    bAutoCloseOnFocusLost = autoClose;
    if (autoClose) {
        iNonAutoCloseLevel = (int)[self level];
        [self setLevel:NSPopUpMenuWindowLevel];
    } else {
        [self setLevel:(iNonAutoCloseLevel < 1 ? NSFloatingWindowLevel : iNonAutoCloseLevel)];
    }
}

- (void)removeActivationObservers
{
    if (appDeactivationObserver == nil) return;
    NSNotificationCenter* nc = [NSNotificationCenter defaultCenter];
    [nc removeObserver:self name:NSApplicationWillResignActiveNotification object:NSApp];
    [nc removeObserver:self name:NSApplicationWillBecomeActiveNotification object:NSApp];
    appDeactivationObserver = nil;
    appActivationObserver = nil;
}

- (void)setFloatingPanel:(BOOL)flag
{
    [super setFloatingPanel:flag];
    if (!flag) {
        [self removeActivationObservers];
        return;
    }
    if (appDeactivationObserver != nil) return;
    NSNotificationCenter* nc = [NSNotificationCenter defaultCenter];
    [nc addObserver:self
           selector:@selector(appWillResignActive:)
               name:NSApplicationWillResignActiveNotification
             object:NSApp];
    [nc addObserver:self selector:@selector(appWillBecomeActive:) name:NSApplicationWillBecomeActiveNotification object:NSApp];
    // The panel itself observes; the tokens (not retained) record that it does.
    appDeactivationObserver = self;  // not retained
    appActivationObserver = self;
}

- (void)appWillResignActive:(NSNotification*)note
{
    if ([self isInFullScreen]) return;
    wasVisible = [self isVisible] ? 1 : 0;
    if (wasVisible) {
        [self superSetFloating:NO];
        [self orderFront:nil];
    }
}

- (void)appWillBecomeActive:(NSNotification*)note
{
    if (![self isInFullScreen] && wasVisible) [self superSetFloating:YES];
}

- (void)superSetFloating:(BOOL)flag
{
    [super setFloatingPanel:flag];
}

- (BOOL)isFloatingPanel
{
    return [super isFloatingPanel];
}

@end
