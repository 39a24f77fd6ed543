/*
 * Computes the wizard's geometry from its cell size, with the frame and the button row built on
 * the same rounded measures so that they fit together.
 */
#include "gui/LWizardLayout.h"

// Rounds to nearest for v of 0 or more only; the cast truncates toward zero, so -1.7 gives -1.
static int Rnd(float v) { return (int)(v + 0.5f); }

static LWizardRect Rect(int x, int y, int w, int h)
{
    LWizardRect r;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    return r;
}

LWizardMeasures LWizardMeasuresFor(float cw, float ch)
{
    LWizardMeasures m;
    m.m = Rnd(2.0f * cw);
    m.g = Rnd(0.94f * ch);
    m.h = Rnd(3.13f * ch);
    m.b = Rnd(1.23f * ch);
    return m;
}

LWizardFrame LWizardComputeFrame(float cw, float ch, int largestPageWidth, int largestPageHeight)
{
    LWizardMeasures k = LWizardMeasuresFor(cw, ch);
    LWizardFrame f;
    f.width = 2 * k.m + largestPageWidth;
    // The six gaps: above the tab view, inside it, two down to line77, one to the buttons and one
    // below them.
    f.height = k.b + largestPageHeight + k.h + 6 * k.g;
    f.tabView = Rect(k.m, k.g, largestPageWidth, largestPageHeight + k.h + k.g);
    int lineHeight = Rnd(0.11f * ch);
    f.line76 = Rect(0, k.g + k.h, f.width, lineHeight);
    f.line77 = Rect(0, largestPageHeight + k.h + 4 * k.g, f.width, lineHeight);
    return f;
}

static int Max(int a, int b) { return a > b ? a : b; }

LWizardButtonPlaces LWizardLayoutButtons(float cw, float ch, double scale, int x, int y, int w, int h,
                                         const LWizardButtonWidths& widths)
{
    LWizardMeasures k = LWizardMeasuresFor(cw, ch);
    LWizardButtonPlaces p;
    x += k.m;
    w -= 2 * k.m;
    int top = y + h - k.b - k.g;
    if (widths.hasHelp) {
        p.help = Rect(x, top, k.b, k.b);
        x += k.b;
        // x and w change by the same amount, so the right edge and the other buttons stay put with
        // or without Help.
        w -= k.b;
    }
    int r = x + w;
    int minimum = Rnd(12.0f * cw);
    int gap = Rnd(1.25f * cw);
    // Buttons run leftward from r. With cw 8, scale 1, r 500 and narrow labels, Next starts at
    // 404, Back at 298, Cancel at 192.
    int nw = Max(Max(widths.next, widths.finish), minimum);
    r -= nw;
    p.next = Rect(r, top, nw, k.b);
    p.finish = p.next;
    r -= gap;
    int bw = Max(widths.back, minimum);
    r -= bw;
    p.back = Rect(r, top, bw, k.b);
    r -= gap;
    int cwid = Max(widths.cancel, (int)(96 * scale));
    r -= cwid;
    p.cancel = Rect(r, top, cwid, k.b);
    return p;
}

LWizardHeaderPlaces LWizardHeaderFor(float cw, float ch, double scale)
{
    if (scale < 1.0) scale = 1.0;
    LWizardHeaderPlaces p;
    p.titleX = (int)(Rnd(2.5f * cw) / scale);
    p.titleY = (int)(Rnd(0.5f * ch) / scale);
    p.subtitleX = (int)(Rnd(5.0f * cw) / scale);
    p.subtitleY = (int)(Rnd(1.67f * ch) / scale);
    p.labelHeight = (int)(Rnd(1.17f * ch) / scale);
    // The 16 is added after the division, so it is in points: ch 16 at scale 2 gives 50 / 2 + 16 =
    // 41.
    p.pageY = (int)(Rnd(3.13f * ch) / scale + 16);
    return p;
}
