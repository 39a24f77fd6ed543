// The style and placement a new button gets from its id and LButtonFlags. Plain C++.
#pragma once

#include "gui/LControlFlags.h"

enum LButtonStyle { kLButtonStyleHelp,
                    kLButtonStyleCheckButton,
                    kLButtonStyleCoolButton };

struct LButtonLook {
    LButtonStyle style;
    bool alignLeft;       // setTextAlignmentLeft
    bool textBelowImage;  // setTextBelowImage
    int imagePosition;    // setImagePosition: 0 none, 1 image only, 2 image left of the text; -1 not sent
};

// id 'ahlp' is the help button; hasTitle: the button's title is not empty.
LButtonLook LButtonLookFor(int id, const LButtonFlags& flags, bool hasTitle);

// The frame of the full AddButton, in points before alignment: 2 more on the left and right,
// 4 more at the bottom.
void LButtonGrowRect(double& x, double& y, double& w, double& h);
