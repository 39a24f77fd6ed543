// Installing the carried components and setting the components folder's modes.
#include "services/LComponents.h"

#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/LFile.h"
#include "foundation/LFileFolderIterator.h"
#include "services/LZipFile.h"

namespace {
// The destination of name in the components folder; false when there is none.
bool Destination(char* out, const char* name)
{
    // The folder is written to out first and then extended in place, so out changes even when the
    // second step fails.
    return LComponentGetFolder(out) && LFile::_MakeFilePath(out, out, name, nullptr) >= 0;
}

// The name a carried entry is tested and installed under: the file name without its extension,
// less one trailing 'a' or 'i'. Empty for "arm64", which is never installed.
void ComponentName(char* out, const char* entry)
{
    LFile::_GetFileNameFromPath(out, entry);
    if (!strcmp(out, "arm64")) {
        out[0] = 0;
        return;
    }
    size_t length = strlen(out);
    // Only one letter goes: "ffmpega.zip" gives "ffmpeg", and "fooai" gives "fooa". A name of just
    // "a" or "i" becomes empty, which the caller skips.
    if (length > 0 && (out[length - 1] == 'a' || out[length - 1] == 'i')) out[length - 1] = 0;
}
}  // namespace

void LComponentInstallBundledComponentsFromResourcesFolder()
{
    char carried[LFile::PathBufferSize];
    LComponentGetBundlesComponentsFolder(carried);
    if (!carried[0] || !LFile::TestFileExists(carried)) return;
    LFile::FolderIterator it;
    // Open already delivers the first entry, so the body runs before Next. A false from Open means
    // there is nothing to go through.
    for (bool more = it.Open(carried, "*"); more; more = it.Next()) {
        char name[LFile::PathBufferSize];
        char path[LFile::PathBufferSize];
        char installed[LFile::PathBufferSize];
        ComponentName(name, it.entry.d_name);
        // A name cut to nothing has no place in the components folder.
        if (!name[0] || LFile::_MakeFilePath(path, carried, it.entry.d_name, nullptr) < 0) continue;
        // An installed component is left as it is, so a carried copy does not replace it.
        if (LComponentIsComponentInstalled(name, installed)) continue;
        if (LFile::TestFolderExists(path)) {
            // An empty folder is passed over, so it leaves no empty component behind that would
            // look like a started installation.
            if (!LFolderIsEmpty(path)) LComponentInstallUnzippedComponent(name, path);
            continue;
        }
        char extension[LFile::PathBufferSize];
        LFile::_GetFileExtensionFromPath(extension, it.entry.d_name);
        // The extension is compared with its dot and in any letter case. The false keeps the
        // archive, which belongs to the bundle and is needed again if the component is removed.
        if (!strcasecmp(extension, ".zip"))
            LComponentInstallZipComponentOptionallyDeleteZipFile(name, path, false);
        else
            LComponentInstallNormalComponent(name, path);
    }
}

int LComponentInstallNormalComponent(const char* name, const char* path)
{
    char destination[LFile::PathBufferSize];
    if (!Destination(destination, name)) return 2;
    LFile::CopyFile(path, destination);
    // The copy's own result is not used; what exists at the destination afterwards decides.
    return LFile::TestFileExists(destination) ? 0 : 2;
}

int LComponentInstallUnzippedComponent(const char* name, const char* folderPath)
{
    char destination[LFile::PathBufferSize];
    if (!Destination(destination, name)) return 2;
    LFile::CopyFolderFiles(folderPath, destination);
    return LFile::TestFileExists(destination) ? 0 : 2;
}

int LComponentInstallZipComponentOptionallyDeleteZipFile(const char* name, const char* zipPath, bool deleteZip)
{
    char folder[LFile::PathBufferSize];
    // Unpacks straight into the components folder, so the archive itself must hold the item under
    // the name tested below.
    if (!LComponentGetFolder(folder) || !LZipFileExtractAllFiles(zipPath, folder)) return 2;
    // The archive goes once it is unpacked, before the item is looked for. A result of 2 can
    // therefore come with the archive already deleted.
    if (deleteZip) unlink(zipPath);
    char item[LFile::PathBufferSize];
    // The same exception as in LComponentIsComponentInstalled; the two must agree or an installed
    // library would not be found.
    const char* file = !strcmp(name, "libunrarx64") ? "libunrarx64.dylib" : name;
    if (LFile::_MakeFilePath(item, folder, file, nullptr) < 0 || !LFile::TestFileExists(item)) return 2;
    // Everybody may read and run it; only its owner may change it.
    LFile::SetFolderSecurityAllAccess(item);
    // A component that is a folder may bring its own installer, which is not kept. Failing to
    // remove it does not change the result.
    if (LFile::TestFolderExists(item)) {
        char installer[LFile::PathBufferSize];
        if (LFile::_MakeFilePath(installer, item, "InstallComponent.app", nullptr) >= 0)
            LFile::DeleteFolderTree(installer);
    }
    return 0;
}

void LComponentSetPermissionsForAllComponents()
{
    char folder[LFile::PathBufferSize];
    if (!LComponentGetFolder(folder)) return;
    LFile::SetFolderSecurityAllAccess(folder);
}

unsigned LComponentGetCountOfFilesWithNoExecutePermission(const char* folder)
{
    unsigned count = 0;
    LFile::FolderIterator it;
    for (bool more = it.Open(folder, "*"); more; more = it.Next()) {
        char path[LFile::PathBufferSize];
        struct stat st;
        // lstat examines a link itself instead of its target, so a link to a folder higher up
        // cannot make the recursion endless.
        if (LFile::_MakeFilePath(path, folder, it.entry.d_name, nullptr) < 0 || lstat(path, &st) != 0) {
            ++count;
        } else if (S_ISDIR(st.st_mode)) {
            count += LComponentGetCountOfFilesWithNoExecutePermission(path);
        } else if ((st.st_mode & 0111) != 0111) {
            ++count;
        }
    }
    return count;
}

bool LFolderIsEmpty(const char* path)
{
    LFile::FolderIterator it;
    // Relies on Open being true only when it has found an entry.
    return !it.Open(path, "*");
}
