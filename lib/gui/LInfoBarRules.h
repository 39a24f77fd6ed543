// The info bar's measures and its mouse state, apart from drawing (pixels throughout; cw and ch
// are the owner window's character cell).
#pragma once

#include <functional>

#include "gui/LGuiGeometry.h"

// int(ch x 2.375 + 0.5).
int LInfoBarHeight(float ch);

// Where the parts of the bar go in a W x H bar.
struct LInfoBarGeometry {
    LRectangle cross;       // the close cross's hit rectangle
    int crossRight = 0;     // c
    int crossUnit = 0;      // g
    int crossMiddle = 0;    // m
    LRectangle buttons[3];  // hit rectangles; empty for a button without label
    int buttonWidths[3] = {0, 0, 0};
    int roomForMessage = 0;  // r
    int messageX = 0, messageY = 0, messageW = 0, messageH = 0;
    bool messageWraps = false;  // trimming 0 and wrapping when true, else one line trimmed (mode 3)
};

// labelWidths: the measured widths of the three labels, negative for a button without label.
// measureOneLine: the message's width on one line; measureWrapped(r, w, h): its size within
// width r.
LInfoBarGeometry LInfoBarLayout(int W, int H, float cw, float ch, bool crossPressed, const float labelWidths[3],
                                float oneLineWidth, const std::function<void(int r, float& w, float& h)>& measureWrapped);

// The button x positions after the message (x of each present button; -1 for none) and the
// drawn rectangle of a button at x with width bw (d: 1 while hot and pressed).
void LInfoBarButtonRect(int x, int bw, float ch, int d, LRectangle& out);

// Hot and pressed through the mouse: commands of buttons 1-3 (in order), then the cross.
class LInfoBarMouse {
public:
    enum Action { kNone = 0,
                  kRepaint = 1,
                  kHide = 2 };
    // What a release does: the bar hides; command is sent when above 0.
    struct Release {
        Action action = kNone;
        int command = 0;
    };
    void SetTargets(const LRectangle rects[4], const int commands[4]);
    // The command under the point (left and top inclusive), -1 for none.
    int HitTest(int x, int y) const;
    // True when hot changed (repaint).
    bool Move(int x, int y);
    void Down(int x, int y);
    Release Up(int x, int y);
    void Out() { hot = -1; }
    int hot = -1;
    int pressed = -1;
    int pressedIndex = -1;  // the target pressed: 0-2 buttons, 3 the cross
    LRectangle targets[4];  // buttons 1-3, cross
    int commands[4] = {-1, -1, -1, 0};
};
