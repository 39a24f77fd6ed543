#import "CocoaTestIcons.h"

#import <AppKit/AppKit.h>

#include <stdlib.h>

#include "gui/LGuiResources.h"

CocoaTestIconRoot::CocoaTestIconRoot()
{
    char tmpl[] = "/tmp/ravelin-icons-XXXXXX";
    if (mkdtemp(tmpl)) root = tmpl;
    std::string png = root + "/png";
    [[NSFileManager defaultManager] createDirectoryAtPath:[NSString stringWithUTF8String:png.c_str()]
                              withIntermediateDirectories:YES
                                               attributes:nil
                                                    error:NULL];
    LGuiSetResourcesRoot(root.c_str());
}

CocoaTestIconRoot::~CocoaTestIconRoot()
{
    LGuiSetResourcesRoot(nullptr);
    if (!root.empty()) [[NSFileManager defaultManager] removeItemAtPath:[NSString stringWithUTF8String:root.c_str()] error:NULL];
}

bool CocoaTestIconRoot::Add(int id, int r, int g, int b)
{
    NSBitmapImageRep* rep = [[[NSBitmapImageRep alloc] initWithBitmapDataPlanes:NULL
                                                                     pixelsWide:32
                                                                     pixelsHigh:32
                                                                  bitsPerSample:8
                                                                samplesPerPixel:4
                                                                       hasAlpha:YES
                                                                       isPlanar:NO
                                                                 colorSpaceName:NSDeviceRGBColorSpace
                                                                    bytesPerRow:32 * 4
                                                                   bitsPerPixel:32] autorelease];
    unsigned char* px = [rep bitmapData];
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            unsigned char* p = px + (y * 32 + x) * 4;
            bool inside = x >= 4 && x < 28 && y >= 4 && y < 28;
            p[0] = inside ? r : 0;
            p[1] = inside ? g : 0;
            p[2] = inside ? b : 0;
            p[3] = inside ? 255 : 0;
        }
    NSData* data = [rep representationUsingType:NSPNGFileType properties:[NSDictionary dictionary]];
    if (!data) return false;
    std::string path = root + "/png/" + std::to_string(id) + ".png";
    return [data writeToFile:[NSString stringWithUTF8String:path.c_str()] atomically:YES];
}
