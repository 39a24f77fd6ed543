// The files an install run puts in place: the referral text and the bundle's default files.
#include "services/LInstaller.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LPlatformBundle.h"
#include "foundation/LFile.h"
#include "foundation/LSettings.h"
#include "foundation/LSharedSettings.h"
#include "services/LProcessRunExternalExe.h"
#include "services/LInstallProcessRunNonElevated.h"

// Both paths are empty until InitBundlePaths fills them with the same folder. szRunningBundle is
// where resources are read from, and szBundlePath is what RunTheProgram starts.
char LInstaller::szBundlePath[260];
char LInstaller::szRunningBundle[260];

void LInstaller::InitBundlePaths()
{
    char path[LFile::PathBufferSize];
    if (!LFile::GetProgramFolderApp(path))
        path[0] = 0;
    snprintf(szBundlePath, sizeof szBundlePath, "%s", path);
    snprintf(szRunningBundle, sizeof szRunningBundle, "%s", path);
}

bool LInstaller::GetApplicationBundleResourcesFolder(char* out)
{
    out[0] = 0;
    const char* bundle = szRunningBundle;
    size_t n = strlen(bundle);
    if (n == 0)
        return false;
    // "/opt/Ravelin.app" gives "/opt/Ravelin.app/Contents/Resources", while "/opt/ravelin" is used
    // as it stands.
    int w = n > 4 && strcmp(bundle + n - 4, ".app") == 0 ? snprintf(out, 260, "%s/Contents/Resources", bundle)
                                                         : snprintf(out, 260, "%s", bundle);
    // A cut path is rejected rather than returned, as it could name another folder.
    if (w < 0 || w >= 260) {
        out[0] = 0;
        return false;
    }
    return true;
}

bool LInstaller::GetApplicationBundleInstallFolder(char* out)
{
    char resources[260];
    if (!GetApplicationBundleResourcesFolder(resources))
        return false;
    return LFile::_MakeFilePath(out, resources, "install", "") >= 0;
}

// Gives the first line of the text, at most 259 bytes, or "" when the file cannot be opened,
// locked or read.
void LInstallReadRefText(const char* resourcesFolder, char* out)
{
    out[0] = 0;
    char path[LFile::PathBufferSize];
    if (!resourcesFolder || LFile::_MakeFilePath(path, resourcesFolder, "resources/ref.txt", "") < 0)
        return;
    // O_NONBLOCK keeps the open from waiting if the name is a FIFO, and LOCK_NB below gives up at
    // once when another process holds an exclusive lock.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
        char line[260];
        ssize_t n = read(fd, line, sizeof line - 1);
        if (n > 0) {
            line[n] = 0;
            // "abc\r\nx" becomes "abc"; without a line end the index is that of the terminator and
            // nothing changes.
            line[strcspn(line, "\r\n")] = 0;
            memcpy(out, line, strlen(line) + 1);
        }
    }
    close(fd);
}

void LInstaller::SetRefString()
{
    char resources[260], ref[260];
    GetApplicationBundleResourcesFolder(resources);
    LInstallReadRefText(resources, ref);
    // Both stores are written even when the text is empty, so a reference from an earlier install
    // does not survive.
    LUserSettingSetString("Software", "Ref", ref);
    LSharedSettingSetString("Software", "Ref", ref);
}

// Copies a tree by calling itself for each subfolder. An entry that fails is passed over and the
// rest are still copied.
void LInstallCopyFolderFiles(const char* root, const char* source, const char* destination)
{
    struct stat st;
    if (!source || stat(source, &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    if ((stat(destination, &st) != 0 || !S_ISDIR(st.st_mode)) && !LFile::CreateFolderTree(destination))
        return;
    DIR* dir = opendir(source);
    if (!dir)
        return;
    while (struct dirent* e = readdir(dir)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        char from[LFile::PathBufferSize], to[LFile::PathBufferSize];
        if (LFile::_MakeFilePath(from, source, e->d_name, "") < 0 || LFile::_MakeFilePath(to, destination, e->d_name, "") < 0)
            continue;
        // lstat sees a symbolic link as itself, so links inside the tree are neither followed nor
        // copied and cannot lead the recursion into a loop.
        if (lstat(from, &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // The result is not needed: an existing folder is fine, and the recursive call checks
            // the destination again and tries to create it if it is absent.
            mkdir(to, 0777);
            LInstallCopyFolderFiles(root, from, to);
        } else if (S_ISREG(st.st_mode)) {
            LFile::CopyFile(from, to);
        }
    }
    closedir(dir);
}

void LInstaller::_InstallFilesFromBundleInstallFolder()
{
    char install[260], shared[LFile::PathBufferSize];
    // A bundle without a readable install folder simply has no default files to copy.
    if (!GetApplicationBundleInstallFolder(install) || access(install, R_OK | X_OK) != 0)
        return;
    if (!LFile::GetUserDataFolderAppSubFolder("Shared", shared))
        return;
    // The files stay as the copy made them: the shared settings are for this user only.
    LInstallCopyFolderFiles(install, install, shared);
}

// out must hold PATH_MAX bytes. A path not ending in ".app" is taken to be the executable itself.
void LInstallBundleExecutable(const char* bundle, char* out)
{
    size_t n = strlen(bundle);
    if (n > 4 && strcmp(bundle + n - 4, ".app") == 0)
        LExpandDotAppToPointToExecutable(out, bundle);
    else
        snprintf(out, PATH_MAX, "%s", bundle);
}

bool LInstaller::RunTheProgram() const
{
    char exe[PATH_MAX];
    LInstallBundleExecutable(szBundlePath, exe);
    // An empty executable path gives false without starting anything.
    return exe[0] && LInstallProcessRunNonElevated(exe, nullptr);
}
