#import "gui/LGuiImages.h"

#include <stdio.h>
#include <string.h>

#include "LPlatformBundle.h"

static NSImage* LGuiImagesLoadFrom(NSString* root, NSString* name)
{
    static NSString* const kTypes[] = {@"tiff", @"icns", @"png"};
    for (NSString* type : kTypes) {
        NSString* path = [[[root stringByAppendingPathComponent:type] stringByAppendingPathComponent:name]
            stringByAppendingPathExtension:type];
        if (![[NSFileManager defaultManager] fileExistsAtPath:path]) continue;
        NSImage* image = [[[NSImage alloc] initWithContentsOfFile:path] autorelease];
        if (image) return image;
    }
    return nil;
}

NSImage* LGuiCocoaImageLoadFromResource(const char* name)
{
    if (!name || !*name || name[0] == '.' || strchr(name, '/')) return nil;
    NSString* n = [NSString stringWithUTF8String:name];
    if (!n) return nil;
    char bundle[1024];
    if (!LPlatformGetApplicationBundlePath(bundle, sizeof bundle)) return nil;
    NSString* root = [NSString stringWithUTF8String:bundle];
    if (NSImage* image = LGuiImagesLoadFrom([root stringByAppendingPathComponent:@"Contents/Resources/resources"], n))
        return image;
    return LGuiImagesLoadFrom([root stringByAppendingPathComponent:@"resources"], n);
}

NSImage* LGuiCocoaImageLoadFromResourceID(int resourceId)
{
    if (resourceId < 1) return nil;
    char name[16];
    snprintf(name, sizeof name, "%d", resourceId);
    return LGuiCocoaImageLoadFromResource(name);
}
