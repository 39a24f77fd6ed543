#import "gui/LPaintImage.h"

#include <vector>

namespace {

// The image's first bitmap representation, or one made from its TIFF form.
NSBitmapImageRep* BitmapOf(NSImage* image)
{
    for (NSImageRep* rep in [image representations])
        if ([rep isKindOfClass:[NSBitmapImageRep class]]) return (NSBitmapImageRep*)rep;
    NSData* tiff = [image TIFFRepresentation];
    return tiff ? [NSBitmapImageRep imageRepWithData:tiff] : nil;
}

}  // namespace

LCGImageRef LPaintCreateImageFromNSImage(NSImage* image)
{
    NSBitmapImageRep* rep = BitmapOf(image);
    if (rep == nil) return nullptr;
    int w = (int)[rep pixelsWide], h = (int)[rep pixelsHigh];
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<uint8_t> px((size_t)w * h * 4);
    NSInteger spp = [rep samplesPerPixel];
    bool plain = [rep bitsPerSample] == 8 && ![rep isPlanar] && (spp == 3 || spp == 4) &&
                 ([rep bitmapFormat] & NSAlphaFirstBitmapFormat) == 0;
    const unsigned char* data = plain ? [rep bitmapData] : nullptr;
    NSInteger rowBytes = [rep bytesPerRow], step = [rep bitsPerPixel] / 8;
    bool premultiplied = ([rep bitmapFormat] & NSAlphaNonpremultipliedBitmapFormat) == 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned r, g, b, a;
            if (data) {
                const unsigned char* s = data + y * rowBytes + x * step;
                r = s[0];
                g = s[1];
                b = s[2];
                a = spp == 4 ? s[3] : 255;
                if (!premultiplied && a != 255) {
                    r = (r * a + 127) / 255;
                    g = (g * a + 127) / 255;
                    b = (b * a + 127) / 255;
                }
            } else {
                NSColor* c = [[rep colorAtX:x y:y] colorUsingColorSpaceName:NSDeviceRGBColorSpace];
                double ca = c ? [c alphaComponent] : 0;
                a = (unsigned)(ca * 255 + 0.5);
                r = c ? (unsigned)([c redComponent] * ca * 255 + 0.5) : 0;
                g = c ? (unsigned)([c greenComponent] * ca * 255 + 0.5) : 0;
                b = c ? (unsigned)([c blueComponent] * ca * 255 + 0.5) : 0;
            }
            uint8_t* d = &px[((size_t)y * w + x) * 4];
            d[0] = (uint8_t)b;
            d[1] = (uint8_t)g;
            d[2] = (uint8_t)r;
            d[3] = (uint8_t)a;
        }
    return LCGImageCreateBGRA(w, h, px.data(), w * 4);
}
