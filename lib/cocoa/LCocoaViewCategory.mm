#import "cocoa/LCocoaViewCategory.h"

#import "cocoa/LCocoaDefer.h"
#import "LPlatformAssociatedObjects.h"
#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LCocoaWindowCategory.h"
#import "cocoa/LCommandAssoc.h"

namespace {
const unichar kEscapeCharacter = 0x1b;
// Device-independent modifier bits (the high 16 bits of the flags).
const NSUInteger kDeviceIndependentMask = 0xFFFF0000u;
}  // namespace

extern "C" const char LCocoaViewCategoryLinkAnchor = 0;

@implementation NSView (LCocoaViewCategory)

- (void)setCommandId:(int)commandId forKey:(const void*)key
{
    if (key == NULL) return;
    LCommandAssoc* assoc = [[LCommandAssoc alloc] init];
    [assoc setCommandId:commandId];
    objc_setAssociatedObject(self, key, assoc, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    [assoc release];
}

- (int)getCommandId:(const void*)key
{
    if (key == NULL) return -1;
    id assoc = objc_getAssociatedObject(self, key);
    if (![assoc isKindOfClass:[LCommandAssoc class]]) return -1;
    return [(LCommandAssoc*)assoc commandId];
}

- (BOOL)sendCommandWithKey:(const void*)key toWindow:(LMacWindow*)window
{
    return [self sendCommand:[self getCommandId:key] toWindow:window];
}

- (BOOL)sendCommand:(int)commandId toWindow:(LMacWindow*)window
{
    return [self sendCommand:commandId withExtraDetail:0 toWindow:window];
}

- (BOOL)sendCommand:(int)commandId withExtraDetail:(int)extra toWindow:(LMacWindow*)window
{
    if ([self window] == nil || window == nullptr) return NO;
    if (!LCocoaIsWindowLive(window)) return NO;
    if (commandId < 0) {
        if (window->IsWindowVisible()) window->EnableControls();
        return NO;
    }
    window->Command(commandId, extra);
    // The handler may have closed, destroyed (even freed) or hidden its window.
    if (LCocoaIsWindowLive(window) && window->IsWindowVisible()) window->EnableControls();
    return YES;
}

- (BOOL)postCommand:(int)commandId toWindow:(LCocoaWindow*)window
{
    if (window == nullptr || commandId < 0 || !LCocoaWindowExists(window)) return NO;
    NSView* content = window->GetContentView();
    if (content == nil || [content window] == nil || window->IsClosing()) return NO;
    window->PostCommand(commandId);
    return YES;
}

- (BOOL)performKeyEquivalentCommon:(NSEvent*)event
{
    NSWindow* w = [self window];
    if (w == nil || [w firstResponder] != self) return NO;
    NSUInteger m = [event modifierFlags] & kDeviceIndependentMask;
    NSString* c = [event charactersIgnoringModifiers];
    id responder = [w firstResponder];
    if (m == NSCommandKeyMask) {
        struct {
            NSString* key;
            SEL action;
        } table[] = {{@"x", @selector(cut:)}, {@"c", @selector(copy:)}, {@"v", @selector(paste:)}, {@"a", @selector(selectAll:)}};
        for (auto& row : table) {
            if ([c isEqualToString:row.key] && [responder respondsToSelector:row.action])
                return [NSApp sendAction:row.action to:responder from:self];
        }
        if ([c isEqualToString:@"z"]) {
            [[self undoManager] undo];
            return YES;
        }
    }
    if (m == (NSCommandKeyMask | NSShiftKeyMask) && [c isEqualToString:@"Z"]) {
        [[self undoManager] redo];
        return YES;
    }
    if ([event modifierFlags] & (NSCommandKeyMask | NSAlternateKeyMask)) {
        if ([w firstResponder] == self && ([self isKindOfClass:[NSTextField class]] || [self isKindOfClass:[NSTextView class]])) {
            NSView* content = [w contentView];
            if ([content isKindOfClass:[LCocoaViewBase class]]) return [(LCocoaViewBase*)content handleKeyDown:event];
        }
        return NO;
    }
    NSString* chars = [event characters];
    if ([chars length] == 1 && [chars characterAtIndex:0] == kEscapeCharacter) return NO;
    LCocoaPerformLater(self, @selector(lcocoaResendKeyDown:), event);
    return YES;
}

- (void)loseEditControlFocus
{
    NSWindow* w = [self window];
    if (w == nil || [w firstResponderResignDone]) return;
    id responder = [w firstResponder];
    Class editView = NSClassFromString(@"LCocoaEditViewImpl");
    if (editView != nil && [responder isKindOfClass:editView]) {
        [w makeFirstResponder:w];
    } else if ([responder isKindOfClass:[NSTextView class]]) {
        if (![w makeFirstResponder:w]) [w endEditingFor:responder];
    }
    [w setFirstResponderResignDone:YES];
    LCocoaPerformLater(w, @selector(lcocoaClearFirstResponderResignDone:), nil);
}

- (void)lcocoaResendKeyDown:(NSEvent*)event
{
    if ([[self window] firstResponder] == self) [self keyDown:event];
}

- (void)setNeedsDisplay
{
    [self setNeedsDisplay:YES];
}

- (void)setDefaultCursor:(BOOL)set
{
    [LAssociatedData setDataDirect:(set ? [NSCursor currentCursor] : nil) forObject:self withKey:&kDefaultCursorKey];
    [[self window] invalidateCursorRectsForView:self];
}

- (NSTrackingArea*)lpReplaceTrackingAreas:(NSTrackingArea*)old options:(NSTrackingAreaOptions)options
{
    for (NSTrackingArea* area in [[[self trackingAreas] copy] autorelease])
        [self removeTrackingArea:area];
    [old release];
    NSTrackingArea* area = [[NSTrackingArea alloc] initWithRect:[self bounds] options:options owner:self userInfo:nil];
    [self addTrackingArea:area];
    return area;
}

@end
