// Bundle versions from Info.plist.
#include "services/LCFBundle.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "LPlatformBundle.h"

// Keeps a bundle's path and reads the version from its Info.plist. A null path, or one of 260
// bytes or more, is stored as empty, and GetVersionNumber then returns false.
LCFBundle::LCFBundle(const char* bundlePath)
{
    int n = snprintf(szPath, sizeof szPath, "%s", bundlePath ? bundlePath : "");
    if (n < 0 || n >= (int)sizeof szPath)
        szPath[0] = 0;
}

bool LCFBundle::GetVersionNumber(int& major, int& minor) const
{
    major = 0;
    minor = 0;
    char text[260];
    if (!szPath[0] || !LPlatformReadBundleString(szPath, "CFBundleVersion", text, sizeof text) || !text[0])
        return false;
    const char* p = text;
    if (*p == 'V') {
        const char* blank = strchr(p, ' ');
        // Without a blank p moves to the end of the text, where strtol yields 0.
        p = blank ? blank + 1 : p + strlen(p);
    }
    major = (int)strtol(p, nullptr, 10);
    const char* dot = strchr(p, '.');
    if (dot)
        minor = (int)strtol(dot + 1, nullptr, 10);
    return true;
}
