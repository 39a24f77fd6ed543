/*
 * Shares one image among holders by retain counts, and brackets drawing with a state save and
 * restore.
 */
#include "gui/LGuiImage.h"

LGuiImage& LGuiImage::operator=(const LGuiImage& o)
{
    if (this != &o) {
        // Retaining first keeps an image that both holders share alive through the release.
        LCGImageRef keep = LCGImageRetain(o.image);
        LCGImageRelease(image);
        image = keep;
    }
    return *this;
}

void LGuiImage::Draw(LCGContextRef cg, int x, int y) const
{
    if (!image) return;
    Draw(cg, x, y, LCGImageGetWidth(image), LCGImageGetHeight(image));
}

void LGuiImage::Draw(LCGContextRef cg, int x, int y, int w, int h) const
{
    if (!image || !cg) return;
    LCGContextSaveGState(cg);
    LCGContextDrawImageUpright(cg, LCGRectMake(x, y, w, h), image, LCGRect(), 1.0);
    LCGContextRestoreGState(cg);
}
