#include "LExplorerLocalOps.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/LFile.h"
#include "foundation/LLog.h"

namespace {

// rename without replacing: renameat2's no-replace flag; where the file system lacks it, a hard
// link and unlink for non-folders (link never replaces either). Folders are then refused.
bool RenameNoReplace(const char* from, const char* to, bool isFolder)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (isFolder) return false;
    if (link(from, to) != 0) return false;
    if (unlink(from) != 0) {
        int saved = errno;
        unlink(to);
        errno = saved;
        return false;
    }
    return true;
}

// Copies src (a file, link or folder tree) to a new hidden name in to's folder, then moves the
// copy to to without replacing anything. False when the copy was not complete (its remains are
// removed and to is not created).
bool CopyIntoPlace(const char* src, const char* to, bool isFolder)
{
    char folder[LFile::PathBufferSize], temp[LFile::PathBufferSize];
    if (!LFile::_SplitFileSystemPath(to, folder, nullptr)) return false;
    if (isFolder) {
        if (LFile::_MakeFilePath(temp, folder, ".ltmp-move-XXXXXX", nullptr) < 0 || !mkdtemp(temp)) return false;
        bool ok = LFile::CopyFolderFiles(src, temp);
        struct stat st;
        if (ok && lstat(src, &st) == 0) chmod(temp, st.st_mode & 07777);
        if (ok && RenameNoReplace(temp, to, true)) return true;
        LFile::DeleteFolderTree(temp);
        return false;
    }
    int dfd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    char name[64];
    int fd = LFile::_CreateTempFileAt(dfd, name, sizeof name, 0600, ".ltmp-move-");
    close(dfd);
    if (fd < 0) return false;
    close(fd);
    if (LFile::_MakeFilePath(temp, folder, name, nullptr) < 0) return false;
    // The empty placeholder is replaced by the copy in one step.
    if (LFile::CopyFile(src, temp) && RenameNoReplace(temp, to, false)) return true;
    unlink(temp);
    return false;
}

bool Exists(const char* path)
{
    struct stat st;
    return lstat(path, &st) == 0;
}

}  // namespace

bool LExplorerJoinPath(char* out, const char* folder, const char* name)
{
    return LFile::_MakeFilePath(out, folder ? folder : "", name ? name : "", nullptr) >= 0;
}

bool LExplorerIsAcceptableName(const char* name)
{
    if (!name || !name[0] || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
    return !strchr(name, '/') && strlen(name) <= LFile::PathMaxChars;
}

LExplorerRenameResult LExplorerRenameItem(const char* folder, const char* oldName, const char* newName)
{
    if (!LExplorerIsAcceptableName(newName) || !LExplorerIsAcceptableName(oldName)) return kLExplorerRenameRefusedName;
    char from[LFile::PathBufferSize], to[LFile::PathBufferSize];
    if (!LExplorerJoinPath(from, folder, oldName) || !LExplorerJoinPath(to, folder, newName))
        return kLExplorerRenameFailed;
    struct stat st;
    if (lstat(to, &st) == 0) return kLExplorerRenameExists;
    if (lstat(from, &st) != 0) return kLExplorerRenameFailed;
    bool isFolder = S_ISDIR(st.st_mode);
    if (RenameNoReplace(from, to, isFolder)) return kLExplorerRenamed;
    if (errno == EEXIST) return kLExplorerRenameExists;
    if (errno != EXDEV) return kLExplorerRenameFailed;
    if (!LExplorerMoveByCopy(from, to)) return Exists(to) ? kLExplorerRenamed : kLExplorerRenameFailed;
    return kLExplorerRenamed;
}

bool LExplorerMoveByCopy(const char* from, const char* to)
{
    struct stat st;
    if (!from || !to || lstat(from, &st) != 0) return false;
    bool isFolder = S_ISDIR(st.st_mode);
    if (!CopyIntoPlace(from, to, isFolder)) {
        LOGWARNF("Could not move \"%s\" to another volume", from);
        return false;
    }
    if (!(isFolder ? LFile::DeleteFolderTree(from) : unlink(from) == 0)) {
        LOGWARNF("Moved \"%s\", but the original could not be removed", from);
        return false;
    }
    return true;
}

bool LExplorerDeleteItem(const char* path)
{
    struct stat st;
    if (!path || !path[0] || lstat(path, &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return LFile::DeleteFolderTree(path);
    return unlink(path) == 0;
}

bool LExplorerCreateFolder(const char* path) { return path && path[0] && mkdir(path, 0777) == 0; }
