// The geometry of a wizard: its size from the largest page, the tab view and the two lines, the
// button row and a page's header. Pixels unless said otherwise. Plain C++.
#pragma once

struct LWizardRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The measures of the wizard's cell cw x ch (pixels): M = [2 cw], G = [0.94 ch], H = [3.13 ch],
// B = [1.23 ch]; [v] is v + 0.5 truncated.
struct LWizardMeasures {
    int m, g, h, b;
};
LWizardMeasures LWizardMeasuresFor(float cw, float ch);

struct LWizardFrame {
    int width = 0, height = 0;  // client area
    LWizardRect tabView;
    LWizardRect line76, line77;
};
LWizardFrame LWizardComputeFrame(float cw, float ch, int largestPageWidth, int largestPageHeight);

// The button widths as measured, in pixels; a button the window lacks measures 0.
struct LWizardButtonWidths {
    int next = 0, finish = 0, back = 0, cancel = 0;
    bool hasHelp = true;
};

// Places do not depend on which buttons show: Next and Finish share one.
struct LWizardButtonPlaces {
    LWizardRect help, next, finish, back, cancel;
};
LWizardButtonPlaces LWizardLayoutButtons(float cw, float ch, double scale, int x, int y, int w, int h,
                                         const LWizardButtonWidths& widths);

// A page's header in points of the flipped header view; cw and ch the page's cell in pixels.
struct LWizardHeaderPlaces {
    int titleX, titleY, subtitleX, subtitleY, labelHeight;
    int pageY;
};
LWizardHeaderPlaces LWizardHeaderFor(float cw, float ch, double scale);
