// LSmallToolBarButton: one icon button of a painted toolbar. Paints its icon, pressed (on a
// grey gradient, framed) while the left button is held on it, and the disabled variant while
// its view is disabled. A release on the pressed button posts its command (the view's tag) to
// the window; leaving the button first cancels the click. Objective-C++ only; main thread.
#pragma once

#include "LCGContext.h"
#include "gui/LPaintControl.h"

class LSmallToolBarButton : public LPaintControl {
public:
    ~LSmallToolBarButton() override;

    // Binds to control command of window and loads the icon (resource id) with its pressed and
    // disabled variants. Nothing when the control has no paint view.
    void Init(LWindow& window, int command, int iconId);
    using LPaintControl::Init;
    bool IsEnabled() const;

    void EvLButtonDown(int x, int y) override;
    void EvLButtonUp(int x, int y) override;
    void EvMouseMove(int x, int y) override;
    void EvMouseOut() override;
    void Paint(LPaintContext& ctx) override;

    // Fields, in order.
    LCGImageRef imgNormal = nullptr;  // owned
    LCGImageRef imgPressed = nullptr;
    LCGImageRef imgDisabled = nullptr;
    bool bPressed = false;
    bool bDrawEnabled = true;

private:
    NSView* retainedView = nil;  // kept until the control is destroyed
};
