// LPaintControlButton: a rectangle of a painted area drawn as a button (gradient, frame, white
// label), with its pressed and hover flags. Pixels of the area's content.
#pragma once

#include <stdint.h>

class LPaintContext;

struct LPaintControlButtonColours {
    uint8_t top[3];     // the gradient's first row
    uint8_t bottom[3];  // its last row
};

class LPaintControlButton {
public:
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // The gradient for a base colour: darkened by (10, 40, 30) when pressed, else lightened by
    // (30, 30, 30) when hovered; top x 1.05, bottom x 0.87; every channel kept within 0-255.
    LPaintControlButtonColours Colours(uint8_t red, uint8_t green, uint8_t blue) const;
    // Nothing for an empty rectangle.
    void DrawButtonBackground(LPaintContext& ctx, uint8_t red, uint8_t green, uint8_t blue) const;
    // A 1-pixel frame just outside the rectangle ((209, 209, 209) pressed, else (129, 130, 135)),
    // and when pressed a second one on the rectangle itself.
    void DrawFrame(LPaintContext& ctx) const;
    void DrawFrame(LPaintContext& ctx, uint8_t red, uint8_t green, uint8_t blue) const;
    // The text in white, centred both ways.
    void DrawLabel(LPaintContext& ctx, const char* text) const;

    int top = 0, bottom = 0, left = 0, right = 0;
    bool bPressed = false;
    bool bHover = false;
};
