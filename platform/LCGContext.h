// A small 2-D graphics layer with the conventions of the platform's own 2-D graphics, over cairo
// image surfaces, so that everything the library draws can be drawn and read back headless.
//
// Device space has its origin at the bottom left and y growing upwards; a context's data rows
// run from the top of the image down (row 0 is the highest y). The CTM maps user space to that
// device space; a context made for a flipped view carries the flip (and the backing scale) in
// its initial CTM. Global alpha applies to each primitive on its own. Colours are device RGB,
// components 0..1. Pattern cells are placed in the context's base space (its CTM at creation).
//
// Not thread-safe per context; separate contexts may be used on separate threads.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct LCGPoint {
    double x = 0, y = 0;
};
struct LCGSize {
    double width = 0, height = 0;
};
struct LCGRect {
    LCGPoint origin;
    LCGSize size;
};
inline LCGPoint LCGPointMake(double x, double y) { return LCGPoint{x, y}; }
inline LCGRect LCGRectMake(double x, double y, double w, double h) { return LCGRect{{x, y}, {w, h}}; }

// (x', y') = (a x + c y + tx, b x + d y + ty).
struct LCGAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};
LCGAffineTransform LCGAffineTransformMake(double a, double b, double c, double d, double tx, double ty);
// t1 then t2 (as the platform's CGAffineTransformConcat).
LCGAffineTransform LCGAffineTransformConcat(const LCGAffineTransform& t1, const LCGAffineTransform& t2);
// The inverse; the transform unchanged when it is singular.
LCGAffineTransform LCGAffineTransformInvert(const LCGAffineTransform& t);
LCGPoint LCGPointApplyAffineTransform(LCGPoint p, const LCGAffineTransform& t);

typedef struct LCGContext* LCGContextRef;
typedef struct LCGImage* LCGImageRef;
typedef struct LCGFunction* LCGFunctionRef;
typedef struct LCGShading* LCGShadingRef;
typedef struct LCGPattern* LCGPatternRef;

// ---- Bitmap contexts ----
// A context over a new width x height surface of transparent black, 8-bit premultiplied BGRA
// (32 bits per pixel, bytes B, G, R, A). CTM identity. Null when the size is not positive or
// the surface cannot be made.
LCGContextRef LCGBitmapContextCreate(int width, int height);
void LCGContextRelease(LCGContextRef ctx);
int LCGBitmapContextGetWidth(LCGContextRef ctx);
int LCGBitmapContextGetHeight(LCGContextRef ctx);
int LCGBitmapContextGetBytesPerRow(LCGContextRef ctx);
// The pixels (after finishing pending drawing); writes through it must be followed by
// LCGBitmapContextMarkDirty before drawing again.
uint8_t* LCGBitmapContextGetData(LCGContextRef ctx);
void LCGBitmapContextMarkDirty(LCGContextRef ctx);
// One pixel as the premultiplied value 0xAARRGGBB (in memory: bytes B, G, R, A); row counted
// from the top of the image. Zero outside the surface.
uint32_t LCGBitmapContextGetPixel(LCGContextRef ctx, int x, int rowFromTop);
// Sets every pixel to transparent black, whatever the clip (CTM and state unchanged).
void LCGBitmapContextClear(LCGContextRef ctx);
// Sets the pixels of a device rectangle (x, rowFromTop, w, h, clamped) to transparent black.
void LCGBitmapContextClearRows(LCGContextRef ctx, int x, int rowFromTop, int w, int h);

// ---- Graphics state ----
void LCGContextSaveGState(LCGContextRef ctx);
void LCGContextRestoreGState(LCGContextRef ctx);
void LCGContextSetRGBFillColor(LCGContextRef ctx, double r, double g, double b, double a);
void LCGContextSetRGBStrokeColor(LCGContextRef ctx, double r, double g, double b, double a);
void LCGContextSetLineWidth(LCGContextRef ctx, double width);
// count 0 (or null lengths) turns dashing off.
void LCGContextSetLineDash(LCGContextRef ctx, double phase, const double* lengths, size_t count);
void LCGContextSetShouldAntialias(LCGContextRef ctx, bool antialias);
// Global alpha, clamped to 0..1: each fill, stroke, image or shading is drawn at this opacity.
void LCGContextSetAlpha(LCGContextRef ctx, double alpha);
double LCGContextGetAlpha(LCGContextRef ctx);

// ---- Transform ----
LCGAffineTransform LCGContextGetCTM(LCGContextRef ctx);
void LCGContextConcatCTM(LCGContextRef ctx, const LCGAffineTransform& t);
void LCGContextTranslateCTM(LCGContextRef ctx, double tx, double ty);
void LCGContextScaleCTM(LCGContextRef ctx, double sx, double sy);
// True when the CTM turns user space upside down on the device (a flipped view's context).
bool LCGContextIsFlipped(LCGContextRef ctx);

// ---- Paths ----
void LCGContextBeginPath(LCGContextRef ctx);
void LCGContextMoveToPoint(LCGContextRef ctx, double x, double y);
void LCGContextAddLineToPoint(LCGContextRef ctx, double x, double y);
void LCGContextAddRect(LCGContextRef ctx, LCGRect rect);
void LCGContextAddEllipseInRect(LCGContextRef ctx, LCGRect rect);
// An arc of the circle at (x, y) from angle start to end (radians, from +x toward +y);
// clockwise true runs the other way. A line joins the current point to the arc's start.
void LCGContextAddArc(LCGContextRef ctx, double x, double y, double radius, double start, double end,
                      bool clockwise);
// A line from the current point toward (x1, y1) and an arc of the given radius tangent to the
// lines (current, (x1, y1)) and ((x1, y1), (x2, y2)); a straight line to (x1, y1) when the
// points are in one line or the radius is 0.
void LCGContextAddArcToPoint(LCGContextRef ctx, double x1, double y1, double x2, double y2, double radius);
void LCGContextAddLines(LCGContextRef ctx, const LCGPoint* points, size_t count);
void LCGContextClosePath(LCGContextRef ctx);
// Fill (non-zero or even-odd) or stroke the current path, then clear it.
void LCGContextFillPath(LCGContextRef ctx);
void LCGContextEOFillPath(LCGContextRef ctx);
void LCGContextStrokePath(LCGContextRef ctx);
void LCGContextFillRect(LCGContextRef ctx, LCGRect rect);
void LCGContextStrokeRect(LCGContextRef ctx, LCGRect rect);
void LCGContextFillEllipseInRect(LCGContextRef ctx, LCGRect rect);
// Intersects the clip with the current path (non-zero or even-odd) and clears the path.
void LCGContextClip(LCGContextRef ctx);
void LCGContextEOClip(LCGContextRef ctx);
void LCGContextClipToRect(LCGContextRef ctx, LCGRect rect);

// ---- Shadings ----
// A function of one input with four outputs (r, g, b, a). evaluate may be called many times;
// release (may be null) gets info when the function goes.
typedef void (*LCGFunctionEvaluateCallback)(void* info, const double* in, double* out);
typedef void (*LCGFunctionReleaseCallback)(void* info);
LCGFunctionRef LCGFunctionCreate(void* info, LCGFunctionEvaluateCallback evaluate, LCGFunctionReleaseCallback release);
void LCGFunctionRelease(LCGFunctionRef f);
// The shadings retain the function. Input 0 at the start, 1 at the end.
LCGShadingRef LCGShadingCreateAxial(LCGPoint start, LCGPoint end, LCGFunctionRef f, bool extendStart, bool extendEnd);
LCGShadingRef LCGShadingCreateRadial(LCGPoint start, double startRadius, LCGPoint end, double endRadius,
                                     LCGFunctionRef f, bool extendStart, bool extendEnd);
void LCGShadingRelease(LCGShadingRef s);
// Paints the shading over the current clip (the function's outputs are clamped to 0..1).
void LCGContextDrawShading(LCGContextRef ctx, LCGShadingRef s);

// ---- Patterns ----
// A coloured tiling pattern: cells of bounds (in pattern space) repeated every xStep, yStep;
// matrix maps pattern space to the context's base space. draw paints one cell into a context
// whose user space is pattern space (y up); release (may be null) gets info at the end.
typedef void (*LCGPatternDrawCallback)(void* info, LCGContextRef cell);
typedef void (*LCGPatternReleaseCallback)(void* info);
LCGPatternRef LCGPatternCreate(void* info, LCGRect bounds, const LCGAffineTransform& matrix, double xStep, double yStep,
                               LCGPatternDrawCallback draw, LCGPatternReleaseCallback release);
void LCGPatternRelease(LCGPatternRef p);
// The fill becomes the pattern (retained by the state) at the given alpha.
void LCGContextSetFillPattern(LCGContextRef ctx, LCGPatternRef p, double alpha);

// ---- Images ----
// A copy of premultiplied B, G, R, A pixels (stride bytes per row, top row first). Null when
// the size is not positive or data is null.
LCGImageRef LCGImageCreateBGRA(int width, int height, const uint8_t* data, int stride);
// The current pixels of a bitmap context.
LCGImageRef LCGBitmapContextCreateImage(LCGContextRef ctx);
// A PNG file; null when it cannot be read.
LCGImageRef LCGImageCreateFromPNGFile(const char* path);
LCGImageRef LCGImageRetain(LCGImageRef image);
void LCGImageRelease(LCGImageRef image);
int LCGImageGetWidth(LCGImageRef image);
int LCGImageGetHeight(LCGImageRef image);
// Pixel (x, row from top) as the premultiplied value 0xAARRGGBB; 0 outside.
uint32_t LCGImageGetPixel(LCGImageRef image, int x, int rowFromTop);
// Draws the image stretched into rect in user space, its top row at the rect's maximum y (so
// it is upright in a y-up space and upside down in a flipped one, as the platform does).
void LCGContextDrawImage(LCGContextRef ctx, LCGRect rect, LCGImageRef image);
// As LCGContextDrawImage, but upright on the device either way: in a flipped context the top
// row lies at the rect's minimum y. src (in image pixels, top-left origin; empty for all) picks
// a part of the image; alpha multiplies the global alpha.
void LCGContextDrawImageUpright(LCGContextRef ctx, LCGRect rect, LCGImageRef image, LCGRect src, double alpha);

// For the text layer: the cairo context behind ctx (a cairo_t*), valid while ctx lives.
void* LCGContextGetCairo(LCGContextRef ctx);
// The fill colour of the state with the global alpha applied (for text).
void LCGContextGetFillColor(LCGContextRef ctx, double rgba[4]);
