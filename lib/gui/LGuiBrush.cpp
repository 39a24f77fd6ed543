/*
 * Sets a solid brush's colour as the fill of a drawing context, holds a texture brush's image for
 * as long as the brush lives, and finds a gradient's colour by interpolating between neighbouring
 * stops.
 */
#include "gui/LGuiBrush.h"

#include <math.h>

void LGuiBrush::Apply(LCGContextRef cg) const
{
    if (type != kLGuiBrushSolid) return;
    double c[4];
    LGuiColorComponents(colour, c);
    LCGContextSetRGBFillColor(cg, c[0], c[1], c[2], c[3]);
}

void LGuiBrush::Restore(LCGContextRef) const {}

LGuiTextureBrush::LGuiTextureBrush(LCGImageRef img) : LGuiBrush(kLGuiBrushTexture, LGuiColorAlpha())
{
    image = LCGImageRetain(img);
}

LGuiTextureBrush::~LGuiTextureBrush() { LCGImageRelease(image); }

void LGuiGradientColourAt(const LGuiGradientStops& stops, double t, double out[4])
{
    const float kEpsilon = 1.1920929e-7f;
    uint64_t count = stops.stopCount > kLGuiGradientMaxStops ? kLGuiGradientMaxStops : stops.stopCount;
    double c[kLGuiGradientMaxStops][4];
    for (uint64_t i = 0; i < count; ++i)
        LGuiColorComponents(stops.stopColours[i], c[i]);
    if (count == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    if (count == 1) {
        for (int j = 0; j < 4; ++j)
            out[j] = c[0][j];
        return;
    }
    uint64_t k = 1;
    // Ends at the first stop from the second on that is not below t, or at the last; positions
    // must ascend.
    while (k < count - 1 && stops.stopPositions[k] < t)
        ++k;
    double span = (double)stops.stopPositions[k] - stops.stopPositions[k - 1];
    // Stops that coincide would divide by zero, so the earlier one's colour is used.
    double f = fabs(span) < kEpsilon ? 0 : (t - stops.stopPositions[k - 1]) / span;
    for (int j = 0; j < 4; ++j) {
        double v = c[k - 1][j] + (c[k][j] - c[k - 1][j]) * f;
        out[j] = v < 0 ? 0 : (v > 1 ? 1 : v);  // past the end stops the colour runs on; clamp it
    }
}
