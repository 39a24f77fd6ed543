// LPopularTopicsWindow: the suite dialog's "Featured Tasks" area (control 103): up to three tasks
// of the selected category, each with the task mark, its text and an "Open App" link; a click
// launches the task, a right click opens the dialog's menu. Objective-C++ only; main thread.
#pragma once

#include "gui/LGuiIcon.h"
#include "gui/LPaintControl.h"
#include "services/LTopicWindowBase.h"

class LPopularTopicsWindow : public LTopicWindowBase, public LPaintControlPrePaint {
public:
    ~LPopularTopicsWindow() override { DestroyPaintControl(); }
    virtual void Init(LTarvoSuiteDialog& dialog, int cid);
    using LPaintControlPrePaint::Init;
    void Prepaint(LPaintContext& ctx) override;
    void EvMouseMove(int x, int y) override;
    void EvMouseOut() override;
    void EvLButtonDown(int x, int y) override;
    void EvRButtonDown(int x, int y) override;

    // The task line at a point, null when none.
    SubTopicData* TaskAt(int x, int y);
    const char* ToolTip() const { return tip; }
    // Lays the lines out (their hit rectangles) without drawing.
    void Measure();

    LGuiIcon taskIcon;
    char tip[300] = {0};

    // The view's tool-tip ("" removes it).
    void SetTip(const char* text);

private:
    void Walk(LPaintContext& ctx, bool draw);
};
