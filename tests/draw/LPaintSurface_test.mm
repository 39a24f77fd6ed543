// The paint surface's operations and the paint pass, headless: pixels read back from a bitmap
// context set up as a flipped view's (top-left origin, y down), expected values by hand.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "gui/LPaintControl.h"
#include "gui/LPaintSurface.h"

namespace {

uint32_t A(uint32_t p) { return p >> 24; }
uint32_t R(uint32_t p) { return (p >> 16) & 0xFF; }
uint32_t B(uint32_t p) { return p & 0xFF; }

// A flipped pixel context of w x h, as a paint pass sees it at scale 1.
struct Surface {
    Surface(int w, int h) : cg(LCGBitmapContextCreate(w, h)), w(w), h(h)
    {
        LCGContextTranslateCTM(cg, 0, h);
        LCGContextScaleCTM(cg, 1, -1);
        ctx.cg = cg;
        ctx.rect.width = w;
        ctx.rect.height = h;
    }
    ~Surface() { LCGContextRelease(cg); }
    uint32_t At(int x, int y) const { return LCGBitmapContextGetPixel(cg, x, y); }
    // The ink rows and columns (alpha above 40).
    void Ink(int& top, int& bottom, int& left, int& right) const
    {
        top = bottom = right = -1;
        left = 1 << 30;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (A(At(x, y)) > 40) {
                    if (top < 0) top = y;
                    bottom = y;
                    left = x < left ? x : left;
                    right = x > right ? x : right;
                }
    }
    LCGContextRef cg;
    int w, h;
    LPaintContext ctx;
};

TEST(LPaintSurfaceTest, SolidBrushUsesTheHighByteOfEachChannel)
{
    Surface s(4, 4);
    LGuiSolidBrush brush(LGuiRGBA(200, 200, 200, 255));
    EXPECT_EQ(0xC800, brush.colour.rgb.red);
    LPaintSurface::FillRect(s.ctx, brush, 1, 1, 2, 2);
    EXPECT_EQ(0xFFC8C8C8u, s.At(1, 1));
    EXPECT_EQ(0u, s.At(0, 0));
    EXPECT_EQ(0u, s.At(3, 3));
    LPaintSurface::FillRect(s.ctx, LGuiTransparentBrush(), 0, 0, 4, 4);
    EXPECT_EQ(0xFFC8C8C8u, s.At(1, 1));
}

TEST(LPaintSurfaceTest, DrawLineFillsOneRowAndTheExactFormHalfOfTwo)
{
    for (bool exact : {false, true}) {
        Surface s(12, 10);
        s.ctx.bExactCoordinates = exact;
        LCGContextSetLineWidth(s.cg, 1);
        LPaintSurface::DrawLine(s.ctx, 0, 5, 10, 5);
        for (int y = 0; y < 10; ++y) {
            int a = (int)A(s.At(5, y));
            if (!exact)
                EXPECT_EQ(y == 5 ? 255 : 0, a) << y;
            else if (y == 4 || y == 5)
                EXPECT_NEAR(128, a, 1) << y;
            else
                EXPECT_EQ(0, a) << y;
        }
        // Through pixel centres the line starts half-way into pixel 0 and ends half-way into 10.
        if (!exact) {
            EXPECT_NEAR(128, (int)A(s.At(0, 5)), 1);
            EXPECT_EQ(255u, A(s.At(9, 5)));
            EXPECT_NEAR(128, (int)A(s.At(10, 5)), 1);
        }
    }
}

TEST(LPaintSurfaceTest, FrameAndEllipse)
{
    Surface s(12, 12);
    // A frame through pixel centres: one-pixel edges, opaque, inside untouched.
    LPaintSurface::DrawFrameAA(s.ctx, LGuiRGB(255, 0, 0), 2.5f, 2.5f, 6, 6, 1);
    EXPECT_EQ(0xFFFF0000u, s.At(2, 2));
    EXPECT_EQ(0xFFFF0000u, s.At(8, 5));
    EXPECT_EQ(0xFFFF0000u, s.At(5, 8));
    EXPECT_EQ(0u, s.At(5, 5));
    EXPECT_EQ(0u, s.At(1, 5));
    Surface e(20, 20);
    LPaintSurface::FillEllipse(e.ctx, 0, 0, 20, 10, LGuiSolidBrush(LGuiRGBA(0, 0, 255, 255)));
    EXPECT_EQ(0xFF0000FFu, e.At(10, 5));
    EXPECT_EQ(0xFF0000FFu, e.At(1, 5));
    EXPECT_EQ(0u, e.At(1, 1));  // outside the curve
    EXPECT_EQ(0u, e.At(10, 12));
}

TEST(LPaintSurfaceTest, FillRectGradientLeavesEverythingOutsideItsRectangle)
{
    Surface s(40, 30);
    LGuiSolidBrush green(LGuiRGBA(0, 255, 0, 255));
    LPaintSurface::FillRect(s.ctx, green, 0, 0, 40, 30);
    LPaintSurface::_FillRectGradient(s.ctx, LGuiRGBA(255, 0, 0, 255), LGuiRGBA(0, 0, 255, 255), true, 10, 10, 20, 10);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inside = x >= 10 && x < 30 && y >= 10 && y < 20;
            if (!inside) ASSERT_EQ(0xFF00FF00u, s.At(x, y)) << x << "," << y;
        }
    // Row 10 is centred at t = 0.05, row 19 at t = 0.95.
    EXPECT_NEAR(242, (int)R(s.At(15, 10)), 2);
    EXPECT_NEAR(13, (int)R(s.At(15, 19)), 2);
    EXPECT_NEAR(242, (int)B(s.At(15, 19)), 2);
    // Horizontal: column 10 nearly red, column 29 nearly blue.
    LPaintSurface::_FillRectGradient(s.ctx, LGuiRGBA(255, 0, 0, 255), LGuiRGBA(0, 0, 255, 255), false, 10, 10, 20, 10);
    EXPECT_GT(R(s.At(10, 15)), 240u);
    EXPECT_GT(B(s.At(29, 15)), 240u);
    EXPECT_EQ(0xFF00FF00u, s.At(9, 15));
    EXPECT_EQ(0xFF00FF00u, s.At(30, 15));
}

LGuiGradientStops Stops(std::initializer_list<std::pair<float, uint8_t>> s)
{
    LGuiGradientStops g;
    for (auto& p : s) {
        g.stopPositions[g.stopCount] = p.first;
        g.stopColours[g.stopCount] = LGuiRGBA(p.second, 0, 255 - p.second, 255);
        ++g.stopCount;
    }
    return g;
}

TEST(LPaintSurfaceTest, StopInterpolationTable)
{
    struct {
        const char* what;
        LGuiGradientStops stops;
        double t, red;
    } cases[] = {
        {"between two stops", Stops({{0, 0}, {1, 255}}), 0.25, 0.25},
        {"at an inner stop", Stops({{0, 0}, {0.5, 100}, {1, 255}}), 0.5, 100 / 255.0},
        {"two last stops at one position: the earlier", Stops({{0, 0}, {0.5, 100}, {0.5, 255}}), 0.5, 100 / 255.0},
        {"past those: f = 0", Stops({{0, 0}, {0.5, 100}, {0.5, 255}}), 0.8, 100 / 255.0},
        {"last stop below 1 runs on", Stops({{0, 0}, {0.5, 100}}), 0.75, 150 / 255.0},
        {"and is clamped", Stops({{0, 0}, {0.5, 200}}), 1.0, 1.0},
        {"before the first, clamped", Stops({{0.5, 0}, {1, 255}}), 0.0, 0.0},
    };
    for (auto& c : cases) {
        double out[4];
        LGuiGradientColourAt(c.stops, c.t, out);
        EXPECT_NEAR(c.red, out[0], 1e-6) << c.what;
        EXPECT_GE(out[2], 0) << c.what;
        EXPECT_LE(out[2], 1) << c.what;
        EXPECT_DOUBLE_EQ(1, out[3]) << c.what;
    }
    // Entries past the count are never read.
    LGuiGradientStops g = Stops({{0, 0}, {0.5, 100}});
    g.stopPositions[2] = 0.6f;
    g.stopColours[2] = LGuiRGBA(0, 0, 0, 0);
    double out[4];
    LGuiGradientColourAt(g, 0.55, out);
    EXPECT_NEAR(110 / 255.0, out[0], 1e-6);
    EXPECT_DOUBLE_EQ(1, out[3]);
}

TEST(LPaintSurfaceTest, LinearBrushIsClippedAndExtendedPastItsEnds)
{
    Surface s(40, 4);
    LGuiBrushGradientLinear b;
    static_cast<LGuiGradientStops&>(b) = Stops({{0, 0}, {1, 255}});
    b.startX = 10;
    b.endX = 30;
    LPaintSurface::FillRect(s.ctx, b, 0, 1, 40, 2);
    EXPECT_EQ(0xFF0000FFu, s.At(2, 1));   // before the start: the first colour
    EXPECT_EQ(0xFFFF0000u, s.At(37, 2));  // past the end: the last colour
    EXPECT_NEAR(255 * 10.5 / 20, (int)R(s.At(20, 1)), 2);
    EXPECT_EQ(0u, s.At(20, 0));  // outside the rectangle
    EXPECT_EQ(0u, s.At(20, 3));
}

TEST(LPaintSurfaceTest, RadialBrushPaintsAnEllipseOfTheTwoRadii)
{
    Surface s(60, 40);
    LGuiBrushGradientRadial b;
    static_cast<LGuiGradientStops&>(b) = Stops({{0, 0}, {1, 255}});  // rim blue, centre red
    b.centreX = 30;
    b.centreY = 20;
    b.radiusX = 20;
    b.radiusY = 10;
    LPaintSurface::FillRect(s.ctx, b, 0, 0, 60, 40);
    EXPECT_GT(R(s.At(30, 20)), 230u);
    // Half-way out along each axis: the same colour.
    EXPECT_NEAR((int)R(s.At(40, 20)), (int)R(s.At(30, 25)), 14);
    EXPECT_NEAR(128, (int)R(s.At(40, 20)), 14);
    // Outside the rim the first colour, extended.
    EXPECT_EQ(0xFF0000FFu, s.At(2, 2));
    // A horizontal radius of 0 paints nothing.
    Surface z(10, 10);
    b.radiusX = 0;
    LPaintSurface::FillRect(z.ctx, b, 0, 0, 10, 10);
    EXPECT_EQ(0u, z.At(5, 5));
}

TEST(LPaintSurfaceTest, TextureBrushTilesItsImage)
{
    const uint32_t px[2] = {0xFFFF0000u, 0xFF0000FFu};  // a 2 x 1 image: red, blue
    LCGImageRef img = LCGImageCreateBGRA(2, 1, (const uint8_t*)px, 8);
    LGuiTextureBrush b(img);
    LCGImageRelease(img);
    Surface s(9, 3);
    LPaintSurface::FillRect(s.ctx, b, 1, 0, 7, 3);
    for (int x = 1; x < 8; ++x)
        EXPECT_EQ(px[x % 2], s.At(x, 1)) << x;
    EXPECT_EQ(0u, s.At(0, 1));
    EXPECT_EQ(0u, s.At(8, 1));
}

// ---- Text ----

TEST(LPaintSurfaceTest, EmptyTextOrEmptyBoxDrawsNothing)
{
    Surface s(50, 30);
    LPaintSurface::_DrawText(s.ctx, "", 0, 0, 50, 30, 0, 0, 0, 0, true);
    LPaintSurface::_DrawText(s.ctx, nullptr, 0, 0, 50, 30, 0, 0, 0, 0, true);
    LPaintSurface::_DrawText(s.ctx, "Hi", 0, 0, 0, 30, 0, 0, 0, 0, true);
    LPaintSurface::_DrawText(s.ctx, "Hi", 0, 0, 50, -1, 0, 0, 0, 0, true);
    int t, b, l, r;
    s.Ink(t, b, l, r);
    EXPECT_EQ(-1, t);
    float w = 1, h = 1;
    LPaintSurface::MeasureText(s.ctx, w, h, "", LBoundingBox2T<float>(), LDrawTextFormat());
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
}

TEST(LPaintSurfaceTest, AnEmptyBoxMeasuresWithoutLimit)
{
    Surface s(10, 10);
    const char* text = "A sentence long enough to wrap in a narrow box of text";
    LDrawTextFormat wrap;
    wrap.wrapping = 1;
    float w0, h0, w1, h1;
    LPaintSurface::MeasureText(s.ctx, w0, h0, text, LBoundingBox2T<float>(), wrap);
    LBoundingBox2T<float> narrow;
    narrow.right = 60;
    narrow.bottom = 1000;
    LPaintSurface::MeasureText(s.ctx, w1, h1, text, narrow, wrap);
    EXPECT_GT(w0, 200);
    EXPECT_LE(w1, 60);
    EXPECT_GT(h1, 3 * h0);
}

TEST(LPaintSurfaceTest, TextSitsOnItsBaselineAtTheTopCentreOrBottom)
{
    double ascent, line;
    LPlatformTextFontMetrics(LPaintContextDefaultFont(), ascent, line);
    struct {
        int alignY;
        double offset;  // of the text's top from the box's top
    } cases[] = {{0, 0}, {1, (60 - line) / 2}, {2, 60 - line}};
    for (auto& c : cases) {
        Surface s(100, 80);
        LPaintSurface::_DrawText(s.ctx, "HHH", 10, 10, 80, 60, 0, c.alignY, 0, 0, true);
        int t, b, l, r;
        s.Ink(t, b, l, r);
        ASSERT_GE(t, 0) << c.alignY;
        // "H" stands on the baseline: its last ink row ends there.
        EXPECT_NEAR(10 + c.offset + ascent, b + 1, 1.0) << c.alignY;
        EXPECT_GE(l, 10);
    }
}

TEST(LPaintSurfaceTest, TrimmingOneClipsAndThreeEndsInAnEllipsis)
{
    const char* text = "Mmmmmmmmmmmmmmmmmmmmmmmmmmmmmm wide";
    LDrawTextFormat one;
    one.trimming = 1;
    float fullW, fullH;
    {
        Surface s(10, 10);
        LPaintSurface::MeasureText(s.ctx, fullW, fullH, text, LBoundingBox2T<float>(), one);
        ASSERT_GT(fullW, 150);
    }
    for (int trimming : {1, 3}) {
        Surface s(200, 40);
        LPaintSurface::_DrawText(s.ctx, text, 10, 5, 100, 30, 0, 0, 0, trimming, true);
        int t, b, l, r;
        s.Ink(t, b, l, r);
        ASSERT_GE(t, 0);
        EXPECT_LE(r, 110) << trimming;        // nothing past the box
        EXPECT_GE(r, 95) << trimming;         // drawn up to near its end
        EXPECT_LT(b, 5 + fullH) << trimming;  // one line
        LDrawTextFormat f;
        f.trimming = trimming;
        LBoundingBox2T<float> box;
        box.left = 10;
        box.top = 5;
        box.right = 110;
        box.bottom = 35;
        float w, h;
        LPaintSurface::MeasureText(s.ctx, w, h, text, box, f);
        EXPECT_LE(w, 100) << trimming;
        EXPECT_NEAR(fullH, h, 0.5) << trimming;
    }
    // The ellipsis: three dots at the end leave gaps in the last columns of the middle row.
    Surface s(200, 40);
    LPaintSurface::_DrawText(s.ctx, text, 10, 5, 100, 30, 0, 0, 0, 3, true);
    int t, b, l, r;
    s.Ink(t, b, l, r);
    float ew, eh;
    LPaintSurface::MeasureText(s.ctx, ew, eh, "\u2026", LBoundingBox2T<float>(), LDrawTextFormat());
    int runs = 0;
    bool in = false;
    for (int x = r - (int)ew + 2; x <= r; ++x) {
        bool ink = A(s.At(x, b)) > 40 || A(s.At(x, b - 1)) > 40;
        if (ink && !in) ++runs;
        in = ink;
    }
    EXPECT_EQ(3, runs);
}

TEST(LPaintSurfaceTest, MeasuredSizeMatchesTheDrawnInk)
{
    Surface s(300, 60);
    const char* text = "Measure me, Quickly";
    float w, h;
    LPaintSurface::MeasureText(s.ctx, w, h, text, LBoundingBox2T<float>(), LDrawTextFormat());
    LPaintSurface::_DrawText(s.ctx, text, 5, 5, w, h, 0, 0, 0, 0, true);
    int t, b, l, r;
    s.Ink(t, b, l, r);
    EXPECT_NEAR(5 + w, r + 1, 2.5);
    EXPECT_NEAR(5, l, 2);
    EXPECT_GE(t, 5);
    EXPECT_LE(b, 5 + h);
}

TEST(LPaintSurfaceTest, TextOnAnotherThreadDoesNotDisturbTheMainThreadsText)
{
    auto measure = [](const char* text) {
        LPaintContext ctx;
        float w, h;
        LPaintSurface::MeasureText(ctx, w, h, text, LBoundingBox2T<float>(), LDrawTextFormat());
        return std::make_pair(w, h);
    };
    const auto mainOne = measure("The main thread's line"), otherOne = measure("Another thread, other words");
    bool otherStable = true;
    std::thread other([&] {
        Surface s(300, 40);
        for (int i = 0; i < 200; ++i) {
            LPaintSurface::_DrawText(s.ctx, "Another thread, other words", 0, 0, 300, 40, 0, 0, 0, 0, true);
            otherStable = otherStable && measure("Another thread, other words") == otherOne;
        }
    });
    bool mainStable = true;
    for (int i = 0; i < 200; ++i)
        mainStable = mainStable && measure("The main thread's line") == mainOne;
    other.join();
    EXPECT_TRUE(mainStable);
    EXPECT_TRUE(otherStable);
}

// ---- Scale operations ----

struct SurfaceOnly : LPaintSurface {};

TEST(LPaintSurfaceTest, ScaleOperations)
{
    Surface s(100, 50);
    SurfaceOnly surf;
    surf.width = 100;
    surf.height = 50;
    double ox = -1, oy = -1;
    surf.SetScale(s.ctx, 0, 2, ox, oy, 0);
    EXPECT_EQ(-1, ox);  // nothing for a zero factor
    // Flipped CTM (1, 0, 0, -1, 0, 50): (1, 1) lies at (1, 49).
    surf.SetScale(s.ctx, 2, 4, ox, oy, LPaintSurface::kScaleKeepStretch);
    EXPECT_DOUBLE_EQ(1, ox);
    EXPECT_DOUBLE_EQ(49, oy);
    LCGAffineTransform t = LCGContextGetCTM(s.cg);
    EXPECT_DOUBLE_EQ(0.5, t.a);
    EXPECT_DOUBLE_EQ(-0.25, t.d);
    double gx, gy;
    surf.GetScale(s.ctx, gx, gy);
    EXPECT_DOUBLE_EQ(2, gx);
    EXPECT_DOUBLE_EQ(-4, gy);
    // A reset mode starts from a y-up unit space at the old origin, one pixel down.
    surf.SetScaleFromLogicalExtents(s.ctx, 10, 20, ox, oy, LPaintSurface::kScaleResetUniform);
    t = LCGContextGetCTM(s.cg);
    EXPECT_DOUBLE_EQ(2.5, t.a);   // min(100, 50) / max(10, 20)
    EXPECT_DOUBLE_EQ(-2.5, t.d);  // flipped
    EXPECT_DOUBLE_EQ(49, t.ty);
    // GetScale is 0 where a + c or b + d is 0.
    LCGContextConcatCTM(s.cg, LCGAffineTransformMake(1, 1, -1, 1, 0, 0));
    surf.GetScale(s.ctx, gx, gy);
    EXPECT_EQ(0, gx);
}

TEST(LPaintSurfaceTest, ClientAreaWithoutAViewIsThePaintRectangle)
{
    LPaintContext ctx;
    ctx.rect.width = 100.7;
    ctx.rect.height = 50.2;
    int w, h;
    ctx.GetClientAreaDimensions(w, h);
    EXPECT_EQ(100, w);
    EXPECT_EQ(50, h);
}

// ---- The paint pass ----

class RecordingControl : public LPaintControl {
public:
    void Paint(LPaintContext& ctx) override
    {
        rect = ctx.rect;
        initial = ctx.initialTransform;
        ++paints;
        LPaintSurface::FillRect(ctx, LGuiSolidBrush(LGuiRGBA(0, 0, 0, 255)), (float)ctx.rect.x, (float)ctx.rect.y,
                                (float)ctx.rect.width, (float)ctx.rect.height);
    }
    LPaintRect rect;
    LCGAffineTransform initial;
    int paints = 0;
};

// A surface as the paint view gives it: points of a flipped view at the backing scale.
LCGContextRef ViewSurface(int wPoints, int hPoints, double scale)
{
    LCGContextRef cg = LCGBitmapContextCreate((int)(wPoints * scale), (int)(hPoints * scale));
    LCGContextTranslateCTM(cg, 0, hPoints * scale);
    LCGContextScaleCTM(cg, scale, -scale);
    return cg;
}

TEST(LPaintControlPassTest, AtScaleTwoTheDirtyPointsBecomePixelsDrawnOneToOne)
{
    RecordingControl pc;
    pc.bDimWhenDisabled = false;
    LCGContextRef cg = ViewSurface(50, 30, 2);
    pc.PaintPass(cg, NSMakeRect(10, 10, 20, 5), 2);
    EXPECT_EQ(1, pc.paints);
    EXPECT_DOUBLE_EQ(20, pc.rect.x);
    EXPECT_DOUBLE_EQ(20, pc.rect.y);
    EXPECT_DOUBLE_EQ(40, pc.rect.width);
    EXPECT_DOUBLE_EQ(10, pc.rect.height);
    EXPECT_DOUBLE_EQ(1, pc.initial.a);
    EXPECT_DOUBLE_EQ(-1, pc.initial.d);
    // The fill covered pixels 20..59 x 20..29 exactly.
    for (int y = 18; y < 32; ++y)
        for (int x = 18; x < 62; ++x) {
            bool inside = x >= 20 && x < 60 && y >= 20 && y < 30;
            ASSERT_EQ(inside ? 0xFF000000u : 0u, LCGBitmapContextGetPixel(cg, x, y)) << x << "," << y;
        }
    // The pass leaves the surface's state as it was.
    LCGAffineTransform t = LCGContextGetCTM(cg);
    EXPECT_DOUBLE_EQ(2, t.a);
    EXPECT_DOUBLE_EQ(1, LCGContextGetAlpha(cg));
    LCGContextRelease(cg);
}

TEST(LPaintControlPassTest, AControlWithoutAnEnabledViewIsDimmedUnlessAsked)
{
    for (bool dim : {true, false}) {
        RecordingControl pc;
        pc.bDimWhenDisabled = dim;
        LCGContextRef cg = ViewSurface(10, 10, 1);
        pc.PaintPass(cg, NSMakeRect(0, 0, 10, 10), 1);
        EXPECT_NEAR(dim ? 128 : 255, (int)A(LCGBitmapContextGetPixel(cg, 5, 5)), 1) << dim;
        LCGContextRelease(cg);
    }
}

TEST(LPaintControlPassTest, CornerRadiusClipsToARoundedRectangleInsetByOnePixel)
{
    RecordingControl pc;
    pc.bDimWhenDisabled = false;
    pc.cornerRadius = 6;
    pc.width = 30;
    pc.height = 20;
    LCGContextRef cg = ViewSurface(30, 20, 1);
    pc.PaintPass(cg, NSMakeRect(0, 0, 30, 20), 1);
    auto a = [&](int x, int y) { return (int)A(LCGBitmapContextGetPixel(cg, x, y)); };
    EXPECT_EQ(0, a(0, 10));  // the inset column
    EXPECT_EQ(0, a(29, 10));
    EXPECT_EQ(0, a(15, 0));  // the inset row
    EXPECT_EQ(0, a(1, 1));   // a corner
    EXPECT_EQ(0, a(28, 18));
    EXPECT_EQ(255, a(15, 10));
    EXPECT_EQ(255, a(1, 10));
    EXPECT_EQ(255, a(15, 1));
    LCGContextRelease(cg);
}

}  // namespace
