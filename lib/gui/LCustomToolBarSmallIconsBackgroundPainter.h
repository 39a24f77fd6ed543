// LCustomToolBarSmallIconsBackgroundPainter: the background of a painted toolbar, a vertical
// grey gradient. Objective-C++ only; main thread.
#pragma once

#include "gui/LPaintControl.h"

class LCustomToolBarSmallIconsBackgroundPainter : public LPaintControl {
public:
    ~LCustomToolBarSmallIconsBackgroundPainter() override;
    void Init(LWindow& window, int cid) override;
    void Paint(LPaintContext& ctx) override;

private:
    NSView* retainedView = nil;  // kept until the control is destroyed
};
