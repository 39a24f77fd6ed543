// LPaintControl: the base of every control the library draws itself. Bound by Init to the
// paint view (LCocoaPaintControlImpl) a window made under an id; the view calls back to paint,
// to report size and visibility changes, and delivers mouse events through the control's mouse
// handler. Each pass paints into a surface kept by the control (device pixels, top-left origin)
// and composites the dirty part into the view. Objective-C++ only; main thread.
#pragma once

#import <AppKit/AppKit.h>

#include "cocoa/LCocoaFrameworkStandIns.h"
#include "gui/LPaintContext.h"
#include "gui/LPaintSurface.h"

class LPaintControl;
class LWindow;

// Forwards the mouse operations of LMouseHandler to its paint control; moves only while it
// holds the capture or inside the control. Middle buttons never come through it.
class LPaintControlMouseHandler : public LMouseHandler {
public:
    void EvMouseIn() override;
    void EvMouseOut() override;
    void EvLButtonDown(int x, int y) override;
    void EvDoubleClick(int x, int y) override;
    void EvLButtonUp(int x, int y) override;
    void EvRButtonUp(int x, int y) override;
    void EvRButtonDown(int x, int y) override;
    void EvMouseMove(int x, int y) override;
    void EvMouseHover(int x, int y) override;
    void EvMouseWheel(int x, int y, int delta) override;
    void EvMouseHWheel(int x, int y, int delta) override;
    // Whether the shared mouse capture belongs to this handler.
    bool HoldsCapture() const;

    LPaintControl* pPaintControl = nullptr;  // back pointer, not owned
};

// The creation record of a hosting view.
struct LPaintControlFlags {
    bool bHorzScrollBar = false;
    bool bVertScrollBar = false;
    unsigned char reserved[3] = {0, 0, 0};
    bool bLayerBacked = false;
    bool bMouseTransparent = false;
};

class LPaintControl : public LPaintSurface {
public:
    LPaintControl();
    ~LPaintControl() override;
    LPaintControl(const LPaintControl&) = delete;
    LPaintControl& operator=(const LPaintControl&) = delete;

    // Virtual operations after LPaintSurface's, in order; the defaults do nothing and the key
    // operations answer false (not handled).
    virtual void Init(LWindow& window, int cid);
    virtual void EvMouseIn() {}
    virtual void EvMouseOut() {}
    virtual void EvMouseMove(int x, int y) {}
    virtual void EvMouseHover(int x, int y) {}
    virtual void EvLButtonDown(int x, int y) {}
    virtual void EvLButtonUp(int x, int y) {}
    virtual void EvRButtonUp(int x, int y) {}
    virtual void EvRButtonDown(int x, int y) {}
    virtual void EvMButtonUp(int x, int y) {}
    virtual void EvMButtonDown(int x, int y) {}
    virtual void EvMouseWheel(int x, int y, int delta) {}
    virtual void EvMouseHWheel(int x, int y, int delta) {}
    virtual void EvDoubleClick(int x, int y) {}
    virtual bool EvKeyDown(LKey) { return false; }
    virtual bool EvKeyRepeat(LKey) { return false; }
    virtual bool EvKeyUp(LKey) { return false; }
    virtual bool EvChar(char) { return false; }
    virtual void PaintControlCommand(int, int) {}
    virtual void EvSize() {}
    virtual void EvShow(bool) {}
    virtual void EvDisplayScaleFactorChanged(double) {}
    virtual void Paint(LPaintContext& ctx) = 0;
    // The paint entry of the view: its dirty rectangle in points, into the current context.
    virtual void EvPaint(NSGraphicsContext* context, NSRect dirty);

    // One pass into cg, whose transform maps points of the paint view to its pixels (flip and
    // scale included): scales to pixels, builds the context (dirty rectangle times scale, less
    // the scroll offsets), dims a disabled control, clips to the corner radius and the view's
    // polygon, calls Paint. The state of cg is as before afterwards.
    void PaintPass(LCGContextRef cg, NSRect dirty, double scale);
    // Pixel size from the view's bounds and the backing scale; 0 x 0 without a view.
    void UpdateSize();
    // Marks the pixel rectangle for redrawing (nothing without a window).
    void Update(int x, int y, int w, int h);
    // Marks the whole control for redrawing (nothing without a window).
    void Update();
    void SetCapture();
    // Detaches from the view: scale observation, timer handler, capture, mouse handler, the
    // view's pointer. Every subclass destructor calls it.
    void DestroyPaintControl();
    // The view that paints: the scroll view's document view for a scrolled control.
    NSView* GetPaintView() const;
    // What the backing-change observation does with a new scale.
    void HandleBackingScaleChange(double oldScale, double newScale);
    // The control's drawing surface (null before the first paint).
    LCGContextRef GetSurface() const { return surface; }

    // Fields, in order (after LPaintSurface's).
    NSView* view = nullptr;      // the hosting view, borrowed; null before Init and after destroy
    LWindow* pWindow = nullptr;  // borrowed
    LPaintControlMouseHandler mouseHandler;
    bool bDimWhenDisabled = true;
    int cornerRadius = 0;       // pixels; 0 is square
    double backingScale = 1.0;  // never below 1
    bool bScrolled = false;     // the control is a scroll view's document view
    id scaleObserver = nil;     // the display-scale observation, nil when none

private:
    LCGContextRef surface = nullptr;  // owned
};

class LPaintControlPrePaint : public LPaintControl {
public:
    void Paint(LPaintContext& ctx) override { Prepaint(ctx); }
    virtual void Prepaint(LPaintContext& ctx) {}
};
