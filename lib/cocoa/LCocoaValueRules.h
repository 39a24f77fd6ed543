// The bounds rule of an up-down box when editing ends. Plain C++.
#pragma once

#include <stddef.h>

// True when v counts as inside [min, max]: inside, or within 1.1920929e-7 of a bound (the
// differences taken in single precision). limited: v held to the bounds.
bool LUpDownValueAccepted(double v, double min, double max, double& limited);
// "Please input a number between %0.*f and %0.*f" with digits fraction digits.
void LUpDownBoundsText(char* out, size_t size, int digits, double min, double max);
