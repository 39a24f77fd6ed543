// LCommandLinkButton: a large flat button with a bullet, a title line in a bigger font and a
// wrapped description in a smaller one; hovering shows a grey panel, a frame and an underlined
// title; a click posts the control id to the window. Hosted by an LCocoaCommandLinkButton,
// which owns it. Objective-C++ only; main thread.
#pragma once

#include "gui/LPaintControl.h"

class LWindow;

class LCommandLinkButton : public LPaintControl {
public:
    ~LCommandLinkButton() override { DestroyPaintControl(); }

    // A host view for control id at (0, 0), 500 x 30 points, in the window's content view, with
    // a new button bound to it; the button, or null.
    static LCommandLinkButton* AddCommandLink(LWindow& window, int cid, const char* title, const char* description);
    // Nothing when control id has no view; else both texts (cut to 259 bytes) and the binding.
    void Init(LWindow& window, int cid, const char* title, const char* description);
    using LPaintControl::Init;

    // The size that shows the whole content; 0 x 0 without a window.
    void MeasureCommandLinkButtonSizePixels(int& w, int& h) const;
    // 0 x 0 unless control id is a command-link view.
    static void MeasureCommandLinkButtonSizePixels(LWindow& window, int cid, int& w, int& h);
    // The context's font becomes the control's font at 1.25 (big) or 0.85 times its size; the
    // previous font is parked in the second font.
    void SetFontSize(LPaintContext& ctx, bool big) const;

    void EvMouseIn() override;
    void EvMouseOut() override;
    void EvLButtonDown(int x, int y) override;
    void EvMouseMove(int x, int y) override;
    void EvLButtonUp(int x, int y) override;
    void Paint(LPaintContext& ctx) override;

    // Fields, in order.
    bool bHover = false;
    bool bPressed = false;
    char title[260] = {0};
    char description[260] = {0};

private:
    struct Metrics {
        int m, bullet, indent, gap, row, wrapMax;  // r(0.25 cw), r(1.2 cw), r(1.25 cw), r(1.5 cw), r(0.59 ch), r(62 cw)
    };
    Metrics GetMetrics() const;
    // Title size in the big font; description wrap width and height in the small font.
    void MeasureParts(LPaintContext& ctx, const Metrics& k, int& tw, int& th, int& D, int& dh) const;
};
