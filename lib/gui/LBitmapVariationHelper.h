// LBitmapVariationHelper: the pressed, disabled and tinted variants of an icon, made with the
// pixel filters of LPixelFilters.h over the image's pixels. Each answers a new autoreleased
// image of the same size in points, or nil without pixels. Objective-C++ only; main thread.
#pragma once

#import <AppKit/AppKit.h>

#include <stdint.h>

#include <vector>

class LBitmapVariationHelper {
public:
    // Colour controls: saturation 0.25, brightness -0.35, contrast 0.25.
    static NSImage* CreatePressed(NSImage* image);
    // From system 10.15 on grey at half opacity (ApplyGreyedTransparencyFilter); before it
    // colour controls with saturation 0.5, brightness 0, contrast 0.6.
    static NSImage* CreateDisabled(NSImage* image);
    static NSImage* ApplyGreyedTransparencyFilter(NSImage* image);
    static NSImage* ApplyColorControls(NSImage* image, double saturation, double brightness, double contrast);
    // The image's own pixels covered by the colour at alpha (source-atop).
    static NSImage* FillSourceAtop(NSImage* image, NSColor* colour, double alpha);

    // The image's pixels as premultiplied B, G, R, A, top row first; false without pixels.
    static bool GetPixels(NSImage* image, std::vector<uint8_t>& bgra, int& w, int& h);
    // A new image from such pixels, sized pointSize.
    static NSImage* CreateImage(const std::vector<uint8_t>& bgra, int w, int h, NSSize pointSize);
};
