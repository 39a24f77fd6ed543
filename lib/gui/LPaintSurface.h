// LPaintSurface: the drawing operations of painted controls over a paint context's graphics
// context, and the surface part of a paint control (pixel size, scroll offsets, scale
// operations). Coordinates are device pixels, origin top left, y down (the paint-control base
// prepares the transform). Main thread, except the text operations, which work anywhere.
#pragma once

#include "gui/LDrawTextFormat.h"
#include "gui/LGuiBrush.h"
#include "gui/LPaintContext.h"

class LPaintSurface {
public:
    // The scale modes: whether the transform is first reset to a y-up unit space (the "Reset"
    // modes), and whether both axes get one factor (the "Uniform" modes).
    enum ScaleMode : int {
        kScaleResetStretch = 0,
        kScaleKeepStretch = 1,
        kScaleResetUniform = 2,
        kScaleKeepUniform = 3,
    };

    virtual ~LPaintSurface() {}
    virtual int GetScrollOffsetX() { return scrollX; }
    virtual int GetScrollOffsetY() { return scrollY; }
    // Nothing when sx or sy is 0. out receives where (1, 1) lies under the current transform.
    virtual void SetScale(LPaintContext& ctx, double sx, double sy, double& outX, double& outY, int mode);
    // Nothing when an extent is 0; the scale maps the extents onto the pixel size.
    virtual void SetScaleFromLogicalExtents(LPaintContext& ctx, double extentW, double extentH, double& outX, double& outY,
                                            int mode);
    // 1 / (a + c) and 1 / (b + d) of the current transform; 0 where that sum is 0.
    virtual void GetScale(LPaintContext& ctx, double& outX, double& outY);

    // ---- Drawing (all static) ----
    // Solid: fill colour and fill. Gradients: clipped to the rectangle. Texture: the brush's
    // image tiled from the base space. Other brush types draw nothing.
    static void FillRect(LPaintContext& ctx, const LGuiBrush& brush, float x, float y, float w, float h);
    static void FillEllipse(LPaintContext& ctx, float x, float y, float w, float h, const LGuiBrush& brush);
    // A two-colour gradient from the top to the bottom edge (vertical) or the left to the right
    // edge, not extended, aliased; nothing outside the rectangle changes.
    static void _FillRectGradient(LPaintContext& ctx, const LGuiColorAlpha& from, const LGuiColorAlpha& to, bool vertical,
                                  int x, int y, int w, int h);
    // Strokes through pixel centres (+0.5) unless the context asks for exact coordinates.
    static void DrawLine(LPaintContext& ctx, int x1, int y1, int x2, int y2);
    static void DrawFrameAA(LPaintContext& ctx, const LGuiColorRef& colour, float x, float y, float w, float h,
                            float lineWidth);
    // Nothing for null or empty text or a box without area.
    static void _DrawText(LPaintContext& ctx, const char* text, float x, float y, float w, float h, int alignX, int alignY,
                          int wrapping, int trimming, bool transparentBackground);
    // 0 x 0 for empty text.
    static void MeasureText(LPaintContext& ctx, float& outW, float& outH, const char* text,
                            const LBoundingBox2T<float>& box, const LDrawTextFormat& format);

    // Fields, in order: pixel size, scroll offsets (0 for a control that does not scroll).
    int width = 0;
    int height = 0;
    int scrollX = 0;
    int scrollY = 0;
};
