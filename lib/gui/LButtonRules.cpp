/*
 * Picks a new button's style, alignment and image position from its id, flags and title, and
 * separately enlarges a button's frame; neither function keeps state.
 */
#include "gui/LButtonRules.h"

LButtonLook LButtonLookFor(int id, const LButtonFlags& flags, bool hasTitle)
{
    LButtonLook look{kLButtonStyleCoolButton, false, false, -1};
    if (id == 'ahlp')
        look.style = kLButtonStyleHelp;
    else if (flags.toggle)
        look.style = kLButtonStyleCheckButton;
    if (flags.imageKind == 1 || flags.imageKind == 2) {
        if (!hasTitle)
            look.imagePosition = 1;
        else if (flags.textPlacement == 0) {
            look.alignLeft = true;
            look.imagePosition = 2;
        } else if (flags.textPlacement == 2) {
            look.textBelowImage = true;
        } else {
            look.imagePosition = 2;
        }
    } else if (flags.textPlacement == 0) {
        look.alignLeft = true;
    } else {
        look.imagePosition = 0;
    }
    return look;
}

void LButtonGrowRect(double& x, double& y, double& w, double& h)
{
    (void)y;
    x -= 2;
    // From x 10, w 80 to x 8, w 84: the right edge moves from 90 to 92.
    w += 4;
    h += 4;
}
