// LStatusBar: a bar painted along the bottom of a window's client area (paint control 800),
// split into at most eight parts side by side from the left edge, each with a text, an icon,
// a tooltip and a command that a click on the part sends. LStatusBarPainter is its paint
// control. Objective-C++ only; main thread.
#pragma once

#import <AppKit/AppKit.h>

#include "gui/LGuiFont.h"
#include "gui/LPaintControl.h"

class LStatusBar;

class LStatusBarPainter : public LPaintControl {
public:
    ~LStatusBarPainter() override { DestroyPaintControl(); }
    void EvMouseOut() override;
    void EvMouseMove(int x, int y) override;
    void EvLButtonDown(int, int) override {}
    void EvLButtonUp(int x, int y) override;
    void EvDisplayScaleFactorChanged(double scale) override;
    void Paint(LPaintContext& ctx) override;

    LStatusBar* pOwner = nullptr;  // the bar that owns the painter
};

class LStatusBar {
public:
    static const int kControlId = 800;
    static const int kMaximumParts = 8;

    struct Part {
        char text[260] = {};
        char tooltip[260] = {};
        int width = 2000;     // pixels
        NSImage* icon = nil;  // retained
        int command = -1;     // -1: none
    };

    LStatusBar();
    virtual ~LStatusBar();
    LStatusBar(const LStatusBar&) = delete;
    LStatusBar& operator=(const LStatusBar&) = delete;

    // view: the content view of a window object. Adds paint control 800 to that window, makes
    // the font, one part as wide as the client area, and lays the bar out. The flag has no
    // effect. Nothing when view is null or belongs to no window object.
    void StatusBarInit(NSView* view, bool flag = false);
    // At most eight parts, from right edges in pixels (see LStatusBarWidthsFromEdges); the
    // total is the width of the bar's view times the backing scale.
    void StatusBarSetParts(int n, const int* rightEdges);
    // The text (at most 259 bytes, cut between characters) of part 0 to 7; a part at or above
    // the count makes the count part + 1.
    void StatusBarSetText(const char* text, int part);
    // The icon of a part below the count (retained); nil removes it.
    void StatusBarSetIcon(NSImage* icon, int part);
    // Moves control 800 of view's window to the bottom of a client area of w x h pixels and
    // takes its height from h.
    static void StatusBarLayout(NSView* view, int w, int& h);
    // int(30 x backing scale) when the window of view has control 800, else 0.
    static int StatusBarHeight(NSView* view);

    // Mouse, from the painter.
    void EvMouseOut();
    void EvMouseMove(int x, int y);
    void EvLButtonUp(int x, int y);
    void MakeFont();

    // Fields, in order.
    LStatusBarPainter painter;
    LGuiFont font;
    NSView* contentView = nil;  // borrowed
    Part parts[kMaximumParts];
    int partCount = 1;
    bool bTooltipShown = false;
};
