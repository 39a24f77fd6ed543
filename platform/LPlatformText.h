// Text layout, measuring and drawing with pango over the graphics layer (LCGContext.h), from a
// plain font description. Measuring and drawing use one layout with hinted metrics off, so a
// measured size is the size drawn, at any scale. Works on any thread (one font map per thread).
#pragma once

#include "LCGContext.h"

// A font: family (empty for the system font), size in device pixels, traits, decorations.
struct LPlatformFont {
    char family[260] = {0};
    double pixelSize = 13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

// The family used for an empty family name.
const char* LPlatformTextSystemFamily();

enum LPlatformTextBreak : int {
    kLPlatformTextBreakNone = 0,  // one line per paragraph, never broken
    kLPlatformTextBreakWord = 1,  // lines broken at words (a word longer than the width at characters)
    kLPlatformTextBreakChar = 2,  // lines broken at characters
};

// How one piece of text is laid out. A width or height that is not positive is unlimited.
struct LPlatformTextLayout {
    double width = 0;
    double height = 0;
    int alignment = 0;  // 0 left, 1 centre, 2 right, 3 natural (by the text's direction)
    int lineBreak = kLPlatformTextBreakWord;
    bool ellipsizeEnd = false;  // the last line that fits ends in an ellipsis when text is cut
    bool clip = false;          // drawing is clipped to the width and height
};

// The laid-out size (logical extents: the widest line, the sum of the line heights). With an
// ellipsis or a clip the size is at most the box. 0 x 0 for null or empty text.
void LPlatformTextMeasure(const LPlatformFont& font, const char* utf8, const LPlatformTextLayout& layout, double& width,
                          double& height);

// The ascent (top of the line to the first baseline) and the height of one line of the font.
void LPlatformTextFontMetrics(const LPlatformFont& font, double& ascent, double& lineHeight);

// Draws the text with its layout box's top-left corner at (x, y) in user space, upright on the
// device whether or not the context is flipped (in a y-up space the box extends downwards on
// the device, toward smaller y). Fill colour rgba (components 0..1, times the global alpha);
// with outline, the glyphs are also stroked in outlineRgba at outlineWidth. A background
// colour (when not null) is painted under the glyphs' line boxes first.
void LPlatformTextDraw(LCGContextRef ctx, const LPlatformFont& font, const char* utf8, const LPlatformTextLayout& layout,
                       double x, double y, const double rgba[4], bool outline, const double outlineRgba[4],
                       double outlineWidth, const double* backgroundRgba);
