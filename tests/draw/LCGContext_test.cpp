// The graphics layer, read back pixel by pixel: expected values worked out by hand from the
// platform's conventions (y up, rows from the top, per-primitive alpha, extend flags).
#include <gtest/gtest.h>

#include <string.h>

#include "LCGContext.h"
#include "LPlatformText.h"

namespace {

// Each test draws into a small bitmap and then checks single pixels, which A, R and B split out of
// a 32-bit value with alpha in the top byte, then red, green and blue. Ctx owns the bitmap for one
// scope, and Flip turns its y axis downwards before anything is drawn that should count from the
// top. Ramp and Cell are callbacks that the shading and pattern tests hand to the graphics layer.
// The text tests can't predict exact glyph pixels, so they find the extent of the ink with InkOf
// and compare that with the measured sizes.
uint32_t A(uint32_t p) { return p >> 24; }
uint32_t R(uint32_t p) { return (p >> 16) & 0xFF; }
uint32_t B(uint32_t p) { return p & 0xFF; }

// Converts to the raw reference, so a Ctx can be passed straight to the drawing calls. The
// destructor releases c, so helpers take a Ctx by reference and not by copy.
struct Ctx {
    explicit Ctx(int w, int h) : c(LCGBitmapContextCreate(w, h)) {}
    ~Ctx() { LCGContextRelease(c); }
    operator LCGContextRef() const { return c; }
    // Rows count from the top of the bitmap whatever the current transform is, so Flip changes
    // where drawing lands but not how results are read.
    uint32_t At(int x, int row) const { return LCGBitmapContextGetPixel(c, x, row); }
    LCGContextRef c;
};

// A flipped context as a view's: origin top left, y down.
void Flip(LCGContextRef c)
{
    // The move has to come before the mirroring: together they map y to height - y, so in a bitmap
    // 4 high y = 1 lands at 3. In the other order the result would be -(y + height), outside the
    // bitmap.
    LCGContextTranslateCTM(c, 0, LCGBitmapContextGetHeight(c));
    LCGContextScaleCTM(c, 1, -1);
}

TEST(LCGContextTest, DeviceSpaceIsYUpAndRowsRunFromTheTop)
{
    Ctx c(4, 4);
    LCGContextSetRGBFillColor(c, 1, 0, 0, 1);
    LCGContextFillRect(c, LCGRectMake(0, 0, 1, 1));
    EXPECT_EQ(0xFFFF0000u, c.At(0, 3));  // (0, 0) is the bottom-left pixel
    EXPECT_EQ(0u, c.At(0, 0));
    Flip(c);
    EXPECT_TRUE(LCGContextIsFlipped(c));
    LCGContextSetRGBFillColor(c, 0, 0, 1, 1);
    LCGContextFillRect(c, LCGRectMake(0, 0, 1, 1));
    // The same unit rectangle that filled row 3 before the flip now fills row 0.
    EXPECT_EQ(0xFF0000FFu, c.At(0, 0));
    LCGAffineTransform t = LCGContextGetCTM(c);
    EXPECT_DOUBLE_EQ(1, t.a);
    EXPECT_DOUBLE_EQ(-1, t.d);
    EXPECT_DOUBLE_EQ(4, t.ty);
}

TEST(LCGContextTest, LineThroughPixelCentresFillsOneRowExactCoordinatesHalfOfTwo)
{
    struct {
        double y;
        // Expected rows, with -1 for none. A line of width 1 at y = 5.5 covers 5 to 6, which is
        // all of row 5; at y = 5.0 it covers 4.5 to 5.5, half of row 4 and half of row 5, so each
        // gets an alpha near 128.
        int full, halfA, halfB;
    } rows[] = {{5.5, 5, -1, -1}, {5.0, -1, 4, 5}};
    for (auto& r : rows) {
        Ctx c(12, 10);
        Flip(c);
        LCGContextSetRGBStrokeColor(c, 0, 0, 0, 1);
        LCGContextSetLineWidth(c, 1);
        LCGContextMoveToPoint(c, 0.5, r.y);
        LCGContextAddLineToPoint(c, 10.5, r.y);
        LCGContextStrokePath(c);
        for (int row = 0; row < 10; ++row) {
            // Column 5 lies well inside the line from 0.5 to 10.5, so its partly covered ends
            // don't affect the reading.
            uint32_t a = A(c.At(5, row));
            if (row == r.full)
                EXPECT_EQ(255u, a) << row;
            else if (row == r.halfA || row == r.halfB)
                EXPECT_NEAR(128, (int)a, 1) << row;
            else
                EXPECT_EQ(0u, a) << row;
        }
    }
}

TEST(LCGContextTest, GlobalAlphaAppliesToEachPrimitiveOnItsOwn)
{
    Ctx c(4, 1);
    LCGContextSetAlpha(c, 0.5);
    LCGContextSetRGBFillColor(c, 1, 1, 1, 1);
    LCGContextFillRect(c, LCGRectMake(0, 0, 2, 1));
    // Overlaps the first rectangle in pixel 1 only. There the alpha becomes 0.5 + 0.5 * (1 - 0.5)
    // = 0.75, about 191 of 255; if both fills were blended as one group it would stay at 128.
    LCGContextFillRect(c, LCGRectMake(1, 0, 2, 1));
    EXPECT_NEAR(128, (int)A(c.At(0, 0)), 1);
    EXPECT_NEAR(191, (int)A(c.At(1, 0)), 1);  // 0.5 over 0.5
    EXPECT_EQ(0u, c.At(3, 0));
    LCGContextSaveGState(c);
    LCGContextSetAlpha(c, 1);
    LCGContextRestoreGState(c);
    EXPECT_DOUBLE_EQ(0.5, LCGContextGetAlpha(c));
}

// Colour function for the shadings: opaque, running from blue at t = 0 to red at t = 1. At t =
// 0.25 it gives red 0.25 and blue 0.75.
struct Ramp {
    static void Eval(void*, const double* in, double* out)
    {
        out[0] = in[0];
        out[1] = 0;
        out[2] = 1 - in[0];
        out[3] = 1;
    }
};

TEST(LCGContextTest, AxialShadingAtSampledPixelsWithItsExtendFlags)
{
    struct {
        bool start, end;
        uint32_t left, right;  // alpha at x = 5 (before the start) and x = 94 (past the end)
    } cases[] = {{true, true, 255, 255}, {false, false, 0, 0}, {true, false, 255, 0}, {false, true, 0, 255}};
    for (auto& k : cases) {
        Ctx c(100, 1);
        LCGFunctionRef f = LCGFunctionCreate(nullptr, Ramp::Eval, nullptr);
        LCGShadingRef s = LCGShadingCreateAxial(LCGPointMake(10, 0), LCGPointMake(90, 0), f, k.start, k.end);
        LCGFunctionRelease(f);  // the shading keeps it
        LCGContextDrawShading(c, s);
        LCGShadingRelease(s);
        EXPECT_EQ(k.left, A(c.At(5, 0)));
        EXPECT_EQ(k.right, A(c.At(94, 0)));
        // An extended side repeats the colour of its end: t = 0 is pure blue, t = 1 pure red.
        if (k.start) EXPECT_EQ(0xFF0000FFu, c.At(5, 0));
        if (k.end) EXPECT_EQ(0xFFFF0000u, c.At(94, 0));
        // Pixel 50 is centred at 50.5: t = 40.5 / 80.
        EXPECT_NEAR(255 * 40.5 / 80, (int)R(c.At(50, 0)), 2);
        // Blue is 1 - t, hence 39.5 / 80. The tolerance of 2 leaves room for rounding and for a
        // sampled colour function.
        EXPECT_NEAR(255 * 39.5 / 80, (int)B(c.At(50, 0)), 2);
    }
}

TEST(LCGContextTest, RadialShadingFromRimToCentre)
{
    // With an odd size, the centre 20.5 falls exactly on the middle of pixel 20.
    Ctx c(41, 41);
    LCGFunctionRef f = LCGFunctionCreate(nullptr, Ramp::Eval, nullptr);
    // Start circle radius 20 (t = 0, blue) to the centre point (t = 1, red).
    LCGShadingRef s = LCGShadingCreateRadial(LCGPointMake(20.5, 20.5), 20, LCGPointMake(20.5, 20.5), 0, f, false, false);
    LCGFunctionRelease(f);
    LCGContextDrawShading(c, s);
    LCGShadingRelease(s);
    EXPECT_GE(R(c.At(20, 20)), 250u);               // centre
    // The middle of pixel 30 is 10 from the centre, half of the radius 20, so t = 0.5.
    EXPECT_NEAR(255 / 2, (int)R(c.At(30, 20)), 4);  // halfway out
    // The middle of the corner pixel is about 28 from the centre, beyond the radius of 20.
    EXPECT_EQ(0u, A(c.At(0, 0)));                   // outside the rim, not extended
}

// Callbacks for an image pattern, with the image itself as info. Draw paints it at its own size
// into one cell; Release gives up the reference that was handed to the pattern.
struct Cell {
    LCGImageRef image;
    static void Draw(void* info, LCGContextRef cell)
    {
        LCGImageRef img = (LCGImageRef)info;
        LCGContextDrawImage(cell, LCGRectMake(0, 0, LCGImageGetWidth(img), LCGImageGetHeight(img)), img);
    }
    static void Release(void* info) { LCGImageRelease((LCGImageRef)info); }
};

TEST(LCGContextTest, PatternTilesTheImageUprightFromTheBaseSpace)
{
    // 2 x 2 image: top row red, green; bottom row blue, white.
    const uint32_t px[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    // The last argument is the row stride: 2 pixels of 4 bytes. On a little-endian machine each
    // 0xAARRGGBB value lies in memory as B, G, R, A.
    LCGImageRef img = LCGImageCreateBGRA(2, 2, (const uint8_t*)px, 8);
    ASSERT_NE(nullptr, img);
    Ctx c(8, 6);
    // The pattern takes over the image reference and drops it through Cell::Release, which is why
    // this test doesn't release img itself.
    LCGPatternRef p = LCGPatternCreate(img, LCGRectMake(0, 0, 2, 2), LCGAffineTransform(), 2, 2, Cell::Draw, Cell::Release);
    Flip(c);  // patterns keep to the base space, not the CTM
    LCGContextSetFillPattern(c, p, 1);
    // The fill below still needs the pattern, so the test relies on the context holding its own
    // reference.
    LCGPatternRelease(p);
    LCGContextFillRect(c, LCGRectMake(0, 0, 8, 6));
    // Tiles repeat every 2 pixels, so row 3, x = 4 expects px[2], blue. The height of 6 is a
    // multiple of 2, so tiles counted from the bottom also start evenly at the top row.
    for (int row = 0; row < 6; ++row)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(px[(row % 2) * 2 + x % 2], c.At(x, row)) << x << "," << row;
}

TEST(LCGContextTest, ImagesDrawUprightOrAsThePlatformDoes)
{
    const uint32_t px[2] = {0xFFFF0000u, 0xFF0000FFu};  // top red, bottom blue
    LCGImageRef img = LCGImageCreateBGRA(1, 2, (const uint8_t*)px, 4);
    {
        Ctx c(1, 2);
        LCGContextDrawImage(c, LCGRectMake(0, 0, 1, 2), img);  // y up: upright
        EXPECT_EQ(px[0], c.At(0, 0));
        EXPECT_EQ(px[1], c.At(0, 1));
    }
    {
        Ctx c(1, 2);
        Flip(c);
        LCGContextDrawImage(c, LCGRectMake(0, 0, 1, 2), img);  // flipped: upside down
        EXPECT_EQ(px[1], c.At(0, 0));
        // Drawn over the upside-down image in the same context; the pixels are opaque, so they
        // replace it completely.
        LCGContextDrawImageUpright(c, LCGRectMake(0, 0, 1, 2), img, LCGRect(), 1);
        EXPECT_EQ(px[0], c.At(0, 0));
        EXPECT_EQ(px[1], c.At(0, 1));
    }
    LCGImageRelease(img);
}

TEST(LCGContextTest, RoundedAndPolygonClips)
{
    Ctx c(20, 20);
    Flip(c);
    // A rounded rectangle of radius 6 over the whole context.
    LCGContextMoveToPoint(c, 6, 0);
    // Each call names a corner and the point to head for next. The first draws a line to (14, 0)
    // and an arc to (20, 6); the fourth ends at (6, 0), where the path began.
    LCGContextAddArcToPoint(c, 20, 0, 20, 20, 6);
    LCGContextAddArcToPoint(c, 20, 20, 0, 20, 6);
    LCGContextAddArcToPoint(c, 0, 20, 0, 0, 6);
    LCGContextAddArcToPoint(c, 0, 0, 20, 0, 6);
    LCGContextClosePath(c);
    LCGContextClip(c);
    LCGContextSetRGBFillColor(c, 0, 0, 0, 1);
    LCGContextFillRect(c, LCGRectMake(0, 0, 20, 20));
    // The corner pixel's nearest point to the arc centre (6, 6) is (1, 1), about 7.1 away and so
    // beyond the radius. The pixel lies wholly outside, and its alpha is exactly 0.
    EXPECT_EQ(0u, A(c.At(0, 0)));
    EXPECT_EQ(0u, A(c.At(19, 19)));
    EXPECT_EQ(255u, A(c.At(10, 0)));
    EXPECT_EQ(255u, A(c.At(0, 10)));
    EXPECT_EQ(255u, A(c.At(10, 10)));

    Ctx t(10, 10);
    Flip(t);
    const LCGPoint tri[] = {{0, 0}, {10, 0}, {0, 10}};
    // Inside the triangle x + y stays below 10: the middle of pixel (1, 1) gives 3, that of (8, 8)
    // gives 17.
    LCGContextAddLines(t, tri, 3);
    LCGContextClosePath(t);
    LCGContextClip(t);
    LCGContextSetRGBFillColor(t, 0, 0, 0, 1);
    LCGContextFillRect(t, LCGRectMake(0, 0, 10, 10));
    EXPECT_EQ(255u, A(t.At(1, 1)));
    EXPECT_EQ(0u, A(t.At(8, 8)));
}

// The rows and columns of the glyphs' ink.
struct Ink {
    // A top of -1 means that no ink was found; left starts huge so that the first inked column
    // replaces it.
    int top = -1, bottom = -1, left = 1 << 30, right = -1;
};
// Scans from the top row down, so the first inked row sets top and each later one moves bottom.
// Alpha of 40 or less is ignored, which keeps faint antialiased edges out of the extent.
Ink InkOf(const Ctx& c, int w, int h)
{
    Ink k;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            if (A(c.At(x, row)) > 40) {
                if (k.top < 0) k.top = row;
                k.bottom = row;
                if (x < k.left) k.left = x;
                if (x > k.right) k.right = x;
            }
    return k;
}
int InkInRow(const Ctx& c, int row, int w)
{
    int n = 0;
    for (int x = 0; x < w; ++x)
        n += A(c.At(x, row)) > 40;
    return n;
}

TEST(LCGContextTest, TextIsUprightInFlippedAndUnflippedContexts)
{
    LPlatformFont font;
    font.pixelSize = 40;
    const double black[4] = {0, 0, 0, 1};
    for (bool flipped : {true, false}) {
        Ctx c(60, 60);
        if (flipped) {
            Flip(c);
            LPlatformTextDraw(c, font, "T", LPlatformTextLayout(), 5, 5, black, false, black, 1, nullptr);
        } else {
            // With y up, 55 is the same height as 5 is with y down, since the bitmap is 60 high.
            LPlatformTextDraw(c, font, "T", LPlatformTextLayout(), 5, 55, black, false, black, 1, nullptr);
        }
        Ink k = InkOf(c, 60, 60);
        ASSERT_GE(k.top, 0) << flipped;
        // The bar of the T is its widest row, at the top; the stem is narrow at the bottom.
        EXPECT_GT(InkInRow(c, k.top + 1, 60), 3 * InkInRow(c, k.bottom - 1, 60)) << flipped;
    }
}

TEST(LCGContextTest, MeasuredSizeHoldsTheDrawnInk)
{
    LPlatformFont font;
    font.pixelSize = 20;
    // Has capitals as well as letters that reach below the baseline, so the height check covers
    // both.
    const char* text = "Hgjy Mirror";
    double w = 0, h = 0;
    LPlatformTextMeasure(font, text, LPlatformTextLayout(), w, h);
    ASSERT_GT(w, 50);
    double ascent, line;
    LPlatformTextFontMetrics(font, ascent, line);
    EXPECT_NEAR(line, h, 0.01);
    Ctx c(200, 60);
    Flip(c);
    const double black[4] = {0, 0, 0, 1};
    LPlatformTextDraw(c, font, text, LPlatformTextLayout(), 10, 10, black, false, black, 1, nullptr);
    Ink k = InkOf(c, 200, 60);
    // One pixel of slack on either side allows for antialiased edges.
    EXPECT_GE(k.left, 10 - 1);
    EXPECT_LE(k.right, 10 + w + 1);
    EXPECT_GE(k.top, 10);
    EXPECT_LE(k.bottom, 10 + h);
    // Ink reaches close to both ends of the measured width.
    EXPECT_LE(k.left, 12);
    EXPECT_GE(k.right, 10 + w - 3);
    // The baseline: the left stem of "H" stands on it.
    int hBottom = -1;
    // Ends with the lowest inked row in the leftmost inked column, which belongs to the stem of
    // the "H".
    for (int row = 0; row < 60; ++row)
        if (A(c.At(k.left, row)) > 40) hBottom = row;
    // Row r covers r to r + 1, so the stem's lower edge is hBottom + 1. It should meet the
    // baseline, the ascent below the text's top at 10.
    EXPECT_NEAR(10 + ascent, hBottom + 1, 1.0);
}

TEST(LCGContextTest, EmptyTextMeasuresZero)
{
    // Starts from 1, so the zeros must have been written by the call.
    double w = 1, h = 1;
    LPlatformTextMeasure(LPlatformFont(), "", LPlatformTextLayout(), w, h);
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
    LPlatformTextMeasure(LPlatformFont(), nullptr, LPlatformTextLayout(), w, h);
    EXPECT_EQ(0, w);
}

}  // namespace
