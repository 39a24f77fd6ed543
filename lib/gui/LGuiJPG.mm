#import "gui/LGuiJPG.h"

#include "foundation/LFile.h"
#include "gui/LGuiResources.h"

const char* const LGuiJPG::SupportedFormats[5] = {"cur", "icns", "tiff", "png", "jpg"};

bool LGuiJPG::LoadFromResource(const char* name)
{
    if (!LGuiIsResourceName(name)) return false;
    for (const char* kind : SupportedFormats) {
        char path[260];
        if (!LGuiMakeResourcePath(path, kind, name) || !LFile::TestFileExists(path)) continue;
        return LoadFromFile(path);
    }
    return false;
}
