#include "gui/LGuiIcon.h"

#import <AppKit/AppKit.h>

#include "foundation/LFile.h"
#include "gui/LGuiImages.h"

LGuiIcon::LGuiIcon(int id)
{
    char name[32];
    snprintf(name, sizeof name, "%d", id);
    LoadIcon(name);
}

LGuiIcon::LGuiIcon(const LGuiIcon& other) : image([other.image retain]), size(other.size) {}

LGuiIcon& LGuiIcon::operator=(const LGuiIcon& other)
{
    if (this == &other) return *this;
    [other.image retain];
    [image release];
    image = other.image;
    size = other.size;
    return *this;
}

LGuiIcon::~LGuiIcon() { Release(); }

void LGuiIcon::Release()
{
    [image release];
    image = nil;
    size = 0;
}

void LGuiIcon::LoadIcon(const char* name)
{
    NSImage* found = LGuiCocoaImageLoadFromResource(name);
    if (found) {
        [found retain];
        [image release];
        image = found;
    }
    size = image ? (int)[image size].width : 0;
}

bool LGuiIcon::LoadFromResource(const char* name)
{
    Release();
    LoadIcon(name);
    return image != nil;
}

bool LGuiIcon::LoadFromFileInfo(const char* path, int flag)
{
    (void)flag;
    Release();
    if (!path) return false;
    @autoreleasepool {
        NSString* p = [NSString stringWithUTF8String:path];
        char ext[LFile::PathBufferSize] = {0};
        LFile::_GetFileExtensionFromPath(ext, path);
        const char* e = ext[0] == '.' ? ext + 1 : ext;
        NSString* type = [[NSString stringWithUTF8String:e] lowercaseString];
        // Only the picture types the toolkit decodes itself are tried: every other type would go to
        // an external converter, and listed files may come from anywhere.
        static NSSet* pictures = [[NSSet alloc] initWithObjects:@"png", @"jpg", @"jpeg", @"gif", @"tif", @"tiff", nil];
        bool picture = type && [pictures containsObject:type];
        if (p && picture && LFile::TestFileExists(path) && !LFile::TestFolderExists(path)) {
            // A damaged picture makes the image loader raise: it then gets the type's icon.
            NSImage* picture = nil;
            @try {
                picture = [[NSImage alloc] initWithContentsOfFile:p];
                if (picture && ![picture isValid]) {
                    [picture release];
                    picture = nil;
                }
            } @catch (NSException* e) {
                picture = nil;
            }
            image = picture;
        }
        if (!image) {
            image = [[[NSWorkspace sharedWorkspace] iconForFileType:type ? type : @""] retain];
        }
    }
    return image != nil;
}
