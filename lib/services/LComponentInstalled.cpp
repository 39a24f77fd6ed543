// The two component folders and the installed tests.
#include "services/LComponents.h"

#include <string.h>
#include <strings.h>
#include <sys/stat.h>

#include <mutex>
#include <string>

#include "LPlatformOSVersion.h"
#include "foundation/LFile.h"
#include "services/LApplicationResources.h"

namespace {
// Guards gCarriedOverride, which is read and replaced only while this is held. An empty string
// means that the bundle's folder is in use.
std::mutex gCarriedLock;
std::string gCarriedOverride;

// out = folder + '/' + name; false (out "") when it does not fit.
bool InFolder(char* out, const char* folder, const char* name)
{
    return LFile::_MakeFilePath(out, folder, name, nullptr) >= 0;
}

bool FileInComponent(char* outPath, const char* component, const char* file)
{
    outPath[0] = 0;
    char folder[LFile::PathBufferSize];
    char path[LFile::PathBufferSize];
    // The order matters: each step extends the path the one before it built. outPath is filled
    // only after the file is found, so a failure leaves it empty.
    if (!LComponentGetFolder(folder) || !InFolder(folder, folder, component) || !InFolder(path, folder, file) ||
        !LFile::TestFileExists(path))
        return false;
    strcpy(outPath, path);
    return true;
}

// The general rule for path (a name in the components folder).
bool GeneralRule(const char* path, const char* name, char* outPath)
{
    struct stat st;
    // stat follows links, so a link to a regular file counts as installed. outPath then keeps the
    // path the caller put there.
    if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) return true;
    if (!LFile::TestFileExists(path)) return false;
    if (!S_ISDIR(st.st_mode)) return true;
    // A folder alone proves nothing. For the names known here the file inside it decides, and
    // outPath moves from the folder to that file.
    if (!strcmp(name, "unrar")) return LComponentIsUnrarComponentInstalled(outPath);
    if (!strcmp(name, "minizip2x64")) return LComponentIsMiniZipComponentInstalled(outPath);
    if (!strcmp(name, "7za3x64")) return LComponentIs7zaComponentInstalled(outPath, name);
    if (!strncasecmp(name, "ffmpeg", 6)) return LComponentIsFFmpegComponentInstalled(outPath, name);
    if (!strcmp(name, "zipextractingstub")) return FileInComponent(outPath, name, "zipextractingstub");
    // A folder under a name without a rule is not accepted, and the path set by the caller is
    // withdrawn.
    outPath[0] = 0;
    return false;
}
}  // namespace

bool LComponentGetFolder(char* out)
{
    char folder[LFile::PathBufferSize];
    out[0] = 0;
    if (!LFile::GetUserSpecialFolder(folder, LPlatformDirectoryApplicationSupport, "Library/Application Support") ||
        !InFolder(folder, folder, "Tarvo Software") || !InFolder(folder, folder, "Components"))
        return false;
    // The result of creating the folder is not looked at, because the next test decides; that test
    // also refuses a plain file of this name.
    if (!LFile::TestFileExists(folder)) LFile::CreateFolderTree(folder);
    if (!LFile::TestFolderExists(folder)) return false;
    strcpy(out, folder);
    return true;
}

void LComponentGetBundlesComponentsFolder(char* out)
{
    {
        // The text is copied out while the lock is held, as another thread could replace the
        // string. The inner block releases the lock before the resources folder is looked up.
        std::lock_guard<std::mutex> hold(gCarriedLock);
        if (!gCarriedOverride.empty()) {
            snprintf(out, LFile::PathBufferSize, "%s", gCarriedOverride.c_str());
            return;
        }
    }
    char resources[LFile::PathBufferSize];
    LGetInstalledApplicationResourcesFolder(resources, sizeof resources);
    if (!resources[0] || !InFolder(out, resources, "resources") || !InFolder(out, out, "components")) out[0] = 0;
}

void LComponentSetBundlesComponentsFolder(const char* path)
{
    std::lock_guard<std::mutex> hold(gCarriedLock);
    // A path too long for the callers' buffers is treated like null, so it restores the bundle's
    // folder instead of being cut short.
    gCarriedOverride = path && strlen(path) < LFile::PathBufferSize ? path : "";
}

// Callers must go by the result and not by outPath: when a file is missing, outPath can still hold
// the path that was looked for.
bool LComponentIsComponentInstalled(const char* name, char* outPath)
{
    outPath[0] = 0;
    // Names starting with "infozip" stand for the system's unzip, so the components folder is not
    // consulted or created for them.
    if (!strncasecmp(name, "infozip", 7)) {
        strcpy(outPath, "/usr/bin/unzip");
        return LFile::TestFileExists(outPath);
    }
    char folder[LFile::PathBufferSize];
    if (!LComponentGetFolder(folder)) {
        strcpy(outPath, folder);
        return false;
    }
    if (!strncasecmp(name, "zlib", 4)) {
        unsigned char major, minor, patch;
        LGetOSVersion(major, minor, patch);
        // Only major version 10 uses the system's library, the versioned name before the plain
        // one. Other versions look for "zlib1x64" in the components folder.
        if (major == 10) {
            strcpy(outPath, "/usr/lib/libz.1.2.5.dylib");
            if (!LFile::TestFileExists(outPath)) strcpy(outPath, "/usr/lib/libz.dylib");
        } else if (!InFolder(outPath, folder, "zlib1x64")) {
            return false;
        }
        return LFile::TestFileExists(outPath);
    }
    const char* file = !strcmp(name, "libunrarx64") ? "libunrarx64.dylib" : name;
    if (!InFolder(outPath, folder, file)) return false;
    bool named = !strcmp(name, "snappy2x64") || !strcmp(name, "ccittfax2x64") || !strcmp(name, "libunrarx64");
    if (named && !LFile::TestFileExists(outPath)) return false;
    char path[LFile::PathBufferSize];
    // GeneralRule may clear or rewrite outPath, so the path under test is handed over as a
    // separate copy.
    strcpy(path, outPath);
    return GeneralRule(path, name, outPath);
}

bool LComponentIsUnrarComponentInstalled(char* outPath)
{
    // The component's folder bears the file's own name, so the path ends in
    // "libunrar.dylib/libunrar.dylib".
    return FileInComponent(outPath, "libunrar.dylib", "libunrar.dylib");
}

bool LComponentIsMiniZipComponentInstalled(char* outPath)
{
    return FileInComponent(outPath, "minizip2x64", "libminizip.dylib");
}

bool LComponentIs7zaComponentInstalled(char* outPath, const char* name)
{
    char so[LFile::PathBufferSize];
    outPath[0] = 0;
    // Both files are needed, but only the program's path is reported. "7z.so" is tested into a
    // local buffer, so when it is missing outPath stays empty.
    return FileInComponent(so, name, "7z.so") && FileInComponent(outPath, name, "7za3x64");
}

bool LComponentIsFFmpegComponentInstalled(char* outPath, const char* name)
{
    // The first name is the one whose path is reported, so the order matters there. The null at
    // the end stops the loop that walks the list.
    static const char* const files[] = {
        "libavcodec.52.11.0.dylib", "libavcodec.52.dylib", "libavcodec.dylib", "libavformat.52.25.0.dylib",
        "libavformat.52.dylib", "libavformat.dylib", "libavfilter.4.dylib", "libavfilter.dylib",
        "libavutil.50.dylib", "libavutil.49.14.0.dylib", "libavutil.49.dylib", "libavutil.dylib",
        "libswscale.0.dylib", "libswscale.dylib", "libswresample.dylib", nullptr};
    return LComponentIsFFmpegComponentInstalled(outPath, name, files);
}

bool LComponentIsFFmpegComponentInstalled(char* outPath, const char* name, const char* const* list)
{
    outPath[0] = 0;
    // An empty list would pass the loop without a single test, so it is refused here.
    if (!list || !list[0]) return false;
    char path[LFile::PathBufferSize];
    for (const char* const* file = list; *file; ++file)
        if (!FileInComponent(path, name, *file)) return false;
    // The first file is looked up again because the loop writes to a local buffer; outPath is thus
    // filled only when the whole list is present.
    return FileInComponent(outPath, name, list[0]);
}
