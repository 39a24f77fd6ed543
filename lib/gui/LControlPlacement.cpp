/*
 * Turns the rectangle asked for into the frame to give the platform control, using margins per
 * kind in points that are multiplied by the scale and cut to whole pixels.
 */
#include "gui/LControlPlacement.h"

namespace {

int T(double v) { return static_cast<int>(v); }

}  // namespace

LControlRect LControlPlacementAdjust(LControlPlacementKind kind, const LControlRect& in, double s,
                                     double charHeightPx, double scrollerWidthPt)
{
    LControlRect r = in;
    switch (kind) {
    case kLControlPushButton:
    case kLControlCoolOrCheckButton: {
        // The origin moves back by half the growth, and b / 2 is an integer division: at scale 2 a
        // push button of 100 x 30 at (10, 10) becomes 124 x 36 at (-2, 8).
        int f = kind == kLControlCoolOrCheckButton ? 4 : 12;
        int b = kind == kLControlCoolOrCheckButton ? 4 : 3;
        r.w += T(s * f);
        r.h += T(s * b);
        r.x -= T(s * (f / 2));
        r.y -= T(s * (b / 2));
        break;
    }
    case kLControlComboBox:
        r.w += T(3 * s);
        r.h += T(3 * s);
        break;
    case kLControlPullDownList:
        r.x -= T(3 * s);
        r.w += T(6 * s);
        r.h += T(3 * s);
        break;
    case kLControlVolumeSlider:
        r.y += T(charHeightPx * 0.5 + 0.5);
        break;
    case kLControlTabView:
        r.x -= T(7 * s);
        r.y -= T(6 * s);
        r.w += T(14 * s);
        r.h += T(16 * s);
        break;
    case kLControlGroupBox:
        r.x -= T(6 * s) / 2;
        r.w += T(6 * s);
        break;
    case kLControlScrollBar: {
        int t = T(s * scrollerWidthPt + 0.5);
        // The longer side gives the direction, and a square bar counts as vertical. Only the
        // origin moves; the size is kept.
        if (r.w > r.h) {
            if (r.h > t) r.y -= (r.h - t) / 2;
        } else if (r.w > t) {
            r.x -= (r.w - t) / 2;
        }
        break;
    }
    case kLControlPlain:
        break;
    }
    return r;
}
