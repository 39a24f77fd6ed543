// pango-cairo text: a layout made from a per-thread font map with fixed font options (hinting
// and hinted metrics off), so layout does not depend on the target surface or its transform.
#include "LPlatformText.h"

#include <cairo.h>
#include <math.h>
#include <pango/pangocairo.h>
#include <string.h>

namespace {

// Built once on first use (a thread-safe static) and kept for the life of the process; afterwards
// the options are only read, so threads can share them.
const cairo_font_options_t* FixedFontOptions()
{
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        return o;
    }();
    return options;
}

// A layout owning its own context; the caller unrefs it.
PangoLayout* MakeLayout(const LPlatformFont& font, const char* utf8, const LPlatformTextLayout& box)
{
    PangoFontMap* map = pango_cairo_font_map_get_default();  // one per thread
    // A fresh context for each layout keeps these font options and the rounding setting from
    // affecting other users of the thread's font map.
    PangoContext* pc = pango_font_map_create_context(map);
    pango_cairo_context_set_font_options(pc, FixedFontOptions());
    // Without rounding, glyphs keep fractional positions, so line widths do not jump to whole
    // units.
    pango_context_set_round_glyph_positions(pc, FALSE);
    PangoLayout* layout = pango_layout_new(pc);
    // The layout holds its own reference to the context, so this one can go.
    g_object_unref(pc);

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.family[0] ? font.family : LPlatformTextSystemFamily());
    double px = font.pixelSize > 0 ? font.pixelSize : 13;
    // Pango counts in 1/1024 units: 13 pixels become 13312. An absolute size bypasses the
    // resolution scaling that point sizes get.
    pango_font_description_set_absolute_size(desc, px * PANGO_SCALE);
    pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);

    PangoAttrList* attrs = pango_attr_list_new();
    // A new attribute covers the whole text by default, so no range is set.
    if (font.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.strikethrough) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    pango_layout_set_text(layout, utf8, -1);
    // With automatic direction on, pango swaps left and right for right-to-left paragraphs.
    // Explicit alignments turn it off so they stay literal; the natural case relies on that swap.
    switch (box.alignment) {
    case 0:
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        pango_layout_set_auto_dir(layout, FALSE);
        break;
    case 1:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        pango_layout_set_auto_dir(layout, FALSE);
        break;
    case 2:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        pango_layout_set_auto_dir(layout, FALSE);
        break;
    default:
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        pango_layout_set_auto_dir(layout, TRUE);
        break;
    }
    // A width of zero or less, or of 1e9 and more, counts as unlimited: no layout width is set,
    // and wrapping and the ellipsis stay off.
    bool bounded = box.width > 0 && box.width < 1e9;
    if (bounded && box.lineBreak != kLPlatformTextBreakNone) {
        // A width of 200 is stored as 204800 pango units.
        pango_layout_set_width(layout, (int)(box.width * PANGO_SCALE));
        pango_layout_set_wrap(layout, box.lineBreak == kLPlatformTextBreakChar ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    } else if (bounded && box.ellipsizeEnd) {
        // The layout height stays at pango's default, which ellipsizes each paragraph on its first
        // line.
        pango_layout_set_width(layout, (int)(box.width * PANGO_SCALE));  // one line, ellipsized
    } else if (bounded && box.alignment >= 1 && box.alignment <= 2) {
        // Centre and right alignment need a width to align within; left-aligned text without
        // breaks or an ellipsis needs none.
        pango_layout_set_width(layout, (int)(box.width * PANGO_SCALE));  // aligned in the box
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    if (box.ellipsizeEnd && bounded) {
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        // With a height, lines wrap until the box is full and the last one that fits gets the
        // ellipsis. Without one, wrapped text is also cut to one line per paragraph.
        if (box.lineBreak != kLPlatformTextBreakNone && box.height > 0 && box.height < 1e9)
            pango_layout_set_height(layout, (int)(box.height * PANGO_SCALE));
    }
    return layout;
}

void LogicalSize(PangoLayout* layout, const LPlatformTextLayout& box, double& w, double& h)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // Aligned layouts are as wide as the box; the text's own width is its lines' widest extent.
    double right = 0;
    // Only the height comes from the layout's extents. If the widest line spans 153600 units, w
    // becomes 150 even in a box 400 wide.
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoRectangle line;
        pango_layout_iter_get_line_extents(it, nullptr, &line);
        if (line.width > right) right = line.width;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    w = right / PANGO_SCALE;
    h = (double)logical.height / PANGO_SCALE;
    // Trims the result to what can show. Without a clip or an ellipsis, text larger than the box
    // reports its full size.
    if (box.clip || box.ellipsizeEnd) {
        if (box.width > 0 && w > box.width) w = box.width;
        if (box.height > 0 && h > box.height) h = box.height;
    }
}

}  // namespace

const char* LPlatformTextSystemFamily() { return "DejaVu Sans"; }

void LPlatformTextMeasure(const LPlatformFont& font, const char* utf8, const LPlatformTextLayout& box, double& width,
                          double& height)
{
    // Set before the early return, so the outputs are defined for null and empty text too.
    width = height = 0;
    if (!utf8 || !*utf8) return;
    PangoLayout* layout = MakeLayout(font, utf8, box);
    LogicalSize(layout, box, width, height);
    g_object_unref(layout);
}

void LPlatformTextFontMetrics(const LPlatformFont& font, double& ascent, double& lineHeight)
{
    // The default box has no width, so the sample stays on one line and the layout's height is the
    // line height.
    LPlatformTextLayout box;
    PangoLayout* layout = MakeLayout(font, "Ag", box);
    ascent = (double)pango_layout_get_baseline(layout) / PANGO_SCALE;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    lineHeight = (double)logical.height / PANGO_SCALE;
    g_object_unref(layout);
}

void LPlatformTextDraw(LCGContextRef ctx, const LPlatformFont& font, const char* utf8, const LPlatformTextLayout& box,
                       double x, double y, const double rgba[4], bool outline, const double outlineRgba[4],
                       double outlineWidth, const double* backgroundRgba)
{
    if (!ctx || !utf8 || !*utf8) return;
    cairo_t* cr = (cairo_t*)LCGContextGetCairo(ctx);
    double alpha = LCGContextGetAlpha(ctx);
    // Built by the same function as in LPlatformTextMeasure, so line breaks and widths agree with
    // the measured ones.
    PangoLayout* layout = MakeLayout(font, utf8, box);
    cairo_save(cr);
    // cairo_save does not cover the current path. A path left by the caller would be filled along
    // with the background, so it is dropped here and not restored.
    cairo_new_path(cr);
    cairo_translate(cr, x, y);
    // The translation comes first, so the flip turns around (x, y). In a y-up space, a point 20
    // below the layout's top lands at y - 20.
    if (!LCGContextIsFlipped(ctx)) cairo_scale(cr, 1, -1);  // upright in a y-up space
    if (box.clip) {
        // An unlimited side gets 1e7 as a practically endless clip. The clip narrows the caller's
        // own and ends at cairo_restore.
        double cw = box.width > 0 ? box.width : 1e7, ch = box.height > 0 ? box.height : 1e7;
        cairo_rectangle(cr, 0, 0, cw, ch);
        cairo_clip(cr);
    }
    if (backgroundRgba) {
        // The line boxes form one path filled once, so a translucent background does not darken
        // where boxes touch or overlap. For aligned text, line.x holds the offset within the box.
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        do {
            PangoRectangle line;
            pango_layout_iter_get_line_extents(it, nullptr, &line);
            cairo_rectangle(cr, (double)line.x / PANGO_SCALE, (double)line.y / PANGO_SCALE, (double)line.width / PANGO_SCALE,
                            (double)line.height / PANGO_SCALE);
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        cairo_set_source_rgba(cr, backgroundRgba[0], backgroundRgba[1], backgroundRgba[2], backgroundRgba[3] * alpha);
        cairo_fill(cr);
    }
    // Pango places the layout's top-left corner at the current point, which the background fill
    // has cleared.
    cairo_move_to(cr, 0, 0);
    cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3] * alpha);
    if (!outline) {
        pango_cairo_show_layout(cr, layout);
    } else {
        pango_cairo_layout_path(cr, layout);
        // Keeps the glyph path for the stroke. The stroke is centred on the glyph edge, so a width
        // of 2 reaches 1 unit outwards and covers 1 unit of the fill.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, outlineRgba[0], outlineRgba[1], outlineRgba[2], outlineRgba[3] * alpha);
        cairo_set_line_width(cr, outlineWidth);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    g_object_unref(layout);
}
