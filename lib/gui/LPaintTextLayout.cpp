// Wrapping on: trimming 1 breaks lines at characters, 2 at words, 3 at words with an ellipsis
// on the last line that fits, 0 at words, clipped to the box. Wrapping off: trimming 1 and 2
// keep one line clipped at the box, 3 one line ending in an ellipsis, 0 the paragraph default
// (lines broken at words within the box width).
#include "gui/LPaintTextLayout.h"

#include <float.h>

LPlatformTextLayout LPaintTextLayoutFor(const LDrawTextFormat& format, double width, double height)
{
    LPlatformTextLayout l;
    l.width = width;
    l.height = height;
    // Alignments 0 to 2 pass through; any other value, negative ones included, becomes 3.
    l.alignment = (format.alignX >= 0 && format.alignX <= 2) ? format.alignX : 3;
    // Only kLTextSingleLine reaches the second switch, so an unknown wrapping value counts as
    // wrapping on.
    if (format.wrapping != kLTextSingleLine) {
        switch (format.trimming) {
        case kLTrimCharacter: l.lineBreak = kLPlatformTextBreakChar; break;
        case kLTrimEllipsis:
            l.lineBreak = kLPlatformTextBreakWord;
            l.ellipsizeEnd = true;
            break;
        case kLTrimWord: l.lineBreak = kLPlatformTextBreakWord; break;
        default:
            l.lineBreak = kLPlatformTextBreakWord;
            l.clip = true;
            break;
        }
    } else {
        switch (format.trimming) {
        case kLTrimCharacter:
        case kLTrimWord:
            l.lineBreak = kLPlatformTextBreakNone;
            l.clip = true;
            break;
        case kLTrimEllipsis:
            l.lineBreak = kLPlatformTextBreakNone;
            l.ellipsizeEnd = true;
            break;
        // Neither clip nor ellipsizeEnd is set here, so both stay as LPlatformTextLayout
        // initialises them.
        default: l.lineBreak = kLPlatformTextBreakWord; break;
        }
    }
    return l;
}

namespace {

void BoxSize(const LBoundingBox2T<float>& box, double& w, double& h)
{
    // Tested before the subtraction, because the edges of an unbounded box give no usable size; 0
    // is what the layout reads as no limit.
    if (box.IsUnbounded()) {
        w = h = 0;  // no limit
    } else {
        w = (double)box.right - box.left;
        h = (double)box.bottom - box.top;
    }
}

}  // namespace

void LPaintTextMeasure(const LPaintContext& ctx, const char* utf8, const LDrawTextFormat& format,
                       const LBoundingBox2T<float>& box, double& width, double& height)
{
    // Set before the early return, so null or empty text measures 0 by 0.
    width = height = 0;
    if (!utf8 || !*utf8) return;
    double bw, bh;
    BoxSize(box, bw, bh);
    LPlatformTextMeasure(ctx.font, utf8, LPaintTextLayoutFor(format, bw, bh), width, height);
}

void LPaintTextDraw(const LPaintContext& ctx, const char* utf8, const LDrawTextFormat& format,
                    const LBoundingBox2T<float>& box, bool transparent)
{
    if (!ctx.cg || !utf8 || !*utf8) return;
    double bw = (double)box.right - box.left, bh = (double)box.bottom - box.top;
    // A size of 0 would mean no limit to the layout, so an empty box has to stop here. The negated
    // tests also reject inverted boxes and NaN.
    if (!(bw > 0) || !(bh > 0)) return;
    LPlatformTextLayout layout = LPaintTextLayoutFor(format, bw, bh);
    double w = 0, h = 0;
    // Measured with the same layout that is drawn below, so h is the height of the text that
    // appears; only h is used, for the vertical placement.
    LPlatformTextMeasure(ctx.font, utf8, layout, w, h);
    double offset = 0;
    // Any other alignY keeps offset 0, the top. With a box from 10 to 50 and text 16 high,
    // centring gives 12 and draws at 22, bottom gives 24 and draws at 34. Text taller than the box
    // gets a negative offset and starts above it.
    if (format.alignY == kLAlignCentreY)
        offset = (bh - h) / 2;
    else if (format.alignY == kLAlignBottom)
        offset = bh - h;
    double fill[4], outline[4];
    LGuiColorComponents(ctx.textColour, fill);
    LGuiColorComponents(ctx.outlineColour, outline);
    // The save and restore pair keeps the antialiasing change from reaching the caller's later
    // drawing.
    LCGContextSaveGState(ctx.cg);
    LCGContextSetShouldAntialias(ctx.cg, true);
    LPlatformTextDraw(ctx.cg, ctx.font, utf8, layout, box.left, box.top + offset, fill, ctx.bOutline, outline,
                      ctx.outlineWidth, nullptr);
    LCGContextRestoreGState(ctx.cg);
    (void)transparent;
}
