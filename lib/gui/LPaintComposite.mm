#import "gui/LPaintComposite.h"

#include <math.h>

bool LPaintCompositePass::Begin(LCGContextRef* surface, NSView* view, NSRect rect, double s)
{
    scale = s >= 1 ? s : 1;
    NSRect bounds = [view bounds];
    dirty = NSIntersectionRect(rect, bounds);
    if (NSIsEmptyRect(dirty)) return false;
    int H = (int)ceil(bounds.size.height * scale);
    bool flipped = [view isFlipped];
    int x0 = (int)floor((dirty.origin.x - bounds.origin.x) * scale);
    int x1 = (int)ceil((NSMaxX(dirty) - bounds.origin.x) * scale);
    double top = flipped ? dirty.origin.y - bounds.origin.y : NSMaxY(bounds) - NSMaxY(dirty);
    int y0 = (int)floor(top * scale), y1 = (int)ceil((top + dirty.size.height) * scale);
    if (x1 <= x0 || y1 <= y0) return false;
    px = x0;
    py = y0;
    pw = x1 - x0;
    ph = y1 - y0;
    // The surface covers the dirty pixels only (a large scrolled view never needs a surface of its
    // own size); it is kept while it is large enough.
    int sw = *surface ? LCGBitmapContextGetWidth(*surface) : 0, sh = *surface ? LCGBitmapContextGetHeight(*surface) : 0;
    if (sw < pw || sh < ph) {
        LCGContextRelease(*surface);
        sw = pw > sw ? pw : sw;
        sh = ph > sh ? ph : sh;
        *surface = LCGBitmapContextCreate(sw, sh);
        if (*surface == nullptr) return false;
    }
    LCGContextRef cg = *surface;
    LCGBitmapContextClearRows(cg, 0, 0, pw, ph);
    LCGContextSaveGState(cg);
    // View pixel (x, row from top) lands on surface pixel (x - px, row - py).
    if (flipped) {
        LCGContextTranslateCTM(cg, -px, sh + py);
        LCGContextScaleCTM(cg, scale, -scale);
    } else {
        LCGContextTranslateCTM(cg, -px, sh - H + py);
        LCGContextScaleCTM(cg, scale, scale);
    }
    LCGContextTranslateCTM(cg, -bounds.origin.x, -bounds.origin.y);
    LCGContextClipToRect(cg, LCGRectMake(dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height));
    return true;
}

NSBitmapImageRep* LPaintCopyPixels(LCGContextRef surface, int px, int py, int pw, int ph)
{
    NSBitmapImageRep* rep = [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:NULL
                                                                    pixelsWide:pw
                                                                    pixelsHigh:ph
                                                                 bitsPerSample:8
                                                               samplesPerPixel:4
                                                                      hasAlpha:YES
                                                                      isPlanar:NO
                                                                colorSpaceName:NSDeviceRGBColorSpace
                                                                  bitmapFormat:NSAlphaNonpremultipliedBitmapFormat
                                                                   bytesPerRow:pw * 4
                                                                  bitsPerPixel:32];
    if (rep == nil) return nil;
    const uint8_t* src = LCGBitmapContextGetData(surface);
    int stride = LCGBitmapContextGetBytesPerRow(surface);
    uint8_t* dst = [rep bitmapData];
    for (int row = 0; row < ph; ++row) {
        const uint8_t* s = src + (size_t)(py + row) * stride + (size_t)px * 4;
        uint8_t* d = dst + (size_t)row * pw * 4;
        for (int x = 0; x < pw; ++x, s += 4, d += 4) {
            unsigned a = s[3];
            if (a == 255) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = 255;
            } else if (a == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
            } else {
                d[0] = (uint8_t)((s[2] * 255 + a / 2) / a);
                d[1] = (uint8_t)((s[1] * 255 + a / 2) / a);
                d[2] = (uint8_t)((s[0] * 255 + a / 2) / a);
                d[3] = (uint8_t)a;
            }
        }
    }
    return [rep autorelease];
}

void LPaintCompositePass::End(LCGContextRef surface, NSView* view)
{
    LCGContextRestoreGState(surface);
    NSBitmapImageRep* rep = LPaintCopyPixels(surface, 0, 0, pw, ph);
    if (rep == nil) return;
    NSRect bounds = [view bounds];
    double x = bounds.origin.x + px / scale, w = pw / scale, h = ph / scale;
    double y = [view isFlipped] ? bounds.origin.y + py / scale : NSMaxY(bounds) - (py + ph) / scale;
    NSImage* image = [[NSImage alloc] initWithSize:NSMakeSize(w, h)];
    [image addRepresentation:rep];
    [image drawInRect:NSMakeRect(x, y, w, h)
              fromRect:NSZeroRect
             operation:NSCompositeSourceOver
              fraction:1.0
        respectFlipped:YES
                 hints:nil];
    [image release];
}
