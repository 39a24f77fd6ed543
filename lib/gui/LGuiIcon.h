// LGuiIcon: an image found by resource name (usually a decimal resource id) and its size, the
// image's width in points (0 without an image). Copies share the retained image.
// Objective-C++ only; main thread.
#pragma once

#import "gui/LGuiCocoaImage.h"

class LGuiIcon : public LGuiCocoaImage {
public:
    LGuiIcon() {}
    // The resource named by the id in decimal.
    explicit LGuiIcon(int id);
    LGuiIcon(const LGuiIcon& o) = default;
    LGuiIcon& operator=(const LGuiIcon& o) = default;

    // LGuiCocoaImage::LoadFromResource, then the size.
    void LoadIcon(const char* name);
    // Releases the image and loads anew; true when an image was found.
    bool LoadFromResource(const char* name);
    // The platform's icon for the type of path's extension; the file itself is never read.
    // flag is not used. The size stays 0.
    bool LoadFromFileInfo(const char* path, int flag);
    bool HasImage() const { return image != nil; }

    int size = 0;
};
