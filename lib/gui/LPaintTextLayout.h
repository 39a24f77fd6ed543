// Text of the paint contexts, laid out with the platform's pango layer: the context's font,
// decorations, text colour and outline; the format's alignment, wrapping and trimming; the
// box in the context's top-left coordinates. Measuring and drawing share one layout rule, so
// a painted control's measured text is the text it draws. Usable on any thread.
#pragma once

#include "gui/LDrawTextFormat.h"
#include "gui/LPaintContext.h"

// The laid-out size in device pixels. An unbounded box (see LBoundingBox2T) measures without a
// width or height limit.
void LPaintTextMeasure(const LPaintContext& ctx, const char* utf8, const LDrawTextFormat& format,
                       const LBoundingBox2T<float>& box, double& width, double& height);

// Draws the text in the box, vertically placed by the format. The transparent flag is kept for
// the callers; no background colour is set, so none is painted either way.
void LPaintTextDraw(const LPaintContext& ctx, const char* utf8, const LDrawTextFormat& format,
                    const LBoundingBox2T<float>& box, bool transparent);

// The platform layout a format asks for in a box of width x height (0 for no limit).
LPlatformTextLayout LPaintTextLayoutFor(const LDrawTextFormat& format, double width, double height);
