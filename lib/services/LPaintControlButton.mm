#include "services/LPaintControlButton.h"

#include "gui/LPaintContext.h"
#include "gui/LPaintSurface.h"

namespace {

uint8_t ButtonClamp(double v) { return v <= 0 ? 0 : v >= 255 ? 255
                                                             : (uint8_t)v; }

void ButtonStrokeRect(LPaintContext& ctx, uint8_t r, uint8_t g, uint8_t b, double x, double y, double w, double h)
{
    if (!ctx.cg) return;
    LCGContextSetRGBStrokeColor(ctx.cg, r / 255.0, g / 255.0, b / 255.0, 1);
    LCGContextSetLineWidth(ctx.cg, 1);
    LCGContextStrokeRect(ctx.cg, LCGRectMake(x + 0.5, y + 0.5, w - 1, h - 1));
}

}  // namespace

LPaintControlButtonColours LPaintControlButton::Colours(uint8_t red, uint8_t green, uint8_t blue) const
{
    int c[3] = {red, green, blue};
    static const int kDarken[3] = {10, 40, 30};
    for (int i = 0; i < 3; i++)
        c[i] = bPressed ? c[i] - kDarken[i] : bHover ? c[i] + 30
                                                     : c[i];
    LPaintControlButtonColours out;
    for (int i = 0; i < 3; i++) {
        uint8_t base = ButtonClamp(c[i]);
        out.top[i] = ButtonClamp(base * 1.05);
        out.bottom[i] = ButtonClamp(base * 0.87);
    }
    return out;
}

void LPaintControlButton::DrawButtonBackground(LPaintContext& ctx, uint8_t red, uint8_t green, uint8_t blue) const
{
    if (IsEmpty()) return;
    LPaintControlButtonColours c = Colours(red, green, blue);
    LPaintSurface::_FillRectGradient(ctx, LGuiRGBA(c.top[0], c.top[1], c.top[2], 255),
                                     LGuiRGBA(c.bottom[0], c.bottom[1], c.bottom[2], 255), true, left, top, right - left,
                                     bottom - top);
}

void LPaintControlButton::DrawFrame(LPaintContext& ctx) const
{
    if (bPressed)
        DrawFrame(ctx, 209, 209, 209);
    else
        DrawFrame(ctx, 129, 130, 135);
}

void LPaintControlButton::DrawFrame(LPaintContext& ctx, uint8_t red, uint8_t green, uint8_t blue) const
{
    if (IsEmpty()) return;
    ButtonStrokeRect(ctx, red, green, blue, left - 1, top - 1, right - left + 2, bottom - top + 2);
    if (bPressed) ButtonStrokeRect(ctx, red, green, blue, left, top, right - left, bottom - top);
}

void LPaintControlButton::DrawLabel(LPaintContext& ctx, const char* text) const
{
    if (IsEmpty() || !text) return;
    LGuiColorAlpha keep = ctx.textColour;
    ctx.textColour = LGuiRGBA(255, 255, 255, 255);
    LPaintSurface::_DrawText(ctx, text, (float)left, (float)top, (float)(right - left), (float)(bottom - top), 1, 1, 0, 0,
                             true);
    ctx.textColour = keep;
}
