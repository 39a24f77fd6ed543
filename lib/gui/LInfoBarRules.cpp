/*
 * Holds the bar's arithmetic and click logic without drawing anything. The layout works inwards
 * from the right edge: the cross, the room for the buttons, then the message, and last the button
 * positions that depend on the message's width. The mouse part keeps the latest rectangles and
 * commands from SetTargets; Down remembers which target was pressed, and Up turns that into a
 * click or just a repaint.
 */
#include "gui/LInfoBarRules.h"

#include <math.h>

static int InfoBarCells(float cell, float n) { return (int)(cell * n + 0.5f); }

int LInfoBarHeight(float ch) { return InfoBarCells(ch, 2.375f); }

// Centres message and buttons as one block left of the cross. With W = 800, cw = 8 and one button
// 120 wide, the cross area starts at 752 and e is 120 + 10 + 16 = 146. A message 300 wide then
// starts at (752 - 146 - 300) / 2 = 153 and the button at 479; it ends at 599, again 153 before
// the cross.
LInfoBarGeometry LInfoBarLayout(int W, int H, float cw, float ch, bool crossPressed, const float labelWidths[3],
                                float oneLineWidth, const std::function<void(int r, float& w, float& h)>& measureWrapped)
{
    LInfoBarGeometry g;
    int barHeight = LInfoBarHeight(ch);
    int two = InfoBarCells(cw, 2.0f), gap = InfoBarCells(cw, 1.25f);
    // The cross.
    int c = W - two + (crossPressed ? 1 : 0);
    int unit = InfoBarCells(cw, 1.5f) / 6;
    int l = c - 8 * unit;
    g.crossRight = c;
    g.crossUnit = unit;
    g.crossMiddle = (barHeight - 1) / 2 + (crossPressed ? 1 : 0);
    // The hit area is wider than the drawn cross by two cells on each side and covers the full
    // height.
    g.cross = LRectangle{l - two, 0, c + two, H};
    // The buttons' room.
    int e = 0;
    bool any = false;
    for (int i = 0; i < 3; i++) {
        if (labelWidths[i] < 0) continue;
        int w = (int)ceilf(labelWidths[i]) + 2 * two;
        if (w < InfoBarCells(cw, 15.0f)) w = InfoBarCells(cw, 15.0f);
        g.buttonWidths[i] = w;
        e += w + gap;
        any = true;
    }
    if (any) e += two;
    int crossLeft = g.cross.left;
    g.roomForMessage = crossLeft - e - two;
    // The message.
    float mw = 0, mh = 0;
    if (measureWrapped) measureWrapped(g.roomForMessage, mw, mh);
    int tw = (int)ceilf(mw);
    int th = (int)ceilf(mh);
    // One pixel is kept for the border line at the top, which is also why messageY adds 1.
    if (th > H - 1) th = H - 1;
    g.messageW = tw;
    g.messageH = th;
    g.messageX = (crossLeft - e - tw) / 2;
    g.messageY = (H - 1 - th) / 2 + 1;
    g.messageWraps = g.roomForMessage < oneLineWidth;
    // The buttons follow it.
    int x = g.messageX + tw + (any ? two : 0);
    for (int i = 0; i < 3; i++) {
        if (labelWidths[i] < 0) continue;
        x += gap;
        LInfoBarButtonRect(x, g.buttonWidths[i], ch, 0, g.buttons[i]);
        x += g.buttonWidths[i];
    }
    return g;
}

// For ch = 16 the button is 20 high, from 9 to 29 in a bar of 38. Halving bh makes the height
// even, so an odd bh loses a pixel. d moves the rectangle both right and down.
void LInfoBarButtonRect(int x, int bw, float ch, int d, LRectangle& out)
{
    int bh = InfoBarCells(ch, 1.23f);
    if (InfoBarCells(ch, 1.9f) < bh) bh = InfoBarCells(ch, 1.9f);
    int cy = d + (LInfoBarHeight(ch) - 1) / 2;
    int top = cy + 1 - bh / 2, bottom = cy + bh / 2 + 1;
    out = LRectangle{x + d, top, x + d + bw, bottom};
}

// Leaves hot and the press untouched, so a repaint between press and release does not lose the
// click.
void LInfoBarMouse::SetTargets(const LRectangle rects[4], const int cmds[4])
{
    for (int i = 0; i < 4; i++) {
        targets[i] = rects[i];
        commands[i] = cmds[i];
    }
}

static bool InfoBarHolds(const LRectangle& r, int x, int y)
{
    // Right and bottom are exclusive, so targets that touch never share a pixel.
    return r.right > r.left && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

int LInfoBarMouse::HitTest(int x, int y) const
{
    for (int i = 0; i < 4; i++)
        if (InfoBarHolds(targets[i], x, y)) return commands[i];
    return -1;
}

bool LInfoBarMouse::Move(int x, int y)
{
    int now = HitTest(x, y);
    if (now == hot) return false;
    hot = now;
    return true;
}

void LInfoBarMouse::Down(int x, int y)
{
    // A press that misses every target clears the earlier one, so a later release over a
    // button never clicks it.
    hot = -1;
    pressed = -1;
    pressedIndex = -1;
    for (int i = 0; i < 4; i++)
        if (InfoBarHolds(targets[i], x, y)) {
            hot = pressed = commands[i];
            pressedIndex = i;
            break;
        }
}

LInfoBarMouse::Release LInfoBarMouse::Up(int x, int y)
{
    Release result;
    // Saved before the reset, because the press ends here whatever the outcome. Only a release
    // inside the pressed target counts as a click.
    int index = pressedIndex;
    pressed = -1;
    pressedIndex = -1;
    hot = -1;
    if (index >= 0 && InfoBarHolds(targets[index], x, y)) {
        result.action = kHide;
        result.command = commands[index];
    } else {
        result.action = kRepaint;
    }
    return result;
}
