/*
 * Turns brushes, lines, frames and text into calls on the graphics context of a paint context.
 * Both shape fills go through FillShape, which chooses by brush type: solid colours and textures
 * fill the path, while gradients clip to it and draw a shading. Shading functions and patterns own
 * their data, a heap copy or a retained image, and give it back in a release callback. Gradient
 * and texture fills restore the graphics state, but the frame and scale operations leave their
 * changes in the context, so a caller that needs the old state must save it first.
 */
#include "gui/LPaintSurface.h"

#include <math.h>

#include "gui/LPaintTextLayout.h"

namespace {

void GradientEvaluate(void* info, const double* in, double* out)
{
    LGuiGradientColourAt(*(const LGuiGradientStops*)info, in[0], out);
}

void GradientRelease(void* info) { delete (LGuiGradientStops*)info; }

// The shading function over a copy of the brush's stops (the function owns the copy).
LCGFunctionRef GradientFunction(const LGuiGradientStops& stops)
{
    // Copies just the stops part of the brush; the geometry goes into the shading instead.
    // GradientRelease deletes this copy, so it must come from new.
    return LCGFunctionCreate(new LGuiGradientStops(stops), GradientEvaluate, GradientRelease);
}

void DrawLinear(LCGContextRef cg, const LGuiBrushGradientLinear& b)
{
    LCGFunctionRef f = GradientFunction(b);
    // Both ends extend, so the parts of the shape before the start point and beyond the end point
    // are painted too. The caller's clip is what keeps this inside the shape.
    LCGShadingRef s = LCGShadingCreateAxial(LCGPointMake(b.startX, b.startY), LCGPointMake(b.endX, b.endY), f, true, true);
    LCGContextDrawShading(cg, s);
    LCGShadingRelease(s);
    LCGFunctionRelease(f);
}

// An ellipse of the two radii: a circle of the horizontal radius under a vertical scale.
void DrawRadial(LCGContextRef cg, const LGuiBrushGradientRadial& b)
{
    const float kEpsilon = 1.1920929e-7f;
    double ratio = 0, cy = 0;
    if (fabsf(b.radiusX) >= kEpsilon) {
        ratio = b.radiusY / b.radiusX;
        // The centre is divided by the ratio because the scale below multiplies it again: radii 40
        // and 20 with centreY 30 give ratio 0.5 and cy 60, which lands back on 30.
        cy = ratio != 0 ? b.centreY / ratio : 0;
    }
    if (ratio == 0 || b.radiusX <= 0) return;  // nothing to paint
    // Changes the transform without restoring it; FillShape's saved state undoes it. The clip was
    // set before, so it isn't squashed.
    LCGContextScaleCTM(cg, 1, ratio);
    LCGFunctionRef f = GradientFunction(b);
    LCGPoint c = LCGPointMake(b.centreX, cy);
    // Runs from the outer circle (radiusX) inwards to radius 0, so position 0 of the stops is the
    // rim and position 1 the centre.
    LCGShadingRef s = LCGShadingCreateRadial(c, b.radiusX, c, 0, f, true, true);
    LCGContextDrawShading(cg, s);
    LCGShadingRelease(s);
    LCGFunctionRelease(f);
}

void TextureCellDraw(void* info, LCGContextRef cell)
{
    LCGImageRef img = (LCGImageRef)info;
    LCGContextDrawImage(cell, LCGRectMake(0, 0, LCGImageGetWidth(img), LCGImageGetHeight(img)), img);
}

void TextureRelease(void* info) { LCGImageRelease((LCGImageRef)info); }

void InstallTexture(LCGContextRef cg, const LGuiTextureBrush& b)
{
    int w = b.image ? LCGImageGetWidth(b.image) : 0, h = b.image ? LCGImageGetHeight(b.image) : 0;
    if (w <= 0 || h <= 0) {
        // A missing or empty image sets a fully transparent fill, so the fill that follows in
        // FillShape leaves no mark.
        LCGContextSetRGBFillColor(cg, 0, 0, 0, 0);
        return;
    }
    // The retain gives the pattern its own hold on the image, balanced by TextureRelease. The cell
    // and both steps equal the image size, so tiles meet without gaps.
    LCGPatternRef p = LCGPatternCreate(LCGImageRetain(b.image), LCGRectMake(0, 0, w, h), b.patternTransform, w, h,
                                       TextureCellDraw, TextureRelease);
    LCGContextSetFillPattern(cg, p, 1.0);
    LCGPatternRelease(p);
}

// Fills the current path of kind "shape" (rectangle or ellipse) with any brush.
void FillShape(LPaintContext& ctx, const LGuiBrush& brush, LCGRect r, bool ellipse)
{
    LCGContextRef cg = ctx.cg;
    if (!cg) return;
    // Starts a fresh path, dropping any path left in the context. Each case calls it at its own
    // moment, after saving the state or applying the brush.
    auto addShape = [&] {
        LCGContextBeginPath(cg);
        if (ellipse)
            LCGContextAddEllipseInRect(cg, r);
        else
            LCGContextAddRect(cg, r);
    };
    switch (brush.type) {
    case kLGuiBrushSolid:
        brush.Apply(cg);
        addShape();
        LCGContextFillPath(cg);
        brush.Restore(cg);
        break;
    case kLGuiBrushLinearGradient:
    case kLGuiBrushRadialGradient:
        LCGContextSaveGState(cg);
        addShape();
        // A shading ignores the path and fills the whole clip, so the shape has to become the clip
        // first.
        LCGContextClip(cg);
        if (brush.type == kLGuiBrushLinearGradient)
            DrawLinear(cg, static_cast<const LGuiBrushGradientLinear&>(brush));
        else
            DrawRadial(cg, static_cast<const LGuiBrushGradientRadial&>(brush));
        LCGContextRestoreGState(cg);
        break;
    case kLGuiBrushTexture:
        LCGContextSaveGState(cg);
        addShape();
        InstallTexture(cg, static_cast<const LGuiTextureBrush&>(brush));
        LCGContextFillPath(cg);
        LCGContextRestoreGState(cg);
        break;
    default:
        break;
    }
}

struct TwoColours {
    double from[4], to[4];
};

void TwoColourEvaluate(void* info, const double* in, double* out)
{
    const TwoColours* c = (const TwoColours*)info;
    double t = in[0];
    // Linear mix per component: at t = 0.25, a component going from 0.2 to 0.6 gives 0.15 + 0.15 =
    // 0.3.
    for (int i = 0; i < 4; ++i)
        out[i] = c->from[i] * (1 - t) + c->to[i] * t;
}

void TwoColourRelease(void* info) { delete (TwoColours*)info; }

// (1, 1) under the transform, and the reset to a y-up unit space of the Reset modes.
void ScaleStart(LPaintContext& ctx, double& outX, double& outY, int mode)
{
    LCGAffineTransform t = LCGContextGetCTM(ctx.cg);
    // Read before any reset, so the caller gets the point under the old transform.
    outX = t.a + t.c + t.tx;
    outY = t.b + t.d + t.ty;
    if (mode == LPaintSurface::kScaleResetStretch || mode == LPaintSurface::kScaleResetUniform) {
        // Concatenating the inverse cancels the current transform. The next two steps then put the
        // local origin at (tx, ty - 1) and flip y; scale and rotation are gone.
        LCGContextConcatCTM(ctx.cg, LCGAffineTransformInvert(t));
        LCGContextTranslateCTM(ctx.cg, t.tx, t.ty - 1);
        LCGContextScaleCTM(ctx.cg, 1, -1);
    }
}

bool Uniform(int mode)
{
    return mode == LPaintSurface::kScaleResetUniform || mode == LPaintSurface::kScaleKeepUniform;
}

}  // namespace

void LPaintSurface::FillRect(LPaintContext& ctx, const LGuiBrush& brush, float x, float y, float w, float h)
{
    FillShape(ctx, brush, LCGRectMake(x, y, w, h), false);
}

void LPaintSurface::FillEllipse(LPaintContext& ctx, float x, float y, float w, float h, const LGuiBrush& brush)
{
    FillShape(ctx, brush, LCGRectMake(x, y, w, h), true);
}

void LPaintSurface::_FillRectGradient(LPaintContext& ctx, const LGuiColorAlpha& from, const LGuiColorAlpha& to,
                                      bool vertical, int x, int y, int w, int h)
{
    LCGContextRef cg = ctx.cg;
    if (!cg) return;
    // Ownership passes to the shading function, whose release callback deletes the record.
    TwoColours* c = new TwoColours;
    LGuiColorComponents(from, c->from);
    LGuiColorComponents(to, c->to);
    LCGFunctionRef f = LCGFunctionCreate(c, TwoColourEvaluate, TwoColourRelease);
    LCGPoint end = vertical ? LCGPointMake(x, y + h) : LCGPointMake(x + w, y);
    LCGShadingRef s = LCGShadingCreateAxial(LCGPointMake(x, y), end, f, false, false);
    LCGContextSaveGState(cg);
    // Without antialiasing the clip edges stay hard, so adjoining gradient rectangles don't blend
    // at the seam.
    LCGContextSetShouldAntialias(cg, false);
    LCGContextClipToRect(cg, LCGRectMake(x, y, w, h));
    LCGContextDrawShading(cg, s);
    LCGContextRestoreGState(cg);
    LCGShadingRelease(s);
    LCGFunctionRelease(f);
}

void LPaintSurface::DrawLine(LPaintContext& ctx, int x1, int y1, int x2, int y2)
{
    if (!ctx.cg) return;
    // A line one pixel wide at y = 5 then covers 5 to 6 instead of straddling two rows. Colour and
    // width are whatever the context already holds.
    double d = ctx.bExactCoordinates ? 0 : 0.5;
    LCGContextBeginPath(ctx.cg);
    LCGContextMoveToPoint(ctx.cg, x1 + d, y1 + d);
    LCGContextAddLineToPoint(ctx.cg, x2 + d, y2 + d);
    LCGContextStrokePath(ctx.cg);
}

void LPaintSurface::DrawFrameAA(LPaintContext& ctx, const LGuiColorRef& colour, float x, float y, float w, float h,
                                float lineWidth)
{
    if (!ctx.cg) return;
    LCGContextSetRGBStrokeColor(ctx.cg, LGuiColorComponent(colour.red), LGuiColorComponent(colour.green),
                                LGuiColorComponent(colour.blue), 1);
    LCGContextSetLineWidth(ctx.cg, lineWidth);
    LCGContextStrokeRect(ctx.cg, LCGRectMake(x, y, w, h));
}

void LPaintSurface::_DrawText(LPaintContext& ctx, const char* text, float x, float y, float w, float h, int alignX,
                              int alignY, int wrapping, int trimming, bool transparentBackground)
{
    // The negated comparisons also turn away a NaN size.
    if (!text || !*text || !(w > 0) || !(h > 0)) return;
    LDrawTextFormat format;
    format.alignX = alignX;
    format.alignY = alignY;
    format.wrapping = wrapping;
    format.trimming = trimming;
    LBoundingBox2T<float> box;
    box.left = x;
    box.top = y;
    box.right = x + w;
    box.bottom = y + h;
    LPaintTextDraw(ctx, text, format, box, transparentBackground);
}

void LPaintSurface::MeasureText(LPaintContext& ctx, float& outW, float& outH, const char* text,
                                const LBoundingBox2T<float>& box, const LDrawTextFormat& format)
{
    outW = outH = 0;
    if (!text || !*text) return;
    double w = 0, h = 0;
    LPaintTextMeasure(ctx, text, format, box, w, h);
    outW = (float)w;
    outH = (float)h;
}

void LPaintSurface::SetScale(LPaintContext& ctx, double sx, double sy, double& outX, double& outY, int mode)
{
    // On this return outX and outY are not written, so callers should set them beforehand.
    if (sx == 0 || sy == 0 || !ctx.cg) return;
    ScaleStart(ctx, outX, outY, mode);
    if (Uniform(mode)) {
        // The smaller divisor gives the larger factor: sx 2 and sy 4 scale both axes by 0.5.
        double m = 1 / fmin(sx, sy);
        LCGContextScaleCTM(ctx.cg, m, m);
    } else {
        LCGContextScaleCTM(ctx.cg, 1 / sx, 1 / sy);
    }
}

void LPaintSurface::SetScaleFromLogicalExtents(LPaintContext& ctx, double extentW, double extentH, double& outX,
                                               double& outY, int mode)
{
    if (extentW == 0 || extentH == 0 || !ctx.cg) return;
    ScaleStart(ctx, outX, outY, mode);
    if (Uniform(mode)) {
        // Shorter side over longer extent, so the extents fit whichever way they lie: 200 x 100
        // pixels with extents 400 x 50 give 100 / 400 = 0.25.
        double m = fmin(width, height) / fmax(extentW, extentH);
        LCGContextScaleCTM(ctx.cg, m, m);
    } else {
        LCGContextScaleCTM(ctx.cg, width / extentW, height / extentH);
    }
}

void LPaintSurface::GetScale(LPaintContext& ctx, double& outX, double& outY)
{
    LCGAffineTransform t = LCGContextGetCTM(ctx.cg);
    // Reciprocal of the whole current transform, not just of the last SetScale: a factor of 0.5
    // reads as 2, and a flipped axis comes out negative.
    outX = (t.a + t.c) != 0 ? 1 / (t.a + t.c) : 0;
    outY = (t.b + t.d) != 0 ? 1 / (t.b + t.d) : 0;
}
