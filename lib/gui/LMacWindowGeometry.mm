// LMacWindow: pixels and points, window and control geometry, centring, saved placement.
#include <math.h>

#import <AppKit/AppKit.h>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCustomCocoaScrollView.h"
#import "cocoa/LMacWindowManager.h"
#include "foundation/LSettings.h"
#include "gui/LControlPlacement.h"
#include "gui/LEmbeddedWindow.h"
#include "gui/LGuiObjCHelpers.h"
#include "gui/LMacWindow.h"
#include "gui/LMonitorInfo.h"
#include "gui/LScreenList.h"
#include "gui/LWindow.h"
#include "gui/LWindowPlacement.h"

namespace {

int Round(double v) { return static_cast<int>(v + 0.5); }

struct Screens {
    LScreenInfo list[kLScreenListMax];
    int count;
    Screens() { count = LScreenListCurrent(list, kLScreenListMax); }
};

int ScreenIndexOfWindow(NSWindow* window)
{
    NSScreen* screen = [window screen];
    if (!screen) screen = [NSScreen mainScreen];
    int index = LScreenListIndexOf(screen);
    return index < 0 ? 0 : index;
}

}  // namespace

// ---- Scale and screen conversions ----

double LMacWindow::GetBackingScaleFactor(NSView* view)
{
    NSWindow* window = [view window];
    double s = (window && [window screen]) ? [window backingScaleFactor] : LScreenScale(nil);
    return s < 1.0 ? 1.0 : s;
}

double LMacWindow::GetBackingScaleFactor() const { return GetBackingScaleFactor(contentView); }

LRectReal LMacWindow::ConvertScreenRectPointsToPixels(LRectReal rect, NSScreen* screen)
{
    Screens screens;
    return LScreenPointsToPixels(screens.list, screens.count, rect, screen ? LScreenListIndexOf(screen) : -1);
}

LRectReal LMacWindow::ConvertScreenRectPixelsToPoints(LRectReal rect, NSScreen** screenOut)
{
    Screens screens;
    int index = -1;
    LRectReal r = LScreenPixelsToPoints(screens.list, screens.count, rect, &index);
    if (screenOut) *screenOut = LScreenListAt(index);
    return r;
}

LRectReal LMacWindow::ConvertToCocoaPointScreen(int x, int y) const
{
    if (!contentView || !cocoaWindow) return LRectReal{};
    double s = GetBackingScaleFactor();
    NSPoint p;
    if (bTopLevel || !pEmbedding) {
        p = NSMakePoint(x / s, [cocoaWindow frame].size.height - (y + GetTitleBarHeightPixels(contentView)) / s);
    } else {
        p = [contentView convertPoint:NSMakePoint(x / s, y / s) toView:nil];
    }
    p = [cocoaWindow convertBaseToScreen:p];
    return LRectReal{p.x, p.y, 1, 1};
}

void LMacWindow::ClientToScreen(NSView* view, LPoint* point) const
{
    if (!point || !view || !contentView || ![contentView superview] || bClosing) return;
    NSWindow* window = [view window];
    if (!window) return;
    double s = GetBackingScaleFactor(view);
    NSPoint p = [view convertPoint:NSMakePoint(point->x / s, point->y / s) toView:nil];
    p = [window convertBaseToScreen:p];
    Screens screens;
    LRectReal px = LScreenPointsToPixels(screens.list, screens.count, LRectReal{p.x, p.y, 0, 0}, -1);
    point->x = static_cast<int>(px.x);
    point->y = static_cast<int>(px.y);
}

void LMacWindow::ScreenToClient(NSView* view, LPoint* point) const
{
    if (!point || !view || !contentView || ![contentView superview] || bClosing) return;
    NSWindow* window = [view window];
    if (!window) return;
    Screens screens;
    LRectReal pts = LScreenPixelsToPoints(screens.list, screens.count, LRectReal{double(point->x), double(point->y), 1, 1},
                                          nullptr);
    // The top-left corner of the pixel, so that ScreenToClient undoes ClientToScreen exactly.
    NSPoint p = NSMakePoint(pts.x, pts.y + pts.h);
    p = [window convertScreenToBase:p];
    p = [view convertPoint:p fromView:nil];
    double s = GetBackingScaleFactor(view);
    point->x = static_cast<int>(floor(p.x * s + 0.5));
    point->y = static_cast<int>(floor(p.y * s + 0.5));
}

// ---- Measuring ----

int LMacWindow::GetToolBarHeightPixels() const
{
    // The offset of the content view's coordinates in the client area. The toolbar of this
    // platform (LPlatformToolbar.h) lies inside the content view, whose coordinates therefore
    // already begin at the top of the client area; layouts leave the bar's room by
    // LToolBar::GetToolBarHeight.
    return 0;
}

int LMacWindow::GetStatusBarHeightPixels() const
{
    if (!GetControlHandle(800)) return 0;
    return static_cast<int>(30.0 * GetBackingScaleFactor());
}

void LMacWindow::GetClientSize(int& w, int& h) const
{
    w = h = 0;
    if (!contentView) return;
    double s = GetBackingScaleFactor();
    NSRect f = [contentView frame];
    w = Round(f.size.width * s);
    h = Round(f.size.height * s);
    if (bTopLevel) h += GetToolBarHeightPixels();
}

void LMacWindow::GetClientSizeMinusToolbarMinusStatusBar(int& w, int& h) const
{
    w = h = 0;
    if (!contentView) return;
    double s = GetBackingScaleFactor();
    NSRect f = [contentView frame];
    w = Round(f.size.width * s);
    h = Round(f.size.height * s) - GetStatusBarHeightPixels();
}

void LMacWindow::GetWindowSize(int& w, int& h) const
{
    w = h = 0;
    if (!contentView) return;
    double s = GetBackingScaleFactor();
    if (bTopLevel || !pEmbedding) {
        if (!cocoaWindow) return;
        NSRect f = [cocoaWindow frame];
        w = Round(f.size.width * s);
        h = Round(f.size.height * s);
        return;
    }
    NSRect b = [contentView bounds];
    w = static_cast<int>(b.size.width * s);
    h = static_cast<int>(b.size.height * s);
}

void LMacWindow::GetWindowPosition(int& x, int& y) const
{
    x = y = 0;
    if (!contentView) return;
    if (!bTopLevel && pEmbedding) {
        _GetControlAbsoluteScreenPositionPixels(contentView, x, y);
        return;
    }
    if (!cocoaWindow) return;
    Screens screens;
    if (screens.count == 0) return;
    int index = screens.count == 1 ? 0 : ScreenIndexOfWindow(cocoaWindow);
    LRectReal px = LScreenPointsToPixels(screens.list, screens.count, LGuiRectFromNS([cocoaWindow frame]), index);
    x = static_cast<int>(px.x);
    y = static_cast<int>(px.y);
}

int LMacWindow::GetTitleBarHeightPixels(NSView* view)
{
    LWindow* window = GetWindowFromView(view);
    if (!window || !window->bTopLevel || !window->cocoaWindow) return 0;
    double s = GetBackingScaleFactor(view);
    NSRect frame = [window->cocoaWindow frame];
    NSRect content = [NSWindow contentRectForFrameRect:frame styleMask:NSTitledWindowMask];
    return Round(frame.size.height * s) - Round(content.size.height * s);
}

bool LMacWindow::GetControlPixels(int cid, int& x, int& y, int& w, int& h) const
{
    x = y = w = h = 0;
    NSView* view = GetControlHandle(cid);
    if (!view) return false;
    double s = GetBackingScaleFactor();
    NSPoint corner = [view isFlipped] ? NSMakePoint(0, 0) : NSMakePoint(0, [view frame].size.height);
    NSPoint p = [view convertPoint:corner toView:contentView];
    x = Round(p.x * s);
    y = Round(p.y * s) + GetToolBarHeightPixels();
    NSRect b = [view bounds];
    w = static_cast<int>(b.size.width * s);
    h = static_cast<int>(b.size.height * s);
    return true;
}

void LMacWindow::_GetControlAbsoluteScreenPositionPixels(NSView* view, int& x, int& y) const
{
    x = y = 0;
    if (!view || !contentView) return;
    double s = GetBackingScaleFactor();
    NSPoint corner = [view isFlipped] ? NSMakePoint(0, 0) : NSMakePoint(0, [view frame].size.height);
    NSPoint p = [view convertPoint:corner toView:contentView];
    LPoint pt{Round(p.x * s), Round(p.y * s) + GetToolBarHeightPixels()};
    ClientToScreen(contentView, &pt);
    x = pt.x;
    y = pt.y;
}

// ---- Moving and sizing controls ----

namespace {

LControlPlacementKind KindOf(NSView* view)
{
    Class button = NSClassFromString(@"LCocoaButtonImpl");
    if (button && [view isKindOfClass:button]) {
        if (LGuiAskBool(view, @selector(isCustomDraw)) || LGuiAskBool(view, @selector(isTypeRadioButton))) return kLControlPlain;
        if ((NSInteger)[(NSButton*)view bezelStyle] == 6) return kLControlPlain;
        if (LGuiAskBool(view, @selector(isTypeCoolButton)) || LGuiAskBool(view, @selector(isTypeCheckButton)) ||
            LGuiAskBool(view, @selector(isTypeCheckBox)))
            return kLControlCoolOrCheckButton;
        return kLControlPushButton;
    }
    if ([view isKindOfClass:[NSComboBox class]]) return kLControlComboBox;
    if ([view isKindOfClass:[NSPopUpButton class]]) return kLControlPullDownList;
    Class slider = NSClassFromString(@"LCocoaVolumeSliderImpl");
    if (slider && [view isKindOfClass:slider]) return kLControlVolumeSlider;
    if ([view isKindOfClass:[NSTabView class]]) return kLControlTabView;
    Class group = NSClassFromString(@"LCocoaGroupImpl");
    if (group && [view isKindOfClass:group]) return kLControlGroupBox;
    if ([view isKindOfClass:[NSScroller class]]) return kLControlScrollBar;
    return kLControlPlain;
}

}  // namespace

void LMacWindow::MoveControlPixels(int cid, int x, int y, int w, int h)
{
    NSView* view = GetControlHandle(cid);
    if (!view) return;
    LControlRect r{x, y, w, h};
    r = LControlPlacementAdjust(KindOf(view), r, GetBackingScaleFactor(), charHeightPixels, [NSScroller scrollerWidth]);
    MoveControlPixels(view, r.x, r.y, r.w, r.h);
}

void LMacWindow::MoveControlPixels(NSView* view, int x, int y, int w, int h)
{
    if (!view) return;
    if (bTopLevel) y -= GetToolBarHeightPixels();
    double s = GetBackingScaleFactor();
    [view setFrame:NSMakeRect(x / s, y / s, w / s, h / s)];
    [view setNeedsDisplay:YES];
}

void LMacWindow::SetControlWidthPixels(int cid, int w)
{
    NSView* view = GetControlHandle(cid);
    if (!view) return;
    double s = GetBackingScaleFactor();
    [view setFrameSize:NSMakeSize(w / s, [view bounds].size.height)];
    [view setNeedsDisplay:YES];
}

void LMacWindow::MinimumSizeSet(int w, int h)
{
    if (!cocoaWindow) return;
    double s = GetBackingScaleFactor();
    [cocoaWindow setMinSize:NSMakeSize(w / s, h / s)];
}

// ---- Moving, sizing and centring the window ----

void LMacWindow::MoveWindowPixels(int x, int y, int w, int h, bool constrain)
{
    if (!bTopLevel && pEmbedding) {
        static_cast<LEmbeddedWindow*>(this)->MovePixels(x, y, w, h);
        return;
    }
    if (!cocoaWindow) return;
    placementState = kLPlacementMoved;
    Screens screens;
    int index = -1;
    LRectReal pts = LScreenPixelsToPoints(screens.list, screens.count, LRectReal{double(x), double(y), double(w), double(h)},
                                          &index);
    if (pts.IsEmpty()) return;
    if (constrain && index >= 0 && !LRectContainsRect(screens.list[index].frame, pts))
        pts = LRectClampToScreen(pts, screens.list[index].frame);
    [cocoaWindow setFrame:LGuiRectToNS(pts) display:YES];
}

void LMacWindow::SizeDialogPixels(int w, int h)
{
    if (!bTopLevel && pEmbedding) {
        static_cast<LEmbeddedWindow*>(this)->SetContentSize(w, h);
        return;
    }
    SizeDialogPixelsMac(w, h, false);
}

void LMacWindow::SizeDialogPixelsMac(int w, int h, bool animate)
{
    if (!cocoaWindow) return;
    if ([windowManager isWindowInFullScreen] && [cocoaWindow respondsToSelector:@selector(toggleFullScreen:)])
        [cocoaWindow performSelector:@selector(toggleFullScreen:) withObject:nil];
    Screens screens;
    LRectReal px = LScreenPointsToPixels(screens.list, screens.count, LGuiRectFromNS([cocoaWindow frame]),
                                         ScreenIndexOfWindow(cocoaWindow));
    // The frame holds the client area plus the title bar and the side borders.
    double s = GetBackingScaleFactor();
    NSRect frame = [cocoaWindow frame];
    NSRect content = [NSWindow contentRectForFrameRect:frame styleMask:NSTitledWindowMask];
    int borders = bTopLevel ? Round(frame.size.width * s) - Round(content.size.width * s) : 0;
    LRectReal want{double(static_cast<int>(px.x)), double(static_cast<int>(px.y)), double((w ? w : 1) + borders),
                   double((h ? h : 1) + GetTitleBarHeightPixels(contentView))};
    LRectReal pts = LScreenPixelsToPoints(screens.list, screens.count, want, nullptr);
    if ([windowManager isWindowTogglingFullScreen]) {
        [windowManager setWindowFrameOnExitingFullScreen:LGuiRectToNS(pts)];
        return;
    }
    [cocoaWindow setFrame:LGuiRectToNS(pts) display:YES animate:animate ? YES : NO];
    [cocoaWindow setFrameOrigin:NSMakePoint(pts.x, pts.y)];
}

void LMacWindow::CenterDialog()
{
    if (!cocoaWindow) return;
    placementState = kLPlacementCenteredOnScreen;
    NSScreen* screen = [cocoaWindow screen];
    if (!screen) screen = [NSScreen mainScreen];
    if (!screen) return;
    NSRect vis = [screen visibleFrame];
    NSRect frame = [cocoaWindow frame];
    float ox = float(vis.origin.x) + float(vis.size.width) / 2 - float(frame.size.width) / 2;
    float oy = float(vis.origin.y) + float(vis.size.height) / 2 - float(frame.size.height) / 2;
    LRectReal r = LRectAlignNearest(LRectReal{ox, oy, frame.size.width, frame.size.height}, LScreenScale(screen));
    [cocoaWindow setFrame:LGuiRectToNS(r) display:YES];
}

void LMacWindow::CenterToParent()
{
    if (!cocoaWindow || !contentView) return;
    NSView* parentView = [LAssociatedData getDataDirect:contentView withKey:&kAssociatedParentWindowHandleKey];
    NSWindow* parent = [parentView window];
    if (!parent) {
        CenterDialog();
        return;
    }
    if ([parent isMiniaturized]) [parent deminiaturize:nil];
    placementState = kLPlacementCenteredOnParent;
    NSScreen* screen = [cocoaWindow screen];
    if (!screen) screen = [NSScreen mainScreen];
    NSRect vis = screen ? [screen visibleFrame] : [parent frame];
    NSRect pf = [parent frame];
    NSRect frame = [cocoaWindow frame];
    float c[2] = {float(pf.origin.x) + float(pf.size.width) / 2 - float(frame.size.width) / 2,
                  float(pf.origin.y) + float(pf.size.height) / 2 - float(frame.size.height) / 2};
    float vo[2] = {float(vis.origin.x), float(vis.origin.y)};
    float vs[2] = {float(vis.size.width), float(vis.size.height)};
    float fs[2] = {float(frame.size.width), float(frame.size.height)};
    float o[2];
    for (int i = 0; i < 2; i++)
        o[i] = c[i] > vo[i] ? fminf(c[i], vo[i] + vs[i] - fs[i]) : vo[i];
    LRectReal r = LRectAlignNearest(LRectReal{o[0], o[1], frame.size.width, frame.size.height}, LScreenScale(screen));
    [cocoaWindow setFrame:LGuiRectToNS(r) display:YES];
}

// ---- Saved placement ----

void LMacWindow::WindowSizeSettingsRestore(const char* section, int defaultWidth, int defaultHeight, int minWidth,
                                           int minHeight, bool defaultMaximized)
{
    if (!section || !IsWindowValid() || !cocoaWindow) return;
    LRectangle area;
    LMonitorInfo::GetMonitorRect(contentView, area);
    LPlacementStored stored;
    stored.width = LUserSettingGet<int>(section, kLPlacementKeyWidth, defaultWidth);
    stored.height = LUserSettingGet<int>(section, kLPlacementKeyHeight, defaultHeight);
    stored.x = LUserSettingGet<int>(section, kLPlacementKeyX, 200);
    stored.y = LUserSettingGet<int>(section, kLPlacementKeyY, 200);
    char maximized[260] = "";
    LUserSettingGetString(section, kLPlacementKeyMaximized, "", maximized);
    stored.maximized = maximized;
    LPlacementResult r = LPlacementCompute(area, stored, minWidth, minHeight, defaultMaximized);
    if (r.maximized) {
        if (![cocoaWindow isZoomed]) [cocoaWindow zoom:nil];
        return;
    }
    MoveWindowPixels(r.x, r.y, r.width, r.height, false);
    if (bInitialised) ShowWindow(true);
}

void LMacWindow::WindowSizeSettingsStore(const char* section)
{
    if (!section || !contentView) return;
    bool bound = GetWindowFromView(contentView) != nullptr;
    bool resizable = cocoaWindow && ([cocoaWindow styleMask] & NSResizableWindowMask) != 0;
    bool maximized = bound && resizable && [cocoaWindow isZoomed];
    int x = 0, y = 0, w = 0, h = 0;
    GetWindowPosition(x, y);
    GetWindowSize(w, h);
    char text[32];
    snprintf(text, sizeof text, "%d", x);
    LUserSettingSetString(section, kLPlacementKeyX, text);
    snprintf(text, sizeof text, "%d", y);
    LUserSettingSetString(section, kLPlacementKeyY, text);
    snprintf(text, sizeof text, "%d", w);
    LUserSettingSetString(section, kLPlacementKeyWidth, text);
    snprintf(text, sizeof text, "%d", h);
    LUserSettingSetString(section, kLPlacementKeyHeight, text);
    LUserSettingSetString(section, kLPlacementKeyMaximized, maximized ? "1" : "0");
}
