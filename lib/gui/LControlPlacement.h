// How a control's frame is widened so that its visible outline lands on the rectangle asked
// for (platform controls draw inside a margin). Pure arithmetic; pixels.
#pragma once

enum LControlPlacementKind {
    kLControlPlain = 0,          // no change
    kLControlPushButton,         // push button of the button class (not custom, radio or bezel 6)
    kLControlCoolOrCheckButton,  // cool button, check button or check box
    kLControlComboBox,
    kLControlPullDownList,
    kLControlVolumeSlider,
    kLControlTabView,
    kLControlGroupBox,
    kLControlScrollBar,
};

struct LControlRect {
    int x, y, w, h;
};

// scale: the window's backing scale; charHeightPx: the pixel character cell height (volume
// slider); scrollerWidthPt: the platform scroller width in points (scroll bar). Every product
// is truncated to an integer before it is added or subtracted.
LControlRect LControlPlacementAdjust(LControlPlacementKind kind, const LControlRect& r, double scale,
                                     double charHeightPx, double scrollerWidthPt);
