// A window object that records what the back end delivers to it, and a few counting handlers.
#pragma once

#import <AppKit/AppKit.h>

#include <utility>
#include <vector>

#include "cocoa/LCocoaFrameworkStandIns.h"
#include "gui/LWindow.h"

class RecordingWindow final : public LWindow {
public:
    enum Action { kNothing,
                  kHide,
                  kDestroy };
    // Makes the AppKit window (titled, closable, resizable) of w x h pixels.
    bool Create(int w, int h, bool panel = false);
    void Show();

    void Command(int id, int code) override;
    void EnableControls() override { enables++; }
    bool CmCancel() override
    {
        cancels++;
        return allowCancel;
    }

    std::vector<std::pair<int, int>> commands;
    int enables = 0;
    int cancels = 0;
    bool allowCancel = true;
    int actionOn = -1;
    Action action = kNothing;
};

class CountingPaintControl : public LPaintControl {
public:
    void EvSize() override { sizes++; }
    void EvShow(bool show) override { show ? shows++ : hides++; }
    void EvPaint(NSGraphicsContext*, NSRect) override { paints++; }
    void Paint(LPaintContext&) override {}
    int sizes = 0, shows = 0, hides = 0, paints = 0;
};

class CountingScrollView : public LScrollView {
public:
    void UpdateScroll() override { updates++; }
    int updates = 0;
};

class RecordingMouseHandler : public LMouseHandler {
public:
    void EvMouseIn() override
    {
        ins++;
        trace.push_back('i');
    }
    void EvMouseOut() override
    {
        outs++;
        trace.push_back('o');
    }
    void EvLButtonDown(int x, int y) override
    {
        downs++;
        trace.push_back('d');
    }
    void EvLButtonUp(int x, int y) override
    {
        ups++;
        trace.push_back('u');
        lastX = x;
        lastY = y;
    }
    void EvMouseMove(int x, int y) override
    {
        moves++;
        lastX = x;
        lastY = y;
    }
    int ins = 0, outs = 0, downs = 0, ups = 0, moves = 0, lastX = 0, lastY = 0;
    std::vector<char> trace;  // i in, o out, d down, u up (moves left out)
};
