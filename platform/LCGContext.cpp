// The graphics layer over cairo. cairo's device space has y down, so every context starts with
// the flip F = (1, 0, 0, -1, 0, height) as cairo's matrix and keeps the platform's CTM as
// cairo's matrix after F. Fill and stroke colours, the fill pattern and the global alpha are
// kept here in a stack beside cairo's own state, since cairo has one source for both.
#include "LCGContext.h"

#include <cairo.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <vector>

// Draws paths, colours, shadings, tiled patterns and images into in-memory cairo surfaces. Path
// calls add to cairo's current path; fill, stroke and clip calls consume it, and painting takes
// its colour, pattern and alpha from the top of the context's state stack at that moment. Saving
// and restoring move cairo's state and that stack together, so the two must stay equally deep.
// Images, functions and patterns are reference counted: a shading holds a count on its function,
// and a state holds one on its fill pattern. A pattern renders its cell through a second,
// temporary context of the same kind.
struct LCGImage {
    cairo_surface_t* surface = nullptr;
    std::atomic<int> refs{1};
};

// Starts with one count for its creator, and a shading built on it adds another, so the creator
// may release its own as soon as the shading exists. The release callback gets info when the last
// count goes.
struct LCGFunction {
    void* info = nullptr;
    LCGFunctionEvaluateCallback evaluate = nullptr;
    LCGFunctionReleaseCallback release = nullptr;
    std::atomic<int> refs{1};
};

// Has no count of its own: LCGShadingRelease destroys it at once and gives up its hold on
// function. r0 and r1 are read only when radial is set.
struct LCGShading {
    bool radial = false;
    LCGPoint p0, p1;
    double r0 = 0, r1 = 0;
    LCGFunctionRef function = nullptr;
    bool extendStart = false, extendEnd = false;
};

// matrix leads from pattern space to the context's base device space, not to the user space in
// effect at the fill, so tiles stay in place when the CTM changes. The cell is kept after its
// first rendering, while deviceToCell is worked out again at each use.
struct LCGPattern {
    void* info = nullptr;
    LCGRect bounds;
    LCGAffineTransform matrix;
    double xStep = 0, yStep = 0;
    LCGPatternDrawCallback draw = nullptr;
    LCGPatternReleaseCallback release = nullptr;
    cairo_pattern_t* cell = nullptr;  // the rendered cell, made on first use
    cairo_matrix_t deviceToCell;      // cairo device space -> cell surface coordinates
    std::atomic<int> refs{1};
};

namespace {

// Colours are stored without the global alpha, which is multiplied in when painting, so the order
// of setting colour and alpha does not matter. A fillPattern that is not null takes precedence
// over fill; strokes ignore it.
struct State {
    double fill[4] = {0, 0, 0, 1};
    double stroke[4] = {0, 0, 0, 1};
    LCGPattern* fillPattern = nullptr;  // retained
    double fillPatternAlpha = 1;
    double alpha = 1;
};

// Takes null, so a state can be copied without asking whether it has a pattern.
void PatternRetain(LCGPattern* p)
{
    if (p) p->refs.fetch_add(1);
}

}  // namespace

// Owns surface and cr. states never runs empty, because it starts with one entry and
// LCGContextRestoreGState refuses to pop the last, so st() has an element to return. A reference
// from st() must not be kept across a save, which may move the vector's storage.
struct LCGContext {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0, height = 0;
    cairo_matrix_t flip;  // CG device -> cairo device
    std::vector<State> states{State()};
    State& st() { return states.back(); }
};

// ---- Transforms ----

LCGAffineTransform LCGAffineTransformMake(double a, double b, double c, double d, double tx, double ty)
{
    return LCGAffineTransform{a, b, c, d, tx, ty};
}

// Applies t1 first, then t2. Scaling by 2 and then translating by 10 gives a = 2 and tx = 10, so x
// = 3 maps to 16; with the operands swapped tx becomes 20 and x = 3 maps to 26.
LCGAffineTransform LCGAffineTransformConcat(const LCGAffineTransform& t1, const LCGAffineTransform& t2)
{
    LCGAffineTransform r;
    r.a = t1.a * t2.a + t1.b * t2.c;
    r.b = t1.a * t2.b + t1.b * t2.d;
    r.c = t1.c * t2.a + t1.d * t2.c;
    r.d = t1.c * t2.b + t1.d * t2.d;
    r.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
    r.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
    return r;
}

LCGAffineTransform LCGAffineTransformInvert(const LCGAffineTransform& t)
{
    double det = t.a * t.d - t.b * t.c;
    // A matrix without a usable determinant comes back unchanged, with no other sign to the
    // caller.
    if (det == 0 || !isfinite(det)) return t;
    LCGAffineTransform r;
    r.a = t.d / det;
    r.b = -t.b / det;
    r.c = -t.c / det;
    r.d = t.a / det;
    // The translation has to be undone in the inverted axes. For {2, 0, 0, 2, 10, 0} det is 4 and
    // tx is -20 / 4 = -5, so 16 maps to 8 - 5 = 3.
    r.tx = (t.c * t.ty - t.d * t.tx) / det;
    r.ty = (t.b * t.tx - t.a * t.ty) / det;
    return r;
}

LCGPoint LCGPointApplyAffineTransform(LCGPoint p, const LCGAffineTransform& t)
{
    return LCGPoint{t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

namespace {

cairo_matrix_t ToCairo(const LCGAffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

LCGAffineTransform FromCairo(const cairo_matrix_t& m)
{
    // cairo names its entries by output and input axis, so b is yx and c is xy; exchanging the two
    // would reverse rotations.
    return LCGAffineTransform{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

double Clamp01(double v)
{
    // Written as a negated test so that NaN gives 0 as well; v <= 0 would be false for NaN and let
    // it through.
    if (!(v > 0)) return 0;
    return v > 1 ? 1 : v;
}

}  // namespace

// ---- Bitmap contexts ----

LCGContextRef LCGBitmapContextCreate(int width, int height)
{
    // cairo hands out the new surface fully transparent. The caller owns the context and ends it
    // with LCGContextRelease.
    if (width <= 0 || height <= 0) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    LCGContext* ctx = new LCGContext;
    ctx->surface = s;
    ctx->cr = cairo_create(s);
    ctx->width = width;
    ctx->height = height;
    // Maps y to height - y: in a bitmap 100 high, y = 0 falls on the bottom edge and y = 100 on
    // the top one. It is stored because LCGContextGetCTM and PrepareCell need the same matrix
    // again.
    cairo_matrix_init(&ctx->flip, 1, 0, 0, -1, 0, height);
    cairo_set_matrix(ctx->cr, &ctx->flip);
    // cairo would start with a width of 2; the cap, join and miter limit below equal its own
    // defaults.
    cairo_set_line_width(ctx->cr, 1);
    cairo_set_line_cap(ctx->cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(ctx->cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(ctx->cr, 10);
    return ctx;
}

void LCGContextRelease(LCGContextRef ctx)
{
    if (!ctx) return;
    // Saves may be left unmatched at this point, so the pattern count of every remaining state is
    // given back, not just that of the top one.
    for (State& s : ctx->states)
        LCGPatternRelease(s.fillPattern);
    cairo_destroy(ctx->cr);
    cairo_surface_destroy(ctx->surface);
    delete ctx;
}

int LCGBitmapContextGetWidth(LCGContextRef ctx) { return ctx ? ctx->width : 0; }
int LCGBitmapContextGetHeight(LCGContextRef ctx) { return ctx ? ctx->height : 0; }
int LCGBitmapContextGetBytesPerRow(LCGContextRef ctx) { return ctx ? cairo_image_surface_get_stride(ctx->surface) : 0; }

// The flush brings pending drawing into memory before the caller reads it. After writing through
// the pointer the caller must call LCGBitmapContextMarkDirty, or cairo may go on using what it had
// cached.
uint8_t* LCGBitmapContextGetData(LCGContextRef ctx)
{
    if (!ctx) return nullptr;
    cairo_surface_flush(ctx->surface);
    return cairo_image_surface_get_data(ctx->surface);
}

void LCGBitmapContextMarkDirty(LCGContextRef ctx)
{
    if (ctx) cairo_surface_mark_dirty(ctx->surface);
}

// row counts from the top of the bitmap, unlike y in the drawing calls. The value has alpha in its
// top byte and premultiplied colour below, so half-transparent pure red reads as about 0x80800000.
// Outside the bitmap the answer is 0.
uint32_t LCGBitmapContextGetPixel(LCGContextRef ctx, int x, int row)
{
    if (!ctx || x < 0 || row < 0 || x >= ctx->width || row >= ctx->height) return 0;
    const uint8_t* data = LCGBitmapContextGetData(ctx);
    uint32_t v;
    // The offset is formed in size_t, since row times stride could overflow an int in a large
    // bitmap.
    memcpy(&v, data + (size_t)row * LCGBitmapContextGetBytesPerRow(ctx) + (size_t)x * 4, 4);
    return v;
}

void LCGBitmapContextClearRows(LCGContextRef ctx, int x, int row, int w, int h)
{
    if (!ctx) return;
    cairo_t* cr = ctx->cr;
    cairo_save(cr);
    // Under the identity matrix x and row are surface pixels counted from the top, and without the
    // clip the whole area is within reach. The restore below brings back the caller's matrix, clip
    // and operator.
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, x, row, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

void LCGBitmapContextClear(LCGContextRef ctx)
{
    if (ctx) LCGBitmapContextClearRows(ctx, 0, 0, ctx->width, ctx->height);
}

// ---- Graphics state ----

void LCGContextSaveGState(LCGContextRef ctx)
{
    if (!ctx) return;
    cairo_save(ctx->cr);
    State copy = ctx->st();
    // The copy holds the same pointer and needs a count of its own; otherwise the matching restore
    // would release the pattern the outer state still uses.
    PatternRetain(copy.fillPattern);
    ctx->states.push_back(copy);
}

void LCGContextRestoreGState(LCGContextRef ctx)
{
    // An unmatched restore stops here, before cairo sees it: cairo_restore without a save puts cr
    // into an error state in which later drawing does nothing.
    if (!ctx || ctx->states.size() < 2) return;
    LCGPatternRelease(ctx->st().fillPattern);
    ctx->states.pop_back();
    cairo_restore(ctx->cr);
}

void LCGContextSetRGBFillColor(LCGContextRef ctx, double r, double g, double b, double a)
{
    if (!ctx) return;
    State& s = ctx->st();
    s.fill[0] = Clamp01(r);
    s.fill[1] = Clamp01(g);
    s.fill[2] = Clamp01(b);
    s.fill[3] = Clamp01(a);
    // FillWithRule prefers a pattern whenever one is set, so a plain colour takes effect only once
    // the pattern is gone.
    LCGPatternRelease(s.fillPattern);
    s.fillPattern = nullptr;
}

void LCGContextSetRGBStrokeColor(LCGContextRef ctx, double r, double g, double b, double a)
{
    if (!ctx) return;
    State& s = ctx->st();
    s.stroke[0] = Clamp01(r);
    s.stroke[1] = Clamp01(g);
    s.stroke[2] = Clamp01(b);
    s.stroke[3] = Clamp01(a);
}

void LCGContextSetLineWidth(LCGContextRef ctx, double width)
{
    // A negative or NaN width fails the test and leaves the former width. The width is in user
    // units, so the matrix in effect at the stroke scales it.
    if (ctx && width >= 0) cairo_set_line_width(ctx->cr, width);
}

// No lengths means a solid line. Lengths must not be negative nor all zero, since cairo answers
// either with an error state on cr.
void LCGContextSetLineDash(LCGContextRef ctx, double phase, const double* lengths, size_t count)
{
    if (!ctx) return;
    if (!lengths || count == 0)
        cairo_set_dash(ctx->cr, nullptr, 0, 0);
    else
        cairo_set_dash(ctx->cr, lengths, (int)count, phase);
}

void LCGContextSetShouldAntialias(LCGContextRef ctx, bool antialias)
{
    if (ctx) cairo_set_antialias(ctx->cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// Replaces the state's alpha and does not multiply it with the former one: 0.5 set twice is still
// 0.5.
void LCGContextSetAlpha(LCGContextRef ctx, double alpha)
{
    if (ctx) ctx->st().alpha = Clamp01(alpha);
}

double LCGContextGetAlpha(LCGContextRef ctx) { return ctx ? ctx->st().alpha : 1; }

// The alpha reported includes the global alpha, as FillWithRule uses it: a fill alpha of 0.5 under
// a global alpha of 0.5 gives 0.25. A fill pattern does not show in the result.
void LCGContextGetFillColor(LCGContextRef ctx, double rgba[4])
{
    if (!ctx) {
        rgba[0] = rgba[1] = rgba[2] = 0;
        rgba[3] = 1;
        return;
    }
    const State& s = ctx->st();
    for (int i = 0; i < 3; ++i)
        rgba[i] = s.fill[i];
    rgba[3] = s.fill[3] * s.alpha;
}

// Lends the cairo_t, which stays the context's. A cairo_save made on it directly must be matched
// before the context's next restore, since the states stack does not see it.
void* LCGContextGetCairo(LCGContextRef ctx) { return ctx ? ctx->cr : nullptr; }

// ---- Transform ----

LCGAffineTransform LCGContextGetCTM(LCGContextRef ctx)
{
    if (!ctx) return LCGAffineTransform();
    cairo_matrix_t m;
    cairo_get_matrix(ctx->cr, &m);
    // cairo's matrix is CTM then F; F is its own inverse.
    cairo_matrix_t ctm;
    // In a new context m equals flip, and the product of the two is the identity.
    cairo_matrix_multiply(&ctm, &m, &ctx->flip);
    return FromCairo(ctm);
}

// t acts on coordinates before the CTM already in place. After a translation by 10, concatenating
// a scale of 2 sends x = 3 to 6 and then to 16.
void LCGContextConcatCTM(LCGContextRef ctx, const LCGAffineTransform& t)
{
    if (!ctx) return;
    cairo_matrix_t m = ToCairo(t);
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return;  // a singular CTM would poison cairo
    // The inversion test overwrote m, so it is built again from t.
    m = ToCairo(t);
    cairo_transform(ctx->cr, &m);
}

void LCGContextTranslateCTM(LCGContextRef ctx, double tx, double ty)
{
    if (ctx) cairo_translate(ctx->cr, tx, ty);
}

void LCGContextScaleCTM(LCGContextRef ctx, double sx, double sy)
{
    // One unusable factor drops the whole call, so the other axis is not scaled either and the
    // matrix stays invertible.
    if (ctx && sx != 0 && sy != 0 && isfinite(sx) && isfinite(sy)) cairo_scale(ctx->cr, sx, sy);
}

bool LCGContextIsFlipped(LCGContextRef ctx)
{
    LCGAffineTransform t = LCGContextGetCTM(ctx);
    // The determinant's sign tells mirroring from rotation: a scale of (1, -1) gives -1 and counts
    // as flipped, a half turn gives +1 and does not. A mirror along x counts as well.
    return t.a * t.d - t.b * t.c < 0;
}

// ---- Paths ----

void LCGContextBeginPath(LCGContextRef ctx)
{
    if (ctx) cairo_new_path(ctx->cr);
}
void LCGContextMoveToPoint(LCGContextRef ctx, double x, double y)
{
    if (ctx) cairo_move_to(ctx->cr, x, y);
}
void LCGContextAddLineToPoint(LCGContextRef ctx, double x, double y)
{
    if (!ctx) return;
    // On an empty path the first point becomes the start and no segment is drawn.
    if (cairo_has_current_point(ctx->cr))
        cairo_line_to(ctx->cr, x, y);
    else
        cairo_move_to(ctx->cr, x, y);
}
void LCGContextAddRect(LCGContextRef ctx, LCGRect r)
{
    if (ctx) cairo_rectangle(ctx->cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
}

void LCGContextAddEllipseInRect(LCGContextRef ctx, LCGRect r)
{
    // A side of 0 would make the scale below singular and put cr into an error state.
    if (!ctx || r.size.width == 0 || r.size.height == 0) return;
    cairo_t* cr = ctx->cr;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    // Without a new subpath cairo_arc would first draw a line from the current point to the
    // ellipse.
    cairo_new_sub_path(cr);
    cairo_translate(cr, r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    // The unit circle is stretched to the rect: a 40 by 20 rect at the origin gets centre (20, 10)
    // and scales 20 and 10.
    cairo_scale(cr, r.size.width / 2, r.size.height / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // cairo has already transformed the points on adding them, so resetting the matrix does not
    // move them, and a later stroke keeps an even width instead of one stretched by the scale.
    cairo_set_matrix(cr, &saved);
    cairo_close_path(cr);
}

// Angles are in radians. Clockwise is meant with y up, where cairo_arc's growing angles run
// counterclockwise; in a flipped user space the arc appears the other way round. A current point
// is joined to the arc's start by a line.
void LCGContextAddArc(LCGContextRef ctx, double x, double y, double radius, double start, double end, bool clockwise)
{
    if (!ctx || radius < 0) return;
    if (clockwise)
        cairo_arc_negative(ctx->cr, x, y, radius, start, end);
    else
        cairo_arc(ctx->cr, x, y, radius, start, end);
}

// Rounds the corner at (x1, y1) with an arc that touches both legs. From (0, 0) around (10, 0)
// towards (10, 10) with radius 2, half is 45 degrees and dist is 2, so the tangent points are (8,
// 0) and (10, 2) and the centre is (8, 2). cross is -100, so the arc runs with growing angles from
// -90 to 0 degrees.
void LCGContextAddArcToPoint(LCGContextRef ctx, double x1, double y1, double x2, double y2, double radius)
{
    if (!ctx) return;
    cairo_t* cr = ctx->cr;
    if (!cairo_has_current_point(cr)) cairo_move_to(cr, x1, y1);
    double x0, y0;
    cairo_get_current_point(cr, &x0, &y0);
    double ux = x0 - x1, uy = y0 - y1, vx = x2 - x1, vy = y2 - y1;
    double lu = hypot(ux, uy), lv = hypot(vx, vy);
    double cross = ux * vy - uy * vx;
    // These cases have no corner to round and end as a plain line to it. The tolerance grows with
    // both lengths, so it judges the angle alone; past it neither tan(half) nor lb is 0 in the
    // divisions below.
    if (radius <= 0 || lu == 0 || lv == 0 || fabs(cross) < 1e-12 * lu * lv) {
        cairo_line_to(cr, x1, y1);
        return;
    }
    ux /= lu;
    uy /= lu;
    vx /= lv;
    vy /= lv;
    double cosA = ux * vx + uy * vy;  // angle between the two legs
    // Rounding can push the product of two unit vectors slightly beyond 1, where acos would return
    // NaN.
    double half = acos(fmax(-1.0, fmin(1.0, cosA))) / 2;
    double dist = radius / tan(half);  // from the corner to each tangent point
    double tx0 = x1 + ux * dist, ty0 = y1 + uy * dist;
    double tx1 = x1 + vx * dist, ty1 = y1 + vy * dist;
    double bx = ux + vx, by = uy + vy, lb = hypot(bx, by);
    // The centre lies on the bisector of the two legs, at this distance from the corner.
    double cd = radius / sin(half);
    double cx = x1 + bx / lb * cd, cy = y1 + by / lb * cd;
    double a0 = atan2(ty0 - cy, tx0 - cx), a1 = atan2(ty1 - cy, tx1 - cx);
    cairo_line_to(cr, tx0, ty0);
    // The arc turns the way the path turns at the corner.
    if (cross > 0)
        cairo_arc_negative(cr, cx, cy, radius, a0, a1);
    else
        cairo_arc(cr, cx, cy, radius, a0, a1);
}

void LCGContextAddLines(LCGContextRef ctx, const LCGPoint* points, size_t count)
{
    if (!ctx || !points || count == 0) return;
    // Begins a subpath of its own, so the lines are not joined to a current point.
    cairo_move_to(ctx->cr, points[0].x, points[0].y);
    for (size_t i = 1; i < count; ++i)
        cairo_line_to(ctx->cr, points[i].x, points[i].y);
}

void LCGContextClosePath(LCGContextRef ctx)
{
    if (ctx) cairo_close_path(ctx->cr);
}

namespace {

// Sets a fill pattern as cairo's source for the user space now in effect.
void SetPatternSource(LCGContext* ctx, LCGPattern* p);

void FillWithRule(LCGContext* ctx, cairo_fill_rule_t rule)
{
    cairo_t* cr = ctx->cr;
    State& s = ctx->st();
    // Set ahead of the branch because cairo_clip in the pattern case reads the rule just as
    // cairo_fill does.
    cairo_set_fill_rule(cr, rule);
    if (s.fillPattern == nullptr) {
        cairo_set_source_rgba(cr, s.fill[0], s.fill[1], s.fill[2], s.fill[3] * s.alpha);
        cairo_fill(cr);
        return;
    }
    // cairo_fill has no alpha argument, so the path becomes a clip and the tiles are painted
    // through it with both alphas. The save keeps that clip from outliving the fill.
    cairo_save(cr);
    cairo_clip(cr);
    SetPatternSource(ctx, s.fillPattern);
    cairo_paint_with_alpha(cr, s.alpha * s.fillPatternAlpha);
    cairo_restore(cr);
    cairo_new_path(cr);
}

}  // namespace

void LCGContextFillPath(LCGContextRef ctx)
{
    if (ctx) FillWithRule(ctx, CAIRO_FILL_RULE_WINDING);
}

void LCGContextEOFillPath(LCGContextRef ctx)
{
    if (ctx) FillWithRule(ctx, CAIRO_FILL_RULE_EVEN_ODD);
}

void LCGContextStrokePath(LCGContextRef ctx)
{
    if (!ctx) return;
    const State& s = ctx->st();
    cairo_set_source_rgba(ctx->cr, s.stroke[0], s.stroke[1], s.stroke[2], s.stroke[3] * s.alpha);
    cairo_stroke(ctx->cr);
}

void LCGContextFillRect(LCGContextRef ctx, LCGRect r)
{
    if (!ctx) return;
    // Any path the caller has begun is discarded here, so that only the rectangle is filled.
    cairo_new_path(ctx->cr);
    LCGContextAddRect(ctx, r);
    LCGContextFillPath(ctx);
}

void LCGContextStrokeRect(LCGContextRef ctx, LCGRect r)
{
    if (!ctx) return;
    cairo_new_path(ctx->cr);
    LCGContextAddRect(ctx, r);
    LCGContextStrokePath(ctx);
}

void LCGContextFillEllipseInRect(LCGContextRef ctx, LCGRect r)
{
    if (!ctx) return;
    cairo_new_path(ctx->cr);
    LCGContextAddEllipseInRect(ctx, r);
    LCGContextFillPath(ctx);
}

void LCGContextClip(LCGContextRef ctx)
{
    if (!ctx) return;
    // The rule is set again because the last fill may have left even-odd behind. The clip made
    // here intersects the present one; only restoring a saved state widens it again.
    cairo_set_fill_rule(ctx->cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(ctx->cr);
}

void LCGContextEOClip(LCGContextRef ctx)
{
    if (!ctx) return;
    cairo_set_fill_rule(ctx->cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(ctx->cr);
}

void LCGContextClipToRect(LCGContextRef ctx, LCGRect r)
{
    if (!ctx) return;
    cairo_new_path(ctx->cr);
    LCGContextAddRect(ctx, r);
    LCGContextClip(ctx);
}

// ---- Shadings ----

LCGFunctionRef LCGFunctionCreate(void* info, LCGFunctionEvaluateCallback evaluate, LCGFunctionReleaseCallback release)
{
    // On this failure the release callback does not run, so info stays with the caller.
    if (!evaluate) return nullptr;
    LCGFunction* f = new LCGFunction;
    f->info = info;
    f->evaluate = evaluate;
    f->release = release;
    return f;
}

void LCGFunctionRelease(LCGFunctionRef f)
{
    // fetch_sub returns the count before the subtraction, so 1 marks the last holder.
    if (!f || f->refs.fetch_sub(1) != 1) return;
    if (f->release) f->release(f->info);
    delete f;
}

namespace {

LCGShadingRef NewShading(LCGFunctionRef f, bool extendStart, bool extendEnd)
{
    if (!f) return nullptr;
    LCGShading* s = new LCGShading;
    f->refs.fetch_add(1);
    s->function = f;
    s->extendStart = extendStart;
    s->extendEnd = extendEnd;
    return s;
}

// The function sampled into colour stops over 0..1. The stops are exact at every sample, and
// cairo interpolates linearly between them.
void AddStops(cairo_pattern_t* pat, LCGFunctionRef f)
{
    const int kSamples = 256;
    for (int i = 0; i <= kSamples; ++i) {
        double in = (double)i / kSamples;
        // Preset to opaque black, which stands for any component the callback leaves unwritten.
        double out[4] = {0, 0, 0, 1};
        f->evaluate(f->info, &in, out);
        cairo_pattern_add_color_stop_rgba(pat, in, Clamp01(out[0]), Clamp01(out[1]), Clamp01(out[2]), Clamp01(out[3]));
    }
}

// Clips to the region that does not lie past one end of a shading (t >= 0 for the start,
// t <= 1 for the end): for an axial shading a half plane; for a radial one the inside or the
// outside of that end's circle (nested circles).
void ClipToEnd(LCGContext* ctx, const LCGShading* s, bool atStart)
{
    cairo_t* cr = ctx->cr;
    cairo_new_path(cr);
    if (!s->radial) {
        // The direction (dx, dy) is turned to point into the part that is kept: towards p1 for the
        // start, towards p0 for the end. With p0 (0, 0) and p1 (100, 0), the start clip runs from
        // x = 0 to 1e6 and 1e6 to either side in y.
        LCGPoint a = atStart ? s->p0 : s->p1;
        double dx = s->p1.x - s->p0.x, dy = s->p1.y - s->p0.y;
        double len = hypot(dx, dy);
        if (len == 0) return;
        dx /= len;
        dy /= len;
        if (!atStart) {
            dx = -dx;
            dy = -dy;
        }
        const double far = 1e6;  // beyond any surface this layer makes
        double nx = -dy, ny = dx;
        cairo_move_to(cr, a.x + nx * far, a.y + ny * far);
        cairo_line_to(cr, a.x + nx * far + dx * far, a.y + ny * far + dy * far);
        cairo_line_to(cr, a.x - nx * far + dx * far, a.y - ny * far + dy * far);
        cairo_line_to(cr, a.x - nx * far, a.y - ny * far);
        cairo_close_path(cr);
    } else {
        LCGPoint centre = atStart ? s->p0 : s->p1;
        double r = atStart ? s->r0 : s->r1;
        // The kept side depends on which circle is the outer one. With r0 = 10 and r1 = 50 the
        // start keeps what is outside radius 10, and the end keeps what is inside radius 50.
        bool inside = atStart ? s->r0 >= s->r1 : s->r1 > s->r0;
        if (!inside) {
            if (r <= 0) return;  // nothing lies past a point circle
            // Under even-odd the circle added below cuts a hole into this large rectangle, which
            // leaves the outside.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_rectangle(cr, -1e6, -1e6, 2e6, 2e6);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, centre.x, centre.y, r, 0, 2 * M_PI);
        cairo_close_path(cr);
    }
    cairo_clip(cr);
}

}  // namespace

LCGShadingRef LCGShadingCreateAxial(LCGPoint start, LCGPoint end, LCGFunctionRef f, bool extendStart, bool extendEnd)
{
    LCGShading* s = NewShading(f, extendStart, extendEnd);
    if (s) {
        s->p0 = start;
        s->p1 = end;
    }
    return s;
}

LCGShadingRef LCGShadingCreateRadial(LCGPoint start, double startRadius, LCGPoint end, double endRadius, LCGFunctionRef f,
                                     bool extendStart, bool extendEnd)
{
    if (startRadius < 0 || endRadius < 0) return nullptr;
    LCGShading* s = NewShading(f, extendStart, extendEnd);
    if (s) {
        s->radial = true;
        s->p0 = start;
        s->p1 = end;
        s->r0 = startRadius;
        s->r1 = endRadius;
    }
    return s;
}

void LCGShadingRelease(LCGShadingRef s)
{
    if (!s) return;
    LCGFunctionRelease(s->function);
    delete s;
}

void LCGContextDrawShading(LCGContextRef ctx, LCGShadingRef s)
{
    if (!ctx || !s) return;
    cairo_t* cr = ctx->cr;
    if (s->radial && s->r0 == 0 && s->r1 == 0) return;
    // pixman leaves a point circle's own centre unpainted: a radius of 0 becomes a tiny one.
    const double kPoint = 1e-4;
    cairo_pattern_t* pat =
        s->radial ? cairo_pattern_create_radial(s->p0.x, s->p0.y, s->r0 > 0 ? s->r0 : kPoint, s->p1.x, s->p1.y,
                                                s->r1 > 0 ? s->r1 : kPoint)
                  : cairo_pattern_create_linear(s->p0.x, s->p0.y, s->p1.x, s->p1.y);
    AddStops(pat, s->function);
    // Nothing lies past a point circle, so that end counts as extended; a shading extended at
    // one end only is padded and clipped at the other.
    bool extendStart = s->extendStart || (s->radial && s->r0 == 0);
    bool extendEnd = s->extendEnd || (s->radial && s->r1 == 0);
    // cairo has one setting for both ends. Padding colours beyond both, so when just one is to be
    // extended the clip below removes the other.
    cairo_pattern_set_extend(pat, extendStart || extendEnd ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_save(cr);
    // !extendStart names the end to cut: it is true, meaning the start, when the start is the one
    // not extended.
    if (extendStart != extendEnd) ClipToEnd(ctx, s, !extendStart);
    cairo_new_path(cr);
    cairo_set_source(cr, pat);
    // Paints everything within the current clip. The state's fill colour and pattern play no part,
    // but its global alpha does.
    cairo_paint_with_alpha(cr, ctx->st().alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(pat);
}

// ---- Patterns ----

LCGPatternRef LCGPatternCreate(void* info, LCGRect bounds, const LCGAffineTransform& matrix, double xStep, double yStep,
                               LCGPatternDrawCallback draw, LCGPatternReleaseCallback release)
{
    if (!draw) return nullptr;
    LCGPattern* p = new LCGPattern;
    p->info = info;
    p->bounds = bounds;
    p->matrix = matrix;
    // A step of zero or less falls back to the size of the bounds, so that neighbouring tiles
    // touch.
    p->xStep = xStep > 0 ? xStep : bounds.size.width;
    p->yStep = yStep > 0 ? yStep : bounds.size.height;
    p->draw = draw;
    p->release = release;
    return p;
}

void LCGPatternRelease(LCGPatternRef p)
{
    if (!p || p->refs.fetch_sub(1) != 1) return;
    if (p->cell) cairo_pattern_destroy(p->cell);
    if (p->release) p->release(p->info);
    delete p;
}

namespace {

// Renders the cell once (one cell surface pixel per pattern unit) and works out where cairo's
// device space lands in it.
bool PrepareCell(LCGContext* ctx, LCGPattern* p)
{
    // A surface needs whole pixels, hence the rounding up. An empty size is refused, and
    // SetPatternSource then paints nothing.
    int w = (int)ceil(p->xStep), h = (int)ceil(p->yStep);
    if (w <= 0 || h <= 0) return false;
    // The draw callback runs once in the pattern's life, whichever context fills first; a later
    // change behind info does not show.
    if (p->cell == nullptr) {
        LCGContextRef cell = LCGBitmapContextCreate(w, h);
        if (!cell) return false;
        // Puts the origin of the bounds on the cell's lower left corner: with an origin of (5, 5),
        // the point (5, 5) is drawn at (0, 0).
        LCGContextTranslateCTM(cell, -p->bounds.origin.x, -p->bounds.origin.y);
        p->draw(p->info, cell);
        cairo_surface_flush(cell->surface);
        p->cell = cairo_pattern_create_for_surface(cell->surface);
        cairo_pattern_set_extend(p->cell, CAIRO_EXTEND_REPEAT);
        LCGContextRelease(cell);  // the pattern keeps the surface
    }
    // cairo device -> CG device (F) -> pattern space (inverse matrix) -> cell surface (the cell's
    // own flip: u = px - bx, v = by + h - py).
    cairo_matrix_t toPattern = ToCairo(LCGAffineTransformInvert(p->matrix));
    cairo_matrix_t toCell;
    // With an origin of (0, 0) and h = 8, pattern y = 0 goes to cell row coordinate 8 at the
    // bottom and y = 8 to 0 at the top.
    cairo_matrix_init(&toCell, 1, 0, 0, -1, -p->bounds.origin.x, p->bounds.origin.y + h);
    cairo_matrix_t m;
    // cairo_matrix_multiply applies its first operand first. The flip depends on the height of the
    // context being filled, so the result cannot be kept from one context to another.
    cairo_matrix_multiply(&m, &ctx->flip, &toPattern);
    cairo_matrix_multiply(&p->deviceToCell, &m, &toCell);
    return true;
}

void SetPatternSource(LCGContext* ctx, LCGPattern* p)
{
    if (!PrepareCell(ctx, p)) {
        cairo_set_source_rgba(ctx->cr, 0, 0, 0, 0);
        return;
    }
    cairo_matrix_t userToDevice, m;
    cairo_get_matrix(ctx->cr, &userToDevice);
    // A cairo pattern matrix leads from user space to the pattern, so the current user-to-device
    // step goes in front. It cancels the CTM and leaves the tiles fixed to the device.
    cairo_matrix_multiply(&m, &userToDevice, &p->deviceToCell);
    // Must precede cairo_set_source, which ties the pattern to the user space in effect at that
    // call.
    cairo_pattern_set_matrix(p->cell, &m);
    cairo_set_source(ctx->cr, p->cell);
}

}  // namespace

void LCGContextSetFillPattern(LCGContextRef ctx, LCGPatternRef p, double alpha)
{
    if (!ctx) return;
    State& s = ctx->st();
    // Retained before the old one is released: if both are the same pattern with a single count,
    // the other order would destroy it. A null p returns to the plain fill colour.
    PatternRetain(p);
    LCGPatternRelease(s.fillPattern);
    s.fillPattern = p;
    s.fillPatternAlpha = Clamp01(alpha);
}

// ---- Images ----

LCGImageRef LCGImageCreateBGRA(int width, int height, const uint8_t* data, int stride)
{
    // stride is in bytes and may exceed width * 4 when rows are padded. Pixels are copied as they
    // are, so they must already be premultiplied in cairo's layout, top row first.
    if (width <= 0 || height <= 0 || !data || stride < width * 4) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    uint8_t* dst = cairo_image_surface_get_data(s);
    int dstStride = cairo_image_surface_get_stride(s);
    // Copied row by row, since cairo's stride can differ from the caller's.
    for (int y = 0; y < height; ++y)
        memcpy(dst + (size_t)y * dstStride, data + (size_t)y * stride, (size_t)width * 4);
    cairo_surface_mark_dirty(s);
    LCGImage* img = new LCGImage;
    img->surface = s;
    return img;
}

LCGImageRef LCGBitmapContextCreateImage(LCGContextRef ctx)
{
    if (!ctx) return nullptr;
    // The pixels are copied, so drawing into the context later does not alter the image.
    return LCGImageCreateBGRA(ctx->width, ctx->height, LCGBitmapContextGetData(ctx), LCGBitmapContextGetBytesPerRow(ctx));
}

LCGImageRef LCGImageCreateFromPNGFile(const char* path)
{
    if (!path) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path);
    // On failure cairo returns a surface in an error state rather than null, and that one has to
    // be destroyed too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(s) <= 0) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    LCGImage* img = new LCGImage;
    img->surface = s;
    return img;
}

LCGImageRef LCGImageRetain(LCGImageRef image)
{
    if (image) image->refs.fetch_add(1);
    return image;
}

void LCGImageRelease(LCGImageRef image)
{
    if (!image || image->refs.fetch_sub(1) != 1) return;
    cairo_surface_destroy(image->surface);
    delete image;
}

int LCGImageGetWidth(LCGImageRef image) { return image ? cairo_image_surface_get_width(image->surface) : 0; }
int LCGImageGetHeight(LCGImageRef image) { return image ? cairo_image_surface_get_height(image->surface) : 0; }

uint32_t LCGImageGetPixel(LCGImageRef image, int x, int row)
{
    if (!image || x < 0 || row < 0 || x >= LCGImageGetWidth(image) || row >= LCGImageGetHeight(image)) return 0;
    cairo_surface_flush(image->surface);
    const uint8_t* data = cairo_image_surface_get_data(image->surface);
    uint32_t v;
    memcpy(&v, data + (size_t)row * cairo_image_surface_get_stride(image->surface) + (size_t)x * 4, 4);
    return v;
}

namespace {

// Paints src (image pixels, top-left origin) of the image into rect; topAtMinY puts the
// image's top row at the rect's minimum y.
void PaintImage(LCGContext* ctx, LCGRect rect, LCGImageRef image, LCGRect src, double alpha, bool topAtMinY)
{
    if (!ctx || !image || rect.size.width == 0 || rect.size.height == 0) return;
    double iw = LCGImageGetWidth(image), ih = LCGImageGetHeight(image);
    // An empty src stands for the whole image.
    if (src.size.width <= 0 || src.size.height <= 0) src = LCGRectMake(0, 0, iw, ih);
    cairo_t* cr = ctx->cr;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr);
    // Image units are scaled so that src fills rect. For rect (10, 20, 100, 50) and a 200 by 100
    // src, the lower branch starts at (10, 70) with scales 0.5 and -0.5, so the image's bottom
    // edge lands at 70 - 50 = 20.
    if (topAtMinY) {
        cairo_translate(cr, rect.origin.x, rect.origin.y);
        cairo_scale(cr, rect.size.width / src.size.width, rect.size.height / src.size.height);
    } else {
        cairo_translate(cr, rect.origin.x, rect.origin.y + rect.size.height);
        cairo_scale(cr, rect.size.width / src.size.width, -rect.size.height / src.size.height);
    }
    // The negative offset moves src's top left corner to the origin; the clip hides the image
    // parts outside src.
    cairo_set_source_surface(cr, image->surface, -src.origin.x, -src.origin.y);
    // Repeating the edge pixels keeps filtering from blending the border with the transparent area
    // around the image. It acts on the source just set, so it has to follow that call.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, Clamp01(alpha) * ctx->st().alpha);
    cairo_restore(cr);
}

}  // namespace

// The image's top row goes to the rect's largest y, whatever the CTM, so in a flipped user space
// the image appears upside down.
void LCGContextDrawImage(LCGContextRef ctx, LCGRect rect, LCGImageRef image)
{
    PaintImage(ctx, rect, image, LCGRect(), 1.0, false);
}

void LCGContextDrawImageUpright(LCGContextRef ctx, LCGRect rect, LCGImageRef image, LCGRect src, double alpha)
{
    // Orientation is read from the CTM at the call: where y grows downwards the top row belongs at
    // the smallest y, otherwise at the largest.
    PaintImage(ctx, rect, image, src, alpha, LCGContextIsFlipped(ctx));
}
