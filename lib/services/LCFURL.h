// LCFURL: holds one platform file URL (an NSURL, retained), released when replaced or destroyed;
// and the application bundle, found once per process.
#pragma once

#include <stddef.h>

#ifdef __OBJC__
@class NSBundle;
@class NSURL;
#endif

class LCFURL {
public:
    LCFURL() = default;
    ~LCFURL() { Set(nullptr); }
    LCFURL(const LCFURL&) = delete;
    LCFURL& operator=(const LCFURL&) = delete;

    // The application bundle (an NSBundle*): the main bundle, or, when that is the wrapper
    // "RavelinFTP_alias", the bundle its link "RavelinFTP" points to. Kept after the first call.
    static const void* GetAppBundle();
    // The path of GetAppBundle(); false (out "") when it has none or it does not fit.
    static bool GetAppBundlePath(char* out, size_t size);

    // The holder becomes a file URL of the bundle's folder, of its executable file, or of its
    // resources folder (folders marked as directories); it stays empty when there is no such path.
    void CreateFromApplicationBundle();
    void CreateFromApplicationBundleExeFile();
    void CreateFromApplicationBundleResourcesFolder();
    // A file URL of path; isFolder marks it as a directory. Empty for a null or empty path.
    void CreateFromPath(const char* path, bool isFolder);

    bool IsEmpty() const { return url == nullptr; }
    // The URL's file-system path; false (out "") when empty or it does not fit.
    bool GetPath(char* out, size_t size) const;
    // Whether the URL is marked as a directory (ends in '/').
    bool IsFolderURL() const;
#ifdef __OBJC__
    NSURL* GetNSURL() const
    {
        return (NSURL*)url;
    }
#endif

private:
    void Set(const void* newURL);  // retains the new one, releases the old one
    const void* url = nullptr;
};

// The bundle that mainBundlePath stands for: for a folder whose last component is exactly
// "RavelinFTP_alias", the target of its link "RavelinFTP" cut just after the first ".app"
// when the target holds ".app"; otherwise mainBundlePath. out holds 260 bytes.
void LCFURLResolveAppBundlePath(const char* mainBundlePath, char* out);
