// LSuiteLogoControl: the maker's logo in the suite dialog (image 327) as a click region: a click
// sends 5020 to the dialog, the mouse resting on it 5021. Objective-C++ only; main thread.
#pragma once

#include "gui/LGuiIcon.h"
#include "gui/LPaintControl.h"

class LSuiteLogoControl : public LPaintControl {
public:
    ~LSuiteLogoControl() override { DestroyPaintControl(); }
    void Init(LWindow& window, int cid) override;
    void Paint(LPaintContext& ctx) override;
    void EvLButtonUp(int x, int y) override;
    void EvMouseMove(int x, int y) override;
    void EvMouseOut() override { bTipAsked = false; }

    LGuiIcon logo;
    bool bTipAsked = false;  // 5021 was sent since the mouse came
};
