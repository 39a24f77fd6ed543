#import "gui/LBitmapVariationHelper.h"

#include "LPlatformOSVersion.h"
#include "gui/LPaintImage.h"
#include "gui/LPixelFilters.h"

bool LBitmapVariationHelper::GetPixels(NSImage* image, std::vector<uint8_t>& bgra, int& w, int& h)
{
    w = h = 0;
    bgra.clear();
    LCGImageRef cg = LPaintCreateImageFromNSImage(image);
    if (cg == nullptr) return false;
    w = LCGImageGetWidth(cg);
    h = LCGImageGetHeight(cg);
    bgra.resize((size_t)w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = LCGImageGetPixel(cg, x, y);
            uint8_t* p = &bgra[((size_t)y * w + x) * 4];
            p[0] = v & 0xFF;
            p[1] = (v >> 8) & 0xFF;
            p[2] = (v >> 16) & 0xFF;
            p[3] = (v >> 24) & 0xFF;
        }
    LCGImageRelease(cg);
    return w > 0 && h > 0;
}

NSImage* LBitmapVariationHelper::CreateImage(const std::vector<uint8_t>& bgra, int w, int h, NSSize pointSize)
{
    if (w <= 0 || h <= 0 || bgra.size() < (size_t)w * h * 4) return nil;
    NSBitmapImageRep* rep = [[[NSBitmapImageRep alloc] initWithBitmapDataPlanes:NULL
                                                                     pixelsWide:w
                                                                     pixelsHigh:h
                                                                  bitsPerSample:8
                                                                samplesPerPixel:4
                                                                       hasAlpha:YES
                                                                       isPlanar:NO
                                                                 colorSpaceName:NSDeviceRGBColorSpace
                                                                    bytesPerRow:w * 4
                                                                   bitsPerPixel:32] autorelease];
    if (rep == nil) return nil;
    unsigned char* out = [rep bitmapData];
    for (size_t i = 0; i < (size_t)w * h; ++i) {
        out[4 * i + 0] = bgra[4 * i + 2];
        out[4 * i + 1] = bgra[4 * i + 1];
        out[4 * i + 2] = bgra[4 * i + 0];
        out[4 * i + 3] = bgra[4 * i + 3];
    }
    if (pointSize.width <= 0 || pointSize.height <= 0) pointSize = NSMakeSize(w, h);
    [rep setSize:pointSize];
    NSImage* image = [[[NSImage alloc] initWithSize:pointSize] autorelease];
    [image addRepresentation:rep];
    return image;
}

NSImage* LBitmapVariationHelper::ApplyColorControls(NSImage* image, double saturation, double brightness,
                                                    double contrast)
{
    std::vector<uint8_t> px;
    int w, h;
    if (!GetPixels(image, px, w, h)) return nil;
    LPixelColorControls(px.data(), (size_t)w * h, saturation, brightness, contrast);
    return CreateImage(px, w, h, [image size]);
}

NSImage* LBitmapVariationHelper::ApplyGreyedTransparencyFilter(NSImage* image)
{
    std::vector<uint8_t> px;
    int w, h;
    if (!GetPixels(image, px, w, h)) return nil;
    LPixelGreyedTransparency(px.data(), (size_t)w * h);
    return CreateImage(px, w, h, [image size]);
}

NSImage* LBitmapVariationHelper::FillSourceAtop(NSImage* image, NSColor* colour, double alpha)
{
    std::vector<uint8_t> px;
    int w, h;
    if (!GetPixels(image, px, w, h)) return nil;
    NSColor* rgb = [colour colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    double r = rgb ? [rgb redComponent] : 0, g = rgb ? [rgb greenComponent] : 0, b = rgb ? [rgb blueComponent] : 0;
    LPixelFillSourceAtop(px.data(), (size_t)w * h, r, g, b, alpha);
    return CreateImage(px, w, h, [image size]);
}

NSImage* LBitmapVariationHelper::CreatePressed(NSImage* image) { return ApplyColorControls(image, 0.25, -0.35, 0.25); }

NSImage* LBitmapVariationHelper::CreateDisabled(NSImage* image)
{
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    if (major > 10 || (major == 10 && minor >= 15)) return ApplyGreyedTransparencyFilter(image);
    return ApplyColorControls(image, 0.5, 0, 0.6);
}
