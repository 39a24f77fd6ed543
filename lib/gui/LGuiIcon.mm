#import "gui/LGuiIcon.h"

#include <stdio.h>

#include "foundation/LFile.h"

LGuiIcon::LGuiIcon(int id)
{
    char name[16];
    snprintf(name, sizeof name, "%d", id);
    LoadIcon(name);
}

void LGuiIcon::LoadIcon(const char* name)
{
    LGuiCocoaImage::LoadFromResource(name);
    size = image ? static_cast<int>([image size].width) : 0;
}

bool LGuiIcon::LoadFromResource(const char* name)
{
    Release();
    size = 0;
    LoadIcon(name);
    return image != nil;
}

bool LGuiIcon::LoadFromFileInfo(const char* path, int)
{
    Release();
    size = 0;
    char ext[260];
    if (!path || !LFile::_GetFileExtensionFromPath(ext, path)) return false;
    const char* e = ext[0] == '.' ? ext + 1 : ext;
    NSString* type = [NSString stringWithUTF8String:e];
    if (type == nil || [type length] == 0) return false;
    image = [[[NSWorkspace sharedWorkspace] iconForFileType:type] retain];
    return image != nil;
}
