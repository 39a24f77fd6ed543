// LGuiJPG: an image found by resource name in any of the formats the library ships: cur, icns,
// tiff, png, jpg, in this order. Objective-C++ only; main thread.
#pragma once

#import "gui/LGuiCocoaImage.h"

class LGuiJPG : public LGuiCocoaImage {
public:
    static const char* const SupportedFormats[5];
    // "<root>/<kind>/<name>.<kind>" for each kind in order; the first that exists replaces the
    // held image. False when none exists.
    bool LoadFromResource(const char* name);
};
