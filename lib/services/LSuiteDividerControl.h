// LSuiteDividerControl: a painted line in the suite areas' frame colour. The suite dialog holds
// one but never places it on screen. Objective-C++ only.
#pragma once

#include "gui/LPaintControl.h"

class LSuiteDividerControl : public LPaintControl {
public:
    ~LSuiteDividerControl() override { DestroyPaintControl(); }
    void Paint(LPaintContext& ctx) override;
};
