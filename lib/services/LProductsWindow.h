// LProductsWindow: the suite dialog's scrollable list of the maker's programs for the selected
// category (control 102): each with its title, description and a button to run or install and
// run it. A click on the title or description opens the program's web page; a press and release
// on the button launches it; a right click on the button opens the dialog's menu.
// Objective-C++ only; main thread.
#pragma once

#include "gui/LPaintControlScrollable.h"
#include "services/LTopicWindowBase.h"

class LProductsWindow : public LTopicWindowBase, public LPaintControlScrollableTemplate<LPaintControlPrePaintScrollable> {
public:
    ~LProductsWindow() override { DestroyPaintControl(); }
    virtual void Init(LTarvoSuiteDialog& dialog, int cid);
    using LPaintControlScrollableTemplate<LPaintControlPrePaintScrollable>::Init;
    void PaintScrolled(LPaintContext& ctx, int& height, int& width, bool measureOnly) override;
    void EvMouseMove(int x, int y) override;
    void EvLButtonDown(int x, int y) override;
    void EvRButtonDown(int x, int y) override;
    void EvLButtonUp(int x, int y) override;
    void EvRButtonUp(int x, int y) override;
    void EvMouseOut() override;

    // The entry at a point of the area (scroll offset added), null when none.
    TopicData* EntryAt(int x, int y);
    // The tool-tip the area shows now ("" when none).
    const char* ToolTip() const { return tip; }

    LPlatformFont fontTitle;            // 4 points larger
    LPlatformFont fontTitleUnderlined;  // the same, underlined
    LPlatformFont fontDescription;      // the dialog font
    LPlatformFont fontButton;           // 2 points larger
    char tip[300] = {0};

    // The view's tool-tip ("" removes it).
    void SetTip(const char* text);

private:
    void SetHandCursor(bool hand);
};
