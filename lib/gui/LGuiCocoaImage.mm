#import "gui/LGuiCocoaImage.h"

#include <string.h>

#include "foundation/LFile.h"
#include "gui/LGuiResources.h"

bool LGuiIsResourceName(const char* name) { return name && *name && name[0] != '.' && !strchr(name, '/'); }

LGuiCocoaImage& LGuiCocoaImage::operator=(const LGuiCocoaImage& o)
{
    if (this != &o) {
        [o.image retain];
        [image release];
        image = o.image;
    }
    return *this;
}

void LGuiCocoaImage::Release()
{
    [image release];
    image = nil;
}

bool LGuiCocoaImage::LoadFromFile(const char* path)
{
    Release();
    if (!path || !*path) return false;
    NSString* p = [NSString stringWithUTF8String:path];
    if (p == nil) return false;
    image = [[NSImage alloc] initWithContentsOfFile:p];
    return image != nil;
}

bool LGuiCocoaImage::LoadFromResource(const char* name)
{
    if (!LGuiIsResourceName(name)) return false;
    static const char* const kKinds[] = {"tiff", "icns", "png"};
    for (const char* kind : kKinds) {
        char path[260];
        if (!LGuiMakeResourcePath(path, kind, name) || !LFile::TestFileExists(path)) continue;
        return LoadFromFile(path);
    }
    return false;
}

void LGuiCocoaImage::Draw(NSRect dest, NSRect source, double alpha) const
{
    if (image == nil) return;
    [NSGraphicsContext saveGraphicsState];
    [image drawInRect:dest
              fromRect:(source.size.width <= 0 || source.size.height <= 0) ? NSZeroRect : source
             operation:NSCompositeSourceOver
              fraction:alpha
        respectFlipped:YES
                 hints:nil];
    [NSGraphicsContext restoreGraphicsState];
}
