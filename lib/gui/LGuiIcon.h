// LGuiIcon: one icon (a retained platform image) and its size, loaded from the application's
// resources or as the desktop's icon for a file. Main thread only.
#pragma once

#include "gui/LGuiObjCTypes.h"

#ifdef __OBJC__
@class NSImage;
#else
class NSImage;
#endif

class LGuiIcon {
public:
    LGuiIcon() {}
    // The resource named by id in decimal.
    explicit LGuiIcon(int id);
    LGuiIcon(const LGuiIcon& other);
    LGuiIcon& operator=(const LGuiIcon& other);
    ~LGuiIcon();

    // The resource image (tiff, icns, then png); size = its width in points, 0 without one.
    void LoadIcon(const char* name);
    // Releases the image, then LoadIcon; true when an image was found.
    bool LoadFromResource(const char* name);
    // The picture in path when it is a PNG, JPEG, GIF or TIFF file that loads; otherwise the
    // desktop's icon for the type of its extension (a generic document for none). flag is not
    // read; the size stays 0.
    bool LoadFromFileInfo(const char* path, int flag);
    bool HasImage() const { return image != nullptr; }
    void Release();

    // Fields, in order.
    NSImage* image = nullptr;  // retained
    int size = 0;
};
