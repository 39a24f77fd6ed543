// LGuiCocoaImage: one retained platform image found by resource name under the resources root
// (LGuiResources.h), or none. Objective-C++ only; main thread.
#pragma once

#import <AppKit/AppKit.h>

class LGuiCocoaImage {
public:
    LGuiCocoaImage() {}
    ~LGuiCocoaImage() { [image release]; }
    LGuiCocoaImage(const LGuiCocoaImage& o) : image([o.image retain]) {}
    LGuiCocoaImage& operator=(const LGuiCocoaImage& o);

    // Releases the held image, then loads the file; true when that gave an image.
    bool LoadFromFile(const char* path);
    // The first of tiff/NAME.tiff, icns/NAME.icns, png/NAME.png under the root that exists,
    // loaded by LoadFromFile. None exists: false, the held image stays. Names holding '/' or
    // starting with '.' are no resource names (false).
    bool LoadFromResource(const char* name);
    void Release();
    // The whole image (or its source part) into dest, over what is there, at alpha, upright in
    // a flipped view too. Needs a focused view or current context; nothing without an image.
    void Draw(NSRect dest, NSRect source, double alpha) const;

    NSImage* image = nil;  // retained
};

// Whether name may name a resource file: not empty, no '/', not starting with '.'.
bool LGuiIsResourceName(const char* name);
