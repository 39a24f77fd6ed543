// Special folders: the per-user folders the platform names (platform/LPlatformUserFolders.h),
// the per-user data folder under Application Support, and the application bundle's folders.
#include "foundation/LFile.h"

#include "LPlatformBundle.h"

namespace {

// Access for the owner only. It applies to folders that _EnsureFolder creates; existing ones keep
// their mode.
const unsigned kPrivateFolderMode = 0700;

bool RefuseFolder(char* out)
{
    if (out) out[0] = 0;
    return false;
}

}  // namespace

bool LFile::GetUserSpecialFolder(char* out, LPlatformDirectory directory, const char* fallback)
{
    if (!out) return false;
    // The platform's answer wins; fallback is a path relative to the home folder and is used only
    // when there is none.
    if (LPlatformGetUserDirectory(directory, out, PathBufferSize)) return true;
    char home[PathBufferSize];
    if (!LPlatformGetHomeFolder(home, sizeof home)) return RefuseFolder(out);
    if (_MakeFilePath(out, home, fallback, "") < 0) return false;
    // The result is not passed on, so true means that the path was built, not that the folder
    // exists.
    _CreateFolderTreeMode(out, 0777);  // may exist already
    return true;
}

bool LFile::GetUserDataFolderApp(char* out)
{
    if (!GetUserSpecialFolder(out, LPlatformDirectoryApplicationSupport, "Library/Application Support")) return false;
    // out is both folder and result here, which _MakeFilePath allows; the steps extend one buffer
    // in place.
    if (_MakeFilePath(out, out, "RavelinFTP", "") < 0) return false;
    _EnsureFolder(out, kPrivateFolderMode);
    return true;
}

bool LFile::GetUserDataFolderAppSubFolder(const char* name, char* out)
{
    if (!GetUserDataFolderApp(out)) return false;
    if (_MakeFilePath(out, out, name, "") < 0) return false;
    // name may hold several levels, such as "a/b"; missing ones are created with the private mode
    // too.
    _EnsureFolder(out, kPrivateFolderMode);
    return true;
}

bool LFile::GetTempFolder(char* out)
{
    // Unlike GetUserDataFolderApp, this adds no folder of the application's own.
    if (!GetUserSpecialFolder(out, LPlatformDirectoryCaches, "Library/Caches")) return false;
    _EnsureFolder(out, kPrivateFolderMode);
    return true;
}

bool LFile::GetUserDocumentsFolder(char* out)
{
    return GetUserSpecialFolder(out, LPlatformDirectoryDocuments, "Documents");
}

bool LFile::GetUserDownloadFolder(char* out)
{
    return GetUserSpecialFolder(out, LPlatformDirectoryDownloads, "Downloads");
}

bool LFile::GetUserApplicationsFolder(char* out)
{
    return GetUserSpecialFolder(out, LPlatformDirectoryApplications, "Applications");
}

bool LFile::GetApplicationsFolder(char* out)
{
    if (!out) return false;
    if (LPlatformGetMachineApplicationsDirectory(out, PathBufferSize)) return true;
    // The empty name leaves a trailing slash, "/Applications/"; a later _MakeFilePath sees it and
    // adds no second one.
    return _MakeFilePath(out, "/Applications", "", "") >= 0;
}

bool LFile::GetProgramFolderApp(char* out)
{
    if (!out) return false;
    return LPlatformGetApplicationBundlePath(out, PathBufferSize);
}

bool LFile::GetHelpFolder(char* out)
{
    if (!GetProgramFolderApp(out)) return false;
    // Only the text is built; whether the bundle holds this folder is not tested.
    return _MakeFilePath(out, out, "Contents/Resources/help", "") >= 0;
}
