// The window controller: AppKit window notifications become window-object events. Every call
// into the window object goes through the registry check of LCocoaFrameworkCalls.h, and
// closeWindow clears both borrowed pointers, so a controller that outlives its window object
// (AppKit may still send it notifications) never calls through a dead pointer.
#import "cocoa/LMacWindowManager.h"

#import "cocoa/LCocoaDefer.h"
#import "LPlatformOSVersion.h"
#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaFrameworkCalls.h"
#import "cocoa/LCocoaComboBoxImpl.h"
#import "cocoa/LCocoaMouseCaptureImpl.h"
#import "cocoa/LCocoaTextInputFieldEditor.h"
#import "cocoa/LCocoaTextInputImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LMacInvalidateHierarchy.h"
#include "gui/LCommandCodes.h"

namespace {
NSString* const kCharacterCellText = @"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const int kEscapeVirtualKeyCode = 53;
}  // namespace

@interface LMacWindowManager ()
- (LWindow*)liveWindowObject;
- (void)sendStoredCommand:(const void*)key;
- (void)appDidBecomeActive:(NSNotification*)note;
- (void)appDidResignActive:(NSNotification*)note;
- (void)finishExitingFullScreen;
@end

@implementation LMacWindowManager

@synthesize closeWindowByEsc = _closeWindowByEsc;

- (instancetype)init
{
    [self release];
    return nil;
}

- (instancetype)initWithWindow:(NSWindow*)window llibWindow:(LWindow*)llibWindow
{
    if ((self = [super initWithWindow:window])) {
        pWindow = llibWindow;
        arrEmbeddedWindows = [[NSPointerArray alloc] initWithOptions:NSPointerFunctionsOpaqueMemory |
                                                                     NSPointerFunctionsOpaquePersonality];
        rcFrameAfterFullScreenExiting = NSZeroRect;
        [self updateCharacterSize];
    }
    return self;
}

- (void)dealloc
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [trackingArea release];
    [arrEmbeddedWindows release];
    [super dealloc];
}

// The window object, when it still exists.
- (LWindow*)liveWindowObject
{
    return LCocoaWindowExists(pWindow) ? pWindow : nullptr;
}

- (LWindow*)llibWindow
{
    return pWindow;
}
- (void)setLlibWindow:(LWindow*)window
{
    pWindow = window;
}
- (void)setResizableHandler:(LResizable*)handler
{
    pResizableHandler = handler;
}
- (LResizable*)resizableHandler
{
    return pResizableHandler;
}

- (void)relayoutControls
{
    if (pResizableHandler != nullptr && [self liveWindowObject] != nullptr) pResizableHandler->RelayoutControls(*pWindow);
}

// ---- Closing ----

- (BOOL)windowShouldClose:(id)sender
{
    LWindow* w = [self liveWindowObject];
    if (w == nullptr) return YES;
    [[self retain] autorelease];  // the window object releases us while it closes
    [[self window] makeKeyAndOrderFront:nil];
    if (!w->CmCancel()) return NO;
    if (!LCocoaWindowExists(w)) return NO;
    if ([self isWindowInFullScreen] && [[self window] respondsToSelector:@selector(toggleFullScreen:)]) {
        bCloseOnExitingFromFullScreen = YES;
        [[self window] performSelector:@selector(toggleFullScreen:) withObject:nil];
        return NO;
    }
    w->Close();
    return NO;
}

- (void)closeWindow
{
    NSWindow* w = [[[self window] retain] autorelease];
    [[self retain] autorelease];
    pWindow = nullptr;
    pResizableHandler = nullptr;
    if (trackingArea != nil) {
        [trackingArea release];
        trackingArea = nil;
    }
    NSArray* children = [[w childWindows] copy];
    for (NSWindow* child in children)
        [w removeChildWindow:child];
    [children release];
    if ([self isWindowInFullScreen] && [w respondsToSelector:@selector(toggleFullScreen:)]) {
        bCloseOnExitingFromFullScreen = YES;
        [w performSelector:@selector(toggleFullScreen:) withObject:nil];
        return;
    }
    if (bTogglingFullScreenOut) {
        bCloseOnExitingFromFullScreen = YES;
        return;
    }
    [w setContentView:nil];
    [w close];
}

- (void)windowWillClose:(NSNotification*)note
{
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    NSWindow* w = [note object];
    [[NSNotificationCenter defaultCenter] removeObserver:w];
    // The window may outlive this controller (autorelease): it must not keep a dead delegate.
    if ([w delegate] == (id)self) [w setDelegate:nil];
}

// ---- Escape ----

- (void)cancel:(id)sender
{
    NSEvent* current = [NSApp currentEvent];
    NSView* content = [[self window] contentView];
    if ([current type] == NSKeyDown && [content isKindOfClass:[LCocoaViewBase class]]) {
        LKeyHandler* kh = [(LCocoaViewBase*)content keyHandler];
        if (kh != nullptr && kh->EvKeyDown(LKey::FromCode(kEscapeVirtualKeyCode))) return;
    }
    LWindow* w = [self liveWindowObject];
    if (_closeWindowByEsc && w != nullptr) w->SendCommand(kCmdCancel);
}

// ---- Character cell ----

- (void)updateCharacterSize
{
    LWindow* w = [self liveWindowObject];
    if (w == nullptr) return;
    NSFont* font = [NSFont systemFontOfSize:[NSFont systemFontSize]];
    NSDictionary* attrs = [NSDictionary dictionaryWithObject:font forKey:NSFontAttributeName];
    NSSize size = [kCharacterCellText sizeWithAttributes:attrs];
    fCharWidthPoints = (float)round(size.width / 62.0);
    fCharHeightPoints = (float)round(size.height);
    NSWindow* win = [self window];
    if ([win screen] != nil) {
        double scale = [win backingScaleFactor];
        if (scale < 1) scale = 1;
        fCharWidthPixels = (float)(fCharWidthPoints * scale);
        fCharHeightPixels = (float)(fCharHeightPoints * scale);
    }
    w->charWidthPixels = fCharWidthPixels;
    w->charHeightPixels = fCharHeightPixels;
    w->charWidthPoints = fCharWidthPoints;
    w->charHeightPoints = fCharHeightPoints;
    for (NSUInteger i = 0; i < [arrEmbeddedWindows count]; i++) {
        LEmbeddedWindow* e = (LEmbeddedWindow*)[arrEmbeddedWindows pointerAtIndex:i];
        if (!LCocoaWindowExists(e)) continue;
        e->charWidthPixels = fCharWidthPixels;
        e->charHeightPixels = fCharHeightPixels;
        e->charWidthPoints = fCharWidthPoints;
        e->charHeightPoints = fCharHeightPoints;
    }
}

- (float)charWidthPixels
{
    return fCharWidthPixels;
}
- (float)charHeightPixels
{
    return fCharHeightPixels;
}
- (float)charWidthPoints
{
    return fCharWidthPoints;
}
- (float)charHeightPoints
{
    return fCharHeightPoints;
}

// ---- Activation ----

- (void)sendStoredCommand:(const void*)key
{
    int command = (int)[LAssociatedData getDataForObject:self withKey:key];
    LWindow* w = [self liveWindowObject];
    if (command != 0 && w != nullptr) w->SendCommand(command);
}

- (void)windowDidBecomeKey:(NSNotification*)note
{
    LWindow* w = [self liveWindowObject];
    if (w == nullptr) return;
    w->EvWindowDidBecomeKey();
    [self sendStoredCommand:&kLHandleCommandActiveWindow];
}

- (void)windowDidResignKey:(NSNotification*)note
{
    LWindow* w = [self liveWindowObject];
    if (w != nullptr) w->EvWindowDidResignKey();
    if ([self liveWindowObject] != nullptr) [self sendStoredCommand:&kLHandleCommandDeactiveWindow];
    [[LCocoaMouseCaptureImpl sharedMouseCapture] releaseCapture];
}

- (void)handleAppActivation:(int)commandId
{
    [LAssociatedData setData:(uint64_t)(uint32_t)commandId forObject:self withKey:&kLHandleCommandActivateApp];
    [[NSNotificationCenter defaultCenter] addObserver:self
                                             selector:@selector(appDidBecomeActive:)
                                                 name:NSApplicationDidBecomeActiveNotification
                                               object:NSApp];
}

- (void)handleAppDeactivation:(int)commandId
{
    [LAssociatedData setData:(uint64_t)(uint32_t)commandId forObject:self withKey:&kLHandleCommandDeactivateApp];
    [[NSNotificationCenter defaultCenter] addObserver:self
                                             selector:@selector(appDidResignActive:)
                                                 name:NSApplicationDidResignActiveNotification
                                               object:NSApp];
}

- (void)appDidBecomeActive:(NSNotification*)note
{
    [self sendStoredCommand:&kLHandleCommandActivateApp];
}

- (void)appDidResignActive:(NSNotification*)note
{
    [self sendStoredCommand:&kLHandleCommandDeactivateApp];
}

// ---- Miniaturising ----

- (void)windowWillMiniaturize:(NSNotification*)note
{
    LWindow* w = [self liveWindowObject];
    if (w == nullptr) return;
    LCocoaWindowBubbleTipHide(w);
    w->EvHide();
    if (pResizableHandler != nullptr && [self liveWindowObject] != nullptr)
        pResizableHandler->EvWindowWillMiniaturize([self window]);
}

- (void)windowDidDeminiaturize:(NSNotification*)note
{
    LWindow* w = [self liveWindowObject];
    if (w != nullptr) w->EvShow();
}

// ---- Resizing and zooming ----

- (NSSize)windowWillResize:(NSWindow*)sender toSize:(NSSize)size
{
    if (pResizableHandler != nullptr) rcPreviousFrame = [sender frame];
    return size;
}

- (void)windowDidResize:(NSNotification*)note
{
    NSWindow* win = [note object];
    if (pResizableHandler != nullptr && [self liveWindowObject] != nullptr)
        pResizableHandler->EvWindowDidResize(win, rcPreviousFrame);
    // A programmatic resize has no will-resize step: the next step starts from here.
    rcPreviousFrame = [win frame];
}

- (BOOL)windowShouldZoom:(NSWindow*)window toFrame:(NSRect)frame
{
    if (pResizableHandler == nullptr || [self liveWindowObject] == nullptr) return YES;
    return pResizableHandler->EvWindowShouldZoom(window, frame) ? YES : NO;
}

// ---- Backing scale and occlusion (sent only where the platform has them) ----

- (void)notifySubviewsOfView:(NSView*)view notification:(NSString*)name
{
    for (NSView* sub in [[[view subviews] copy] autorelease]) {
        [[NSNotificationCenter defaultCenter] postNotificationName:name object:sub];
        [self notifySubviewsOfView:sub notification:name];
    }
}

- (void)windowDidChangeBackingProperties:(NSNotification*)note
{
    LWindow* w = [self liveWindowObject];
    if (w == nullptr) return;
    NSNumber* old = [[note userInfo] objectForKey:@"NSBackingPropertyOldScaleFactorKey"];
    double oldScale = old != nil ? [old doubleValue] : 1.0;
    if ((int)oldScale == (int)[[self window] backingScaleFactor]) return;
    [self updateCharacterSize];
    [self notifySubviewsOfView:[[self window] contentView] notification:NSViewFrameDidChangeNotification];
    [self relayoutControls];
    if ([self liveWindowObject] != nullptr) w->RedrawWindow();
}

- (void)windowDidChangeOcclusionState:(NSNotification*)note
{
    LWindow* w = [self liveWindowObject];
    if (w == nullptr || !LMacWindow::IsWindowReallyVisible(w->GetContentView())) return;
    w->RedrawWindow();
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    if (major > 10) LMacInvalidateHierarchy([[self window] contentView]);
}

// ---- Full screen ----

- (BOOL)isWindowInFullScreen
{
    return ([[self window] styleMask] & NSFullScreenWindowMask) != 0;
}
- (BOOL)isWindowTogglingFullScreen
{
    return bTogglingFullScreenOut;
}
- (void)hideWindowOnExitingFullScreen
{
    bHideOnExitingFromFullScreen = YES;
}
- (void)closeWindowOnExitingFullScreen
{
    bCloseOnExitingFromFullScreen = YES;
}
- (void)redrawWindowOnExitingFullScreen
{
    bRedrawOnExitingFromFullScreen = YES;
}
- (void)setWindowFrameOnExitingFullScreen:(NSRect)frame
{
    rcFrameAfterFullScreenExiting = frame;
}

- (NSUInteger)window:(NSWindow*)window willUseFullScreenPresentationOptions:(NSUInteger)proposed
{
    return 1030;  // full screen, menu bar and Dock hidden automatically
}

- (void)windowWillEnterFullScreen:(NSNotification*)note
{
}

- (void)windowDidEnterFullScreen:(NSNotification*)note
{
    LCocoaPerformLater(self, @selector(relayoutControls), nil);
}

- (void)windowWillExitFullScreen:(NSNotification*)note
{
    bTogglingFullScreenOut = YES;
}

- (void)windowDidExitFullScreen:(NSNotification*)note
{
    bTogglingFullScreenOut = NO;
    LCocoaPerformLater(self, @selector(finishExitingFullScreen), nil);
}

- (void)finishExitingFullScreen
{
    NSWindow* win = [self window];
    LWindow* w = [self liveWindowObject];
    if (bCloseOnExitingFromFullScreen) {
        bCloseOnExitingFromFullScreen = NO;
        if (LCocoaIsWindowLive(w)) {
            w->Close();
        } else {
            [[win retain] autorelease];
            [win setContentView:nil];
            [win close];
        }
    } else if (bHideOnExitingFromFullScreen) {
        bHideOnExitingFromFullScreen = NO;
        [win orderOut:nil];
    } else if (!NSIsEmptyRect(rcFrameAfterFullScreenExiting)) {
        [win setFrame:rcFrameAfterFullScreenExiting display:YES animate:NO];
        rcFrameAfterFullScreenExiting = NSZeroRect;
    } else if (bRedrawOnExitingFromFullScreen) {
        bRedrawOnExitingFromFullScreen = NO;
        if (w != nullptr && LMacWindow::IsWindowReallyVisible(w->GetContentView())) w->RedrawWindow();
    }
}

// ---- Field editors and embedded windows ----

- (id)windowWillReturnFieldEditor:(NSWindow*)sender toObject:(id)client
{
    if (client == nil) return nil;
    // Text controls that need their own editor make it once and keep it under kFieldEditorKey.
    id editor = [LAssociatedData getDataDirect:client withKey:&kFieldEditorKey];
    if (editor != nil || ![client isKindOfClass:[NSView class]]) return editor;
    LWindow* owner = [self liveWindowObject];
    LCocoaTextInputFieldEditor* made = nil;
    if ([(NSView*)client getCommandId:&keyCmdTextPaste] != -1) {
        made = [[LCocoaTextInputFieldEditor alloc] initWithParentView:client llibWindow:owner];
        [made setReadFromPasteboardDisabled:YES];
    } else if ([client isKindOfClass:[LCocoaComboBoxImpl class]]) {
        made = [[LCocoaTextInputFieldEditor alloc] initWithParentView:client llibWindow:owner];
    } else if ([client isKindOfClass:[LCocoaTextInputImpl class]]) {
        LWindow* parent = LMacWindow::GetControlParent(client);
        made = [[LCocoaTextInputFieldEditor alloc] initWithParentView:client llibWindow:parent ? parent : owner];
    }
    if (made == nil) return nil;
    [made setFieldEditor:YES];
    if ([client isKindOfClass:[LCocoaComboBoxImpl class]]) [(LCocoaComboBoxImpl*)client setFieldEditor:made];
    [LAssociatedData setDataDirect:made forObject:client withKey:&kFieldEditorKey];
    [made release];
    return made;
}

- (void)addEmbeddedWindow:(LEmbeddedWindow*)window
{
    [arrEmbeddedWindows addPointer:window];
}

- (void)removeEmbeddedWindow:(LEmbeddedWindow*)window
{
    for (NSUInteger i = 0; i < [arrEmbeddedWindows count]; i++) {
        if ([arrEmbeddedWindows pointerAtIndex:i] == window) {
            [arrEmbeddedWindows removePointerAtIndex:i];
            return;
        }
    }
}

@end
