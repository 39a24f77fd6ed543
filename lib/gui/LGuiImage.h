// LGuiImage: an image holder drawn into a paint context's graphics context, upright whether
// or not the context is flipped.
#pragma once

#include "LCGContext.h"

class LGuiImage {
public:
    LGuiImage() {}
    // Retains image (may be null).
    explicit LGuiImage(LCGImageRef image) : image(LCGImageRetain(image)) {}
    ~LGuiImage() { LCGImageRelease(image); }
    LGuiImage(const LGuiImage& o) : image(LCGImageRetain(o.image)) {}
    LGuiImage& operator=(const LGuiImage& o);

    // Top-left corner at x, y: at the image's own size, or stretched to w x h. Opacity 1, the
    // whole image. Nothing without an image.
    void Draw(LCGContextRef cg, int x, int y) const;
    void Draw(LCGContextRef cg, int x, int y, int w, int h) const;

    LCGImageRef image = nullptr;  // retained
};
