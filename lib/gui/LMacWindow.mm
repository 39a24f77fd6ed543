// LMacWindow: creation, initialisation, show/hide, close and destroy, default commands, state.
#include "gui/LMacWindow.h"
#include "gui/LGuiObjCHelpers.h"

#import <AppKit/AppKit.h>

#import "LPlatformApplication.h"
#import "LPlatformToolbar.h"
#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaMouseCaptureImpl.h"
#import "cocoa/LCocoaPanelImpl.h"
#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LCocoaWindowContentView.h"
#import "cocoa/LCocoaWindowImpl.h"
#import "cocoa/LMacInvalidateHierarchy.h"
#import "cocoa/LMacWindowManager.h"
#include "gui/LCommandCodes.h"
#include "gui/LIOSEventHandler.h"
#include "gui/LScreenGeometry.h"
#include "gui/LScrollView.h"
#include "gui/LScreenList.h"
#include "gui/LWindow.h"
#include "gui/LWindowRegistry.h"

namespace {

LWindow* AsWindow(LMacWindow* w) { return static_cast<LWindow*>(w); }

void SetWindowEnabled(NSWindow* window, BOOL enabled)
{
    if ([window respondsToSelector:@selector(setEnabled:)]) [(LCocoaWindowImpl*)window setEnabled:enabled];
}

void HideTip(LMacWindow::BubbleTip& tip)
{
    if (tip.tipView && [(id)tip.tipView respondsToSelector:@selector(hide)])
        [(id)tip.tipView performSelector:@selector(hide)];
}

// Each view with a tool tip gets it cleared and set again, recursively.
void RefreshToolTips(NSView* view)
{
    NSString* tip = [view toolTip];
    if (tip) {
        [tip retain];
        [view setToolTip:nil];
        [view setToolTip:tip];
        [tip release];
    }
    for (NSView* sub in [view subviews])
        RefreshToolTips(sub);
}

}  // namespace

LMacWindow::LMacWindow()
{
    NSScreen* main = [NSScreen mainScreen];
    if (main) {
        double s = LScreenScale(main);
        charWidthPixels = static_cast<float>(8.0 * s);
        charHeightPixels = static_cast<float>(17.0 * s);
    }
}

LMacWindow::~LMacWindow()
{
    if (bubbleTip.tipView) {
        HideTip(bubbleTip);
        [(id)bubbleTip.tipView release];
        bubbleTip.tipView = nullptr;
    }
    bubbleTip.control = nullptr;
    // An owner that destroys a window object without closing it must not leave its views
    // pointing at freed memory.
    if (contentView) {
        [LAssociatedData setData:0 forObject:contentView withKey:&kAssociatedLWindowKey];
        if ([contentView respondsToSelector:@selector(setLlibWindow:)]) [(LCocoaViewBase*)contentView setLlibWindow:NULL];
        if (windowManager) {
            [windowManager closeWindow];
            [windowManager release];
            windowManager = nullptr;
        }
        [contentView release];
        contentView = nullptr;
    }
}

// ---- Default virtual operations ----

void LMacWindow::CmHelp() {}
void LMacWindow::EvShow() {}
void LMacWindow::EvHide() {}
void LMacWindow::EvActivate() {}
void LMacWindow::EvDeactivate() {}
void LMacWindow::EnableMenuItem(int, bool) {}
void LMacWindow::EnableMenuItemList(const int*, bool) {}
void LMacWindow::EnableMenuItemRange(int, int, bool) {}
void LMacWindow::EnableMenuItems(const int*, bool) {}
void LMacWindow::CheckMenuItem(int, bool) {}
void LMacWindow::CheckMenuRadioItem(int, int, int) {}
void LMacWindow::SetMenuItemText(int, const char*) {}
void LMacWindow::SetMenuItemText(int, const char*, unsigned) {}
void LMacWindow::SetMenuItemText(int, const char*, const LKeyToCommandMap*, size_t) {}
void LMacWindow::RemoveMenuItem(int) {}
void LMacWindow::InsertMenuItem(int, int, const char*, unsigned) {}
void LMacWindow::InsertMenuItemSeparator(int) {}
void LMacWindow::InsertMenuItemSeparator(int, int) {}
void LMacWindow::EvScrollX(int) {}
void LMacWindow::EvScrollY(int) {}

// ---- Creation ----

bool LMacWindow::CreateCocoaWindow(int widthPx, int heightPx, unsigned long styleMask, bool panel,
                                   NSView* parentView)
{
    if (contentView) return false;  // already created
    if (widthPx <= 0) widthPx = 1;
    if (heightPx <= 0) heightPx = 1;
    NSScreen* screen = parentView ? [[parentView window] screen] : nil;
    if (!screen) screen = [NSScreen mainScreen];
    double s = LScreenScale(screen);
    double w = widthPx / s, h = heightPx / s;
    NSRect visible = screen ? [screen visibleFrame] : NSMakeRect(0, 0, w, h);
    LRectReal rect{visible.origin.x + visible.size.width / 2 - w / 2, visible.origin.y + visible.size.height / 2 - h / 2,
                   w, h};
    rect = LRectAlignNearest(rect, s);
    NSRect content = NSMakeRect(rect.x, rect.y, rect.w, rect.h);

    bIsPanel = panel;
    NSWindow* window = nil;
    if (panel)
        window = [[LCocoaPanelImpl alloc] initWithContentRect:content
                                                    styleMask:styleMask
                                                      backing:NSBackingStoreBuffered
                                                        defer:NO];
    else
        window = [[LCocoaWindowImpl alloc] initWithContentRect:content
                                                     styleMask:styleMask
                                                       backing:NSBackingStoreBuffered
                                                         defer:NO];
    if (!window) return false;
    SetWindowEnabled(window, YES);

    LMacWindowManager* manager = [[LMacWindowManager alloc] initWithWindow:window llibWindow:AsWindow(this)];
    [window setDelegate:manager];
    [window setReleasedWhenClosed:YES];

    LCocoaWindowContentView* view =
        [[LCocoaWindowContentView alloc] initWithRect:NSMakeRect(0, 0, rect.w, rect.h)
                                           llibWindow:this];
    [view setIsParentEmbeddedWindow:NO];
    [window setContentView:view];

    NSWindowCollectionBehavior behavior = [window collectionBehavior];
    behavior &= ~NSWindowCollectionBehaviorFullScreenPrimary;
    behavior |= NSWindowCollectionBehaviorFullScreenAuxiliary;
    [window setCollectionBehavior:behavior];

    cocoaWindow = window;
    windowManager = manager;
    contentView = view;  // the alloc reference is ours until DestroyCommon
    [LAssociatedData setData:(uint64_t)(uintptr_t)AsWindow(this) forObject:view withKey:&kAssociatedLWindowKey];
    bTopLevel = true;
    [LAssociatedData setDataDirect:parentView forObject:view withKey:&kAssociatedParentWindowHandleKey];
    OnWindowHandleSet();
    return true;
}

void LMacWindow::InitCommon(LCocoaDialogCenterMode mode, bool show)
{
    if (!contentView || !cocoaWindow) return;
    placementState = kLPlacementNone;
    [cocoaWindow setCollectionBehavior:[cocoaWindow collectionBehavior] | NSWindowCollectionBehaviorMoveToActiveSpace |
                                       NSWindowCollectionBehaviorManaged];
    InitDialog();
    if (!LWindowRegistryContains(this) || !IsWindowValid()) return;  // InitDialog closed it
    PostCommand(kCmdWindowReady);
    if (placementState == kLPlacementNone) {
        if (mode == kLCocoaDialogCenterScreen)
            CenterDialog();
        else if (mode == kLCocoaDialogCenterParent)
            CenterToParent();
    }
    EnableControls();
    bInitialised = true;
    [windowManager relayoutControls];
    [cocoaWindow selectKeyViewFollowingView:contentView];
    if (![cocoaWindow isVisible]) ShowWindow(show);
}

NSView* LMacWindow::GetShownView() const
{
    if (!bTopLevel && pEmbedding && pEmbedding->scrollView) return (NSView*)pEmbedding->scrollView;
    return contentView;
}

void LMacWindow::ShowWindow(bool show)
{
    if (!contentView) return;
    if (bTopLevel || !pEmbedding) {
        if (!cocoaWindow) return;
        if (show) {
            [windowManager showWindow:nil];
            return;
        }
        if ([windowManager isWindowInFullScreen]) {
            if ([cocoaWindow respondsToSelector:@selector(toggleFullScreen:)])
                [cocoaWindow performSelector:@selector(toggleFullScreen:) withObject:nil];
            if ([windowManager isWindowTogglingFullScreen]) {
                [windowManager hideWindowOnExitingFullScreen];
                return;
            }
        }
        [cocoaWindow orderOut:nil];
        return;
    }
    NSView* view = GetShownView();
    BOOL wasHidden = [view isHidden];
    [view setHidden:show ? NO : YES];
    if (wasHidden && show) {
        RefreshToolTips(view);
        LMacInvalidateHierarchy(contentView);
    }
    if (show) [view setNeedsDisplay:YES];
}

void LMacWindow::Close() { Close(kCmdCancel); }

void LMacWindow::Close(int code)
{
    LMacWindow* owner = this;
    LWindow* realParent = GetRealParent();
    if (!bTopLevel && realParent) owner = realParent;
    // A second close (a quick double Escape) while the run is ending: the first code stands, and
    // the run destroys the window once it has returned, not under its own loop.
    if (owner->bModalEnding) return;
    bClosing = true;
    if (!owner->bModalRunning) {
        DestroyCommon();
        return;
    }
    LPlatformStopModalWithCode(code);
    owner->bModalEnding = true;
    bModalRunning = false;
    if (!bTopLevel && realParent) realParent->bModalRunning = false;
}

void LMacWindow::DestroyCommon()
{
    bInitialised = false;
    LWindow* parentWindow = nullptr;
    if (contentView) {
        NSWindow* window = [contentView window];
        [window makeFirstResponder:nil];
        if (IsCaptured()) [[LCocoaMouseCaptureImpl sharedMouseCapture] releaseCapture];
        DestroyDialog();
        [[NSNotificationCenter defaultCenter] postNotificationName:@"LMacWindowDestroyNotification" object:contentView];
        if (bIsPanel && [window isKindOfClass:[NSPanel class]]) {
            NSWindow* parentNS = [window parentWindow];
            if ([parentNS isKindOfClass:[LCocoaPanelImpl class]] && ![(LCocoaPanelImpl*)window isAutoCloseOnFocusLost])
                [parentNS makeKeyWindow];
        }
        parentWindow = (LWindow*)(uintptr_t)[LAssociatedData getDataForObject:contentView
                                                                      withKey:&kAssociatedParentLWindowKey];
    }
    DestroyAttachedObjects();
    if (contentView) {
        [LAssociatedData setData:0 forObject:contentView withKey:&kAssociatedLWindowKey];
        if ([contentView respondsToSelector:@selector(setLlibWindow:)]) [(LCocoaViewBase*)contentView setLlibWindow:NULL];
        SetParent(nullptr);
        [LAssociatedData setDataDirect:nil forObject:contentView withKey:&kAssociatedParentWindowHandleKey];
    }
    // A window is often closed from inside its own event handling (a button's command): the
    // AppKit objects stay alive until the current autorelease pool drains.
    [[cocoaWindow retain] autorelease];
    if (windowManager) {
        [windowManager closeWindow];
        [windowManager autorelease];
    }
    [contentView autorelease];
    contentView = nullptr;
    cocoaWindow = nullptr;
    windowManager = nullptr;
    bClosing = false;
    if (parentWindow && LWindowRegistryContains(parentWindow) && parentWindow->IsWindowValid() &&
        !parentWindow->bClosing)
        SetWindowEnabled(parentWindow->cocoaWindow, YES);
}

// ---- Commands ----

void LMacWindow::Command(int cmd, int code)
{
    (void)code;
    if (cmd == kCmdToggleToolbar) {
        if (contentView) {
            LPlatformToolbar* toolbar = [cocoaWindow lpToolbar];
            if (toolbar) {
                [toolbar setVisible:![toolbar isVisible]];
                [windowManager relayoutControls];
            }
        }
    } else if (cmd == kCmdHelp) {
        CmHelp();
        return;
    } else if (cmd == kCmdCancel) {
        if (CmCancel()) Close(kCmdCancel);
    } else if (cmd == kCmdOk) {
        [cocoaWindow makeFirstResponder:nil];
        if (CmOk()) Close(kCmdOk);
    } else if (cmd == kCmdWindowReady) {
        EvWindowReady();
    }
    if (LWindowRegistryContains(this) && IsWindowValid() && IsWindowVisible()) EnableControls();
}

// ---- Parent links ----

LWindow* LMacWindow::GetWindowFromView(NSView* view)
{
    if (!view) return nullptr;
    return (LWindow*)(uintptr_t)[LAssociatedData getDataForObject:view withKey:&kAssociatedLWindowKey];
}

void LMacWindow::SetParent(LWindow* parent)
{
    if (!contentView) return;
    [LAssociatedData setData:(uint64_t)(uintptr_t)parent forObject:contentView withKey:&kAssociatedParentLWindowKey];
    [LAssociatedData setDataDirect:(parent ? parent->contentView : nil)
                         forObject:contentView
                           withKey:&kAssociatedParentWindowHandleKey];
}

LWindow* LMacWindow::GetRealParent() const
{
    if (!contentView) return nullptr;
    NSWindow* window = [contentView window];
    return window ? GetWindowFromView([window contentView]) : nullptr;
}

NSView* LMacWindow::GetParentHandle(NSView* view)
{
    if (!view) return nil;
    NSView* handle = [LAssociatedData getDataDirect:view withKey:&kAssociatedParentWindowHandleKey];
    if (handle) return handle;
    for (NSView* v = [view superview]; v; v = [v superview])
        if (GetWindowFromView(v)) return v;
    return nil;
}

LWindow* LMacWindow::GetControlParent(NSView* view)
{
    for (NSView* v = [view superview]; v; v = [v superview])
        if (LWindow* w = GetWindowFromView(v)) return w;
    return nullptr;
}

NSWindow* LMacWindow::GetCocoaWindow(NSView* view) { return [view window]; }

// ---- Caption, redraw, key state ----

void LMacWindow::SetCaption(const char* text)
{
    if (!cocoaWindow || !text) return;
    if (([cocoaWindow styleMask] & NSTitledWindowMask) == 0) return;
    NSString* title = [NSString stringWithUTF8String:text];
    if (title) [cocoaWindow setTitle:title];
}

void LMacWindow::RedrawWindow()
{
    if (!contentView) return;
    if (!bTopLevel && pEmbedding) {
        [GetShownView() setNeedsDisplay:YES];
        return;
    }
    if ([windowManager isWindowTogglingFullScreen]) {
        [windowManager redrawWindowOnExitingFullScreen];
        return;
    }
    [contentView setNeedsDisplay:YES];
}

void LMacWindow::EvWindowDidBecomeKey()
{
    HideTip(bubbleTip);
    if (bInitialised) {
        EnableControls();
        RedrawWindow();
    }
    [[cocoaWindow lpToolbar] validateVisibleItems];
    EvActivate();
}

void LMacWindow::EvWindowDidResignKey()
{
    HideTip(bubbleTip);
    LWindow* bound = GetWindowFromView(contentView);
    NSWindow* window = bound ? bound->cocoaWindow : nullptr;
    if (![window isMiniaturized]) {
        EnableControls();
        RedrawWindow();
    }
    EvDeactivate();
    [[cocoaWindow lpToolbar] validateVisibleItems];
}

// ---- State ----

bool LMacWindow::IsWindowVisible() const
{
    if (bTopLevel || !pEmbedding) return cocoaWindow && [cocoaWindow isVisible];
    NSView* view = contentView;
    if (!view || ![view superview] || [view isHiddenOrHasHiddenAncestor]) return false;
    for (NSView* v = view; v; v = [v superview]) {
        id item = [LAssociatedData getDataDirect:v withKey:&kTabViewItemKey];
        if (item && [item isKindOfClass:[NSTabViewItem class]]) return [(NSTabViewItem*)item tabState] == NSSelectedTab;
    }
    return true;
}

bool LMacWindow::IsWindowVisible(NSView* view)
{
    LWindow* window = GetWindowFromView(view);
    return window && LWindowRegistryContains(window) && window->IsWindowVisible();
}

bool LMacWindow::IsWindowReallyVisible(NSView* view)
{
    LWindow* window = GetWindowFromView(view);
    if (window && [window->cocoaWindow isMiniaturized]) return false;
    // The platform reports no occlusion state: the window counts as visible when shown.
    return IsWindowVisible(view);
}

bool LMacWindow::IsWindowEnabled() const
{
    if (!bTopLevel && pEmbedding) {
        NSView* view = GetShownView();
        if (view && [view respondsToSelector:@selector(isEnabled)]) return [(NSControl*)view isEnabled];
        return true;
    }
    if (!cocoaWindow || !LGuiWindowEnabled(cocoaWindow)) return false;
    if ([NSApp isActive]) return [cocoaWindow isKeyWindow];
    return [[cocoaWindow childWindows] count] == 0;
}

bool LMacWindow::IsCaptured() const
{
    if (!contentView || ![contentView respondsToSelector:@selector(mouseHandler)]) return false;
    LMouseHandler* handler = [(LCocoaViewBase*)contentView mouseHandler];
    return handler && [[LCocoaMouseCaptureImpl sharedMouseCapture] getCapture] == handler;
}
