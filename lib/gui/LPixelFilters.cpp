/*
 * Recolours premultiplied pixels in place. Two of the filters divide the colour by alpha, change
 * it and premultiply it again through the shared helpers, skipping fully transparent pixels; the
 * source-atop fill blends the premultiplied bytes directly.
 */
#include "gui/LPixelFilters.h"

#include <math.h>

namespace {

double LPixelClamp01(double v) { return v < 0 ? 0 : v > 1 ? 1
                                                          : v; }
// A hair over one half, so that sums such as 0.3 + 0.59 + 0.11 round as their exact value.
uint8_t LPixelByte(double v) { return static_cast<uint8_t>(floor(LPixelClamp01(v) * 255 + 0.5 + 1e-9)); }

// Straight colour of one pixel (0..1), or false for a fully transparent one.
bool LPixelUnpremultiply(const uint8_t* p, double& r, double& g, double& b, double& a)
{
    a = p[3] / 255.0;
    // Avoids dividing by zero; r, g and b are left unset, so callers must not use them after
    // false.
    if (p[3] == 0) return false;
    b = p[0] / 255.0 / a;
    g = p[1] / 255.0 / a;
    r = p[2] / 255.0 / a;
    return true;
}

// The colour is clamped before the multiplication, so no stored channel can exceed alpha.
void LPixelPremultiply(uint8_t* p, double r, double g, double b, double a)
{
    a = LPixelClamp01(a);
    p[0] = LPixelByte(LPixelClamp01(b) * a);
    p[1] = LPixelByte(LPixelClamp01(g) * a);
    p[2] = LPixelByte(LPixelClamp01(r) * a);
    p[3] = LPixelByte(a);
}

}  // namespace

void LPixelColorControls(uint8_t* bgra, size_t count, double saturation, double brightness, double contrast)
{
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = bgra + 4 * i;
        double r, g, b, a;
        if (!LPixelUnpremultiply(p, r, g, b, a)) continue;
        double luma = 0.2125 * r + 0.7154 * g + 0.0721 * b;
        double c[3] = {r, g, b};
        // The order matters, and nothing is clamped between the steps. With luma 0.5, v 0.6,
        // saturation 2, brightness 0.1 and contrast 0.5, v goes to 0.7, 0.8 and then 0.65.
        for (double& v : c) {
            v = luma + (v - luma) * saturation;
            v += brightness;
            v = (v - 0.5) * contrast + 0.5;
        }
        LPixelPremultiply(p, c[0], c[1], c[2], a);
    }
}

void LPixelGreyedTransparency(uint8_t* bgra, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = bgra + 4 * i;
        double r, g, b, a;
        if (!LPixelUnpremultiply(p, r, g, b, a)) continue;
        double grey = 0.3 * r + 0.59 * g + 0.11 * b;
        // Opaque white becomes 128 in all four bytes, as 127.5 rounds up.
        LPixelPremultiply(p, grey, grey, grey, a * 0.5);
    }
}

void LPixelFillSourceAtop(uint8_t* bgra, size_t count, double r, double g, double b, double alpha)
{
    alpha = LPixelClamp01(alpha);
    // Stored in the pixels' byte order, so k indexes both arrays.
    double src[3] = {LPixelClamp01(b), LPixelClamp01(g), LPixelClamp01(r)};
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = bgra + 4 * i;
        double da = p[3] / 255.0;
        // Scaling the new colour by da keeps the result premultiplied, and a fully transparent
        // pixel gains no colour.
        for (int k = 0; k < 3; ++k)
            p[k] = LPixelByte(src[k] * alpha * da + p[k] / 255.0 * (1 - alpha));
    }
}
