// Texts of a bundle's Info.plist through GNUstep's Foundation.
#include "LPlatformBundle.h"

#import <Foundation/Foundation.h>
#include <string.h>

namespace {

bool CopyIdentifier(char* out, size_t size, const char* text)
{
    size_t length = strlen(text);
    if (length + 1 > size) return false;
    memcpy(out, text, length + 1);
    return true;
}

}  // namespace

bool LPlatformReadBundleString(const char* bundlePath, const char* key, char* out, size_t size)
{
    if (out && size) out[0] = 0;
    if (!bundlePath || !bundlePath[0] || !key || !out || size == 0) return false;
    bool ok = false;
    @autoreleasepool {
        NSString* path = [NSString stringWithUTF8String:bundlePath];
        if (!path) return false;
        NSString* plist = [[path stringByAppendingPathComponent:@"Contents"] stringByAppendingPathComponent:@"Info.plist"];
        NSDictionary* info = [[NSDictionary alloc] initWithContentsOfFile:plist];
        NSString* name = [NSString stringWithUTF8String:key];
        id identifier = name ? [info objectForKey:name] : nil;
        if ([identifier isKindOfClass:[NSString class]] && [(NSString*)identifier length] > 0) {
            const char* utf8 = [(NSString*)identifier UTF8String];
            if (utf8) ok = CopyIdentifier(out, size, utf8);
        }
        [info release];
    }
    return ok;
}

bool LPlatformReadBundleIdentifier(const char* bundlePath, char* out, size_t size)
{
    return LPlatformReadBundleString(bundlePath, "CFBundleIdentifier", out, size);
}
