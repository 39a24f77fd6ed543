// File URLs of the application bundle; the wrapper bundle resolves to the bundle it links to.
#include "services/LCFURL.h"

#import <Foundation/Foundation.h>

#include <string.h>
#include <unistd.h>

#include <mutex>

void LCFURLResolveAppBundlePath(const char* mainBundlePath, char* out)
{
    out[0] = 0;
    if (!mainBundlePath) return;
    snprintf(out, 260, "%s", mainBundlePath);
    const char* last = mainBundlePath;
    for (const char* p = mainBundlePath; *p; ++p)
        if (*p == '/' || *p == '\\') last = p + 1;
    char name[260];
    snprintf(name, sizeof name, "%s", last);
    if (strcmp(name, "RavelinFTP_alias") != 0) return;
    char link[520], target[260];
    snprintf(link, sizeof link, "%s/RavelinFTP", mainBundlePath);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return;
    target[n] = 0;
    const char* app = strstr(target, ".app");
    if (!app) return;
    target[app + 4 - target] = 0;
    snprintf(out, 260, "%s", target);
}

const void* LCFURL::GetAppBundle()
{
    static std::once_flag once;
    static NSBundle* bundle = nil;
    std::call_once(once, [] {
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        NSBundle* main = [NSBundle mainBundle];
        const char* mainPath = [[main bundlePath] fileSystemRepresentation];
        char resolved[260];
        LCFURLResolveAppBundlePath(mainPath, resolved);
        NSBundle* found = nil;
        if (mainPath && strcmp(resolved, mainPath) != 0)
            found = [NSBundle bundleWithPath:[NSString stringWithUTF8String:resolved]];
        bundle = [(found ? found : main) retain];
        [pool release];
    });
    return bundle;
}

bool LCFURL::GetAppBundlePath(char* out, size_t size)
{
    if (size == 0) return false;
    out[0] = 0;
    NSBundle* bundle = (NSBundle*)GetAppBundle();
    const char* path = bundle ? [[bundle bundlePath] fileSystemRepresentation] : nullptr;
    if (!path || !*path || strlen(path) >= size) return false;
    strcpy(out, path);
    return true;
}

void LCFURL::Set(const void* newURL)
{
    if (newURL) [(id)newURL retain];
    if (url) [(id)url release];
    url = newURL;
}

void LCFURL::CreateFromPath(const char* path, bool isFolder)
{
    if (!path || !*path) {
        Set(nullptr);
        return;
    }
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSString* text = [[NSFileManager defaultManager] stringWithFileSystemRepresentation:path length:strlen(path)];
    Set(text ? [NSURL fileURLWithPath:text isDirectory:isFolder ? YES : NO] : nullptr);
    [pool release];
}

void LCFURL::CreateFromApplicationBundle()
{
    char path[1024];
    if (GetAppBundlePath(path, sizeof path))
        CreateFromPath(path, true);
    else
        Set(nullptr);
}

void LCFURL::CreateFromApplicationBundleExeFile()
{
    NSBundle* bundle = (NSBundle*)GetAppBundle();
    const char* path = bundle ? [[bundle executablePath] fileSystemRepresentation] : nullptr;
    if (path && *path)
        CreateFromPath(path, false);
    else
        Set(nullptr);
}

void LCFURL::CreateFromApplicationBundleResourcesFolder()
{
    NSBundle* bundle = (NSBundle*)GetAppBundle();
    const char* path = bundle ? [[bundle resourcePath] fileSystemRepresentation] : nullptr;
    if (path && *path)
        CreateFromPath(path, true);
    else
        Set(nullptr);
}

bool LCFURL::GetPath(char* out, size_t size) const
{
    if (size == 0) return false;
    out[0] = 0;
    if (!url) return false;
    const char* path = [[(NSURL*)url path] fileSystemRepresentation];
    if (!path || strlen(path) >= size) return false;
    strcpy(out, path);
    return true;
}

bool LCFURL::IsFolderURL() const
{
    if (!url) return false;
    NSString* text = [(NSURL*)url absoluteString];
    return [text hasSuffix:@"/"];
}
