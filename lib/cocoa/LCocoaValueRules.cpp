/*
 * Checks a number against its bounds and words the message that names them.
 */
#include "cocoa/LCocoaValueRules.h"

#include <math.h>
#include <stdio.h>

bool LUpDownValueAccepted(double v, double min, double max, double& limited)
{
    const float kEpsilon = 1.1920929e-7f;
    // Set before the test, so a refused value yields a bound too: 12 in [0, 10] gives 10 and
    // false.
    limited = v < min ? min : v > max ? max
                                      : v;
    if (v >= min && v <= max) return true;
    return fabsf((float)(v - min)) <= kEpsilon || fabsf((float)(v - max)) <= kEpsilon;
}

void LUpDownBoundsText(char* out, size_t size, int digits, double min, double max)
{
    if (!out || size == 0) return;
    snprintf(out, size, "Please input a number between %0.*f and %0.*f", digits, min, digits, max);
}
