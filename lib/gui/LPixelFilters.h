// Colour filters over premultiplied 8-bit B, G, R, A pixels, in place. The colour filters work
// on the straight (unpremultiplied) colour and premultiply again; results are clamped to 0..1
// and rounded. Pure code.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Saturation (mix with the luminance 0.2125 R + 0.7154 G + 0.0721 B), then brightness (added),
// then contrast ((v - 0.5) x contrast + 0.5), per colour channel; alpha is kept.
void LPixelColorControls(uint8_t* bgra, size_t count, double saturation, double brightness, double contrast);
// Grey at half opacity: R = G = B = 0.3 R + 0.59 G + 0.11 B, alpha halved.
void LPixelGreyedTransparency(uint8_t* bgra, size_t count);
// Fills with the colour (r, g, b in 0..1) at alpha by source-atop: only the pixels' own
// coverage takes the colour; their alpha stays.
void LPixelFillSourceAtop(uint8_t* bgra, size_t count, double r, double g, double b, double alpha);
