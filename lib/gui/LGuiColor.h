// Colours of the drawing layer: three 16-bit channels whose high byte is the 8-bit value (200
// is stored 0xC800), and the same with an 8-bit alpha. Drawing uses high byte / 255.
#pragma once

#include <stdint.h>

struct LGuiColorRef {
    uint16_t red = 0, green = 0, blue = 0;
};

struct LGuiColorAlpha {
    LGuiColorRef rgb;
    uint8_t alpha = 255;
};

// A colour from 8-bit values.
inline LGuiColorRef LGuiRGB(uint8_t r, uint8_t g, uint8_t b)
{
    LGuiColorRef c;
    c.red = (uint16_t)(r << 8);
    c.green = (uint16_t)(g << 8);
    c.blue = (uint16_t)(b << 8);
    return c;
}
inline LGuiColorAlpha LGuiRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    LGuiColorAlpha c;
    c.rgb = LGuiRGB(r, g, b);
    c.alpha = a;
    return c;
}

// A channel as a component 0..1 (its high byte / 255).
inline double LGuiColorComponent(uint16_t channel) { return (channel >> 8) / 255.0; }

// r, g, b, a as components 0..1.
inline void LGuiColorComponents(const LGuiColorAlpha& c, double out[4])
{
    out[0] = LGuiColorComponent(c.rgb.red);
    out[1] = LGuiColorComponent(c.rgb.green);
    out[2] = LGuiColorComponent(c.rgb.blue);
    out[3] = c.alpha / 255.0;
}
