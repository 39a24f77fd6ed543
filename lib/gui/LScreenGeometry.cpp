/*
 * Moves rectangles between screen points and the shared pixel plane, and answers monitor and
 * work-area queries on that plane. MapPointsToPixels holds the forward rule, picked by
 * LScreenClassify, and every pixel result comes from it or from the first screen's scaled size.
 * LScreenPixelsToPoints has to undo that rule screen by screen, because a pixel rectangle does not
 * say which screen it lies on. The two must therefore change together, and the first screen in the
 * list anchors both.
 */
#include "gui/LScreenGeometry.h"

#include <math.h>

bool LRectContainsRect(const LRectReal& outer, const LRectReal& inner)
{
    if (inner.IsEmpty()) return false;
    return outer.x <= inner.x && outer.y <= inner.y && inner.MaxX() <= outer.MaxX() && inner.MaxY() <= outer.MaxY();
}

bool LRectContainsPoint(const LRectReal& r, double x, double y)
{
    // Half-open on both axes, so a point on the edge shared by two adjoining screens belongs to
    // just one of them.
    return x >= r.x && x < r.MaxX() && y >= r.y && y < r.MaxY();
}

LRectReal LRectIntersection(const LRectReal& a, const LRectReal& b)
{
    double x0 = fmax(a.x, b.x), y0 = fmax(a.y, b.y);
    double x1 = fmin(a.MaxX(), b.MaxX()), y1 = fmin(a.MaxY(), b.MaxY());
    if (x1 <= x0 || y1 <= y0) return LRectReal{};
    return LRectReal{x0, y0, x1 - x0, y1 - y0};
}

LRectReal LRectUnion(const LRectReal& a, const LRectReal& b)
{
    // An empty side is skipped; otherwise a zero rectangle would stretch the union to the origin.
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    double x0 = fmin(a.x, b.x), y0 = fmin(a.y, b.y);
    double x1 = fmax(a.MaxX(), b.MaxX()), y1 = fmax(a.MaxY(), b.MaxY());
    return LRectReal{x0, y0, x1 - x0, y1 - y0};
}

LRectReal LRectAlignInward(const LRectReal& r, double scale)
{
    if (scale < 1.0) scale = 1.0;
    // At scale 2 a left edge of 10.3 becomes 20.6 pixels, rounds up to 21 and comes back as 10.5.
    double x0 = ceil(r.x * scale) / scale, y0 = ceil(r.y * scale) / scale;
    double x1 = floor(r.MaxX() * scale) / scale, y1 = floor(r.MaxY() * scale) / scale;
    // A rectangle lying inside a single pixel has its edges cross after rounding; it collapses to
    // zero size instead of a negative one.
    if (x1 < x0) x1 = x0;
    if (y1 < y0) y1 = y0;
    return LRectReal{x0, y0, x1 - x0, y1 - y0};
}

LRectReal LRectAlignNearest(const LRectReal& r, double scale)
{
    if (scale < 1.0) scale = 1.0;
    double x0 = floor(r.x * scale + 0.5) / scale, y0 = floor(r.y * scale + 0.5) / scale;
    double x1 = floor(r.MaxX() * scale + 0.5) / scale, y1 = floor(r.MaxY() * scale + 0.5) / scale;
    return LRectReal{x0, y0, x1 - x0, y1 - y0};
}

LRectReal LRectClampToScreen(const LRectReal& frame, const LRectReal& screen)
{
    LRectReal out = frame;
    out.w = fmin(frame.w, screen.w);
    out.h = fmin(frame.h, screen.h);
    // The size is already cut to the screen, so pulling the far edge back cannot push the origin
    // out again. On a screen from 0 to 1000, x 900 with width 300 ends at 1200, is cut to 1000 and
    // gives x 700.
    out.x = fmin(fmax(frame.x, screen.x) + out.w, screen.MaxX()) - out.w;
    out.y = fmin(fmax(frame.y, screen.y) + out.h, screen.MaxY()) - out.h;
    return out;
}

namespace {

double ScaleOf(const LScreenInfo& s) { return s.scale < 1.0 ? 1.0 : s.scale; }

LRectReal MapPointsToPixels(const LScreenInfo* screens, int count, int index, const LRectReal& r)
{
    const LScreenInfo& menu = screens[0];
    double w0 = menu.frame.w, h0 = menu.frame.h, s0 = ScaleOf(menu);
    double s = ScaleOf(screens[index]);
    LRectReal out{r.x * s, (h0 - (r.y + r.h)) * s, r.w * s, r.h * s};
    switch (LScreenClassify(screens, count, index)) {
    case kLScreenRightOfMenuBarScreen:
        // With w0 1440, s0 2 and s 1, x 1500 maps to 2880 + 60 = 2940. Plain x * s would give
        // 1500, inside the first screen's pixels.
        out.x = w0 * s0 + (r.x - w0) * s;
        break;
    case kLScreenBelowMenuBarScreen:
        out.y = h0 * s0 + (-(r.y + r.h)) * s;
        break;
    case kLScreenOther:
        break;
    }
    return out;
}

LRectReal Divide(const LRectReal& r, double s) { return LRectReal{r.x / s, r.y / s, r.w / s, r.h / s}; }

double Area(const LRectReal& r) { return r.w * r.h; }

}  // namespace

LScreenClass LScreenClassify(const LScreenInfo* screens, int count, int index)
{
    // The first screen itself counts as kLScreenOther, whose plain scaling is right for it.
    if (!screens || index <= 0 || index >= count) return kLScreenOther;
    const LRectReal& f = screens[index].frame;
    // Tested first, so a screen both to the right and below follows the right-hand rule and keeps
    // the ordinary y.
    if (f.x >= screens[0].frame.w) return kLScreenRightOfMenuBarScreen;
    if (f.y + f.h <= 0) return kLScreenBelowMenuBarScreen;
    return kLScreenOther;
}

LRectReal LScreenPointsToPixels(const LScreenInfo* screens, int count, const LRectReal& rect, int screenIndex)
{
    if (!screens || count <= 0) return LRectReal{};
    int index = 0;
    if (screenIndex >= 0 && screenIndex < count) {
        index = screenIndex;
    } else {
        for (int i = 0; i < count; i++) {
            if (LRectContainsPoint(screens[i].frame, rect.x, rect.y)) {
                index = i;
                break;
            }
        }
    }
    return MapPointsToPixels(screens, count, index, rect);
}

LRectReal LScreenPixelsToPoints(const LScreenInfo* screens, int count, const LRectReal& p, int* screenOut)
{
    if (screenOut) *screenOut = -1;
    if (!screens || count <= 0) return LRectReal{};
    const LScreenInfo& menu = screens[0];
    double w0 = menu.frame.w, h0 = menu.frame.h, s0 = ScaleOf(menu);
    // Scales first and flips afterwards, since h0 is in points. This result is also the fallback
    // when no screen overlaps.
    LRectReal menuRule = Divide(p, s0);
    menuRule.y = h0 - (menuRule.y + menuRule.h);
    if (count < 2 || LRectContainsRect(menu.frame, menuRule)) {
        if (screenOut) *screenOut = 0;
        return menuRule;
    }
    LRectReal best = menuRule;
    int bestIndex = 0;
    double bestOverlap = Area(LRectIntersection(menuRule, menu.frame));
    for (int i = 1; i < count; i++) {
        const LScreenInfo& sc = screens[i];
        double s = ScaleOf(sc);
        LRectReal c = p;
        switch (LScreenClassify(screens, count, i)) {
        case kLScreenRightOfMenuBarScreen:
            // Exact reverse of the forward rule: the first screen's width comes off in pixels,
            // before the division, and goes back on in points. Pixel 2940 becomes 60, then 1500
            // for w0 1440, s0 2 and s 1.
            c.x -= w0 * s0;
            c = Divide(c, s);
            c.x += w0;
            c.y = h0 - (c.y + c.h);
            break;
        case kLScreenBelowMenuBarScreen:
            c.y -= h0 * s0;
            c = Divide(c, s);
            c.y = -(c.y + c.h);
            break;
        case kLScreenOther:
            c = Divide(c, s);
            c.y = h0 - (c.y + c.h);
            c = LRectAlignInward(c, s);
            break;
        }
        // The first screen in list order that holds the whole rectangle ends the search, whatever
        // partial overlap was found before.
        if (LRectContainsRect(sc.frame, c)) {
            if (screenOut) *screenOut = i;
            return c;
        }
        // Areas are in points, so 100 x 100 overlapping pixels count 10000 on a scale 1 screen but
        // 2500 on a scale 2 screen.
        double overlap = Area(LRectIntersection(c, sc.frame));
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = c;
            bestIndex = i;
        }
    }
    if (!(bestOverlap > 0)) {
        if (screenOut) *screenOut = 0;
        return menuRule;
    }
    if (screenOut) *screenOut = bestIndex;
    return best;
}

LRectangle LScreenMonitorRect(const LScreenInfo* screens, int count, int index)
{
    // Here index is one-based with 0 for the whole desktop, so index == count is valid, unlike in
    // LScreenWorkArea.
    if (!screens || count <= 0 || index < 0 || index > count) return LRectangle{};
    if (index == 0 && count >= 2) {
        double s0 = ScaleOf(screens[0]);
        LRectReal u{0, 0, screens[0].frame.w * s0, screens[0].frame.h * s0};
        for (int i = 1; i < count; i++) {
            if (screens[i].mirrors) continue;
            u = LRectUnion(u, MapPointsToPixels(screens, count, i, screens[i].frame));
        }
        return LRectangleFromReal(u);
    }
    // Index 0 with a single screen also lands here and is raised to that screen.
    int i = index - 1 < 0 ? 0 : index - 1;
    return LRectangleFromReal(MapPointsToPixels(screens, count, i, screens[i].frame));
}

LRectangle LScreenWorkArea(const LScreenInfo* screens, int count, int index)
{
    if (!screens || index < 0 || index >= count) return LRectangle{};
    return LRectangleFromReal(MapPointsToPixels(screens, count, index, screens[index].visibleFrame));
}
