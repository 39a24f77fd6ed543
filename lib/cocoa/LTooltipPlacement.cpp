/*
 * Picks a tooltip position that stays inside the screen rectangle. A place number from 0 to 7
 * fixes both the arrow side and the frame's offset from its anchor point. LTipFits combines the
 * two with the text size, and the placing functions try one place after another through it.
 */
#include "cocoa/LTooltipPlacement.h"

int LTipArrowSideFor(int place)
{
    static const int kSides[] = {3, 1, 2, 6, 4, 5, 7, 8};
    return place >= 0 && place < 8 ? kSides[place] : 0;
}

// Place 1 with a 100 by 30 frame gives (-50, -30): centred on the anchor's x and ending at its y.
void LTipOffsetFor(int place, float w, float h, float& dx, float& dy)
{
    dx = dy = 0;
    switch (place) {
    case 0: dy = -h; break;
    case 1:
        dx = -w / 2;
        dy = -h;
        break;
    case 2:
        dx = -w;
        dy = -h;
        break;
    case 3: break;
    case 4: dx = -w / 2; break;
    case 5: dx = -w; break;
    case 6: dy = -h / 2; break;
    case 7:
        dx = -w;
        dy = -h / 2;
        break;
    default: break;
    }
}

void LTipFullSize(int side, float textW, float textH, float margin, float arrow, float& w, float& h)
{
    w = textW + 2 * margin;
    h = textH + 2 * margin;
    if (side == 1 || side == 4)
        h += arrow;
    else if (side == 7 || side == 8)
        w += arrow;
    else if (side == 2 || side == 3 || side == 5 || side == 6) {
        w += arrow;
        h += arrow;
    }
}

bool LTipFits(int place, float ax, float ay, const LTipShape& shape, const LTipRect& s)
{
    float w, h, dx, dy;
    LTipFullSize(LTipArrowSideFor(place), shape.textW, shape.textH, shape.margin, shape.arrow, w, h);
    LTipOffsetFor(place, w, h, dx, dy);
    float x = ax + dx, y = ay + dy;
    return x >= s.x && y >= s.y && x + w <= s.x + s.w && y + h <= s.y + s.h;
}

bool LTipPlaceAtControl(const LTipRect& c, const LTipShape& shape, const LTipRect& screen, float& ax, float& ay,
                        int& place)
{
    struct Try {
        float x, y;
        int place;
    } tries[] = {{c.x + c.w / 2, c.y, 1}, {c.x + c.w / 2, c.y + c.h, 4}, {c.x, c.y + c.h / 2, 7}, {c.x + c.w, c.y + c.h / 2, 6}};
    // The first fit wins; when none fits, ax, ay and place keep the caller's values.
    for (const Try& t : tries) {
        if (LTipFits(t.place, t.x, t.y, shape, screen)) {
            ax = t.x;
            ay = t.y;
            place = t.place;
            return true;
        }
    }
    return false;
}

int LTipPlaceAtPoint(int current, float ax, float ay, const LTipShape& shape, const LTipRect& screen)
{
    if (LTipFits(current, ax, ay, shape, screen)) return current;
    // Places 6 and 7 are kept when current but not tried here; 0 is also the answer when nothing
    // fits.
    for (int p = 0; p <= 5; p++)
        if (p != current && LTipFits(p, ax, ay, shape, screen)) return p;
    return 0;
}
