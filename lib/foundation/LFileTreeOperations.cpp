// Tree operations. Each walk works relative to open folder descriptors: a folder is entered only
// through openat(O_DIRECTORY | O_NOFOLLOW), entries are examined with AT_SYMLINK_NOFOLLOW and
// removed with unlinkat, so a symbolic link (even one swapped in during the walk) is treated as a
// link and never entered. Depth is bounded, and with no links entered a walk cannot loop.
#include "foundation/LFile.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Far beyond what a 259-character path can name; deeper folders are left alone (and reported).
const int kMaxDepth = 256;

bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

int OpenFolderAt(int parentFd, const char* name)
{
    return openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The top-level path without trailing '/', so that O_NOFOLLOW applies to its last component.
bool TopPath(const char* path, char* out)
{
    if (!LFile::_PathFits(path) || !path[0]) return false;
    snprintf(out, LFile::PathBufferSize, "%s", path);
    size_t n = strlen(out);
    while (n > 1 && out[n - 1] == '/')
        out[--n] = 0;
    return true;
}

// Clears the immutable and append-only inode flags where the process may.
void ClearFlags(int parentFd, const char* name, const struct stat& st)
{
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return;
    int fd = openat(parentFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL))) {
        flags &= ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
        ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    close(fd);
}

// Calls visit(folderFd, name, stat) for every entry of the open folder but "." and "..".
// Takes ownership of fd. False when the folder cannot be read.
template <typename Visit>
bool ForEachEntry(int fd, Visit visit)
{
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    int folderFd = dirfd(dir);
    bool ok = true;
    for (;;) {
        errno = 0;
        struct dirent* entry = readdir(dir);
        if (!entry) {
            if (errno) ok = false;
            break;
        }
        if (IsDotOrDotDot(entry->d_name)) continue;
        struct stat st;
        if (fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) ok = false;  // gone meanwhile is fine
            continue;
        }
        if (!visit(folderFd, entry->d_name, st)) ok = false;
    }
    closedir(dir);
    return ok;
}

// Removes name (a folder in parentFd) and everything below it. True when name itself went.
bool DeleteTreeAt(int parentFd, const char* name, bool always, int depth)
{
    int fd = OpenFolderAt(parentFd, name);
    if (fd < 0) {
        // Replaced by a link or a file since it was examined: remove that as it is.
        if (depth > 0 && (errno == ENOTDIR || errno == ELOOP)) return unlinkat(parentFd, name, 0) == 0;
        return false;
    }
    if (depth >= kMaxDepth) {
        close(fd);
        return false;
    }
    ForEachEntry(fd, [&](int folderFd, const char* entry, const struct stat& st) {
        if (always) ClearFlags(folderFd, entry, st);
        if (S_ISDIR(st.st_mode)) return DeleteTreeAt(folderFd, entry, always, depth + 1);
        return unlinkat(folderFd, entry, 0) == 0 || errno == ENOENT;
    });
    return unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

bool DeleteTree(const char* path, bool always)
{
    char top[LFile::PathBufferSize];
    if (!TopPath(path, top)) return false;
    if (always) {
        struct stat st;
        if (lstat(top, &st) == 0) ClearFlags(AT_FDCWD, top, st);
    }
    return DeleteTreeAt(AT_FDCWD, top, always, 0);
}

struct CopyTarget {
    dev_t dev;
    ino_t ino;
};

bool CopyTreeAt(int srcFd, int dstFd, const CopyTarget& root, int depth)
{
    if (depth >= kMaxDepth) {
        close(srcFd);
        return false;
    }
    return ForEachEntry(srcFd, [&](int srcFolderFd, const char* name, const struct stat& st) {
        if (!S_ISDIR(st.st_mode)) return LFile::_CopyFileAt(srcFolderFd, name, dstFd, name);
        // The destination itself lies in the source tree: do not copy it into itself.
        if (st.st_dev == root.dev && st.st_ino == root.ino) return true;
        if (mkdirat(dstFd, name, 0777) != 0 && errno != EEXIST) return false;
        int subDst = OpenFolderAt(dstFd, name);
        if (subDst < 0) return false;
        int subSrc = OpenFolderAt(srcFolderFd, name);
        bool ok = subSrc >= 0 && CopyTreeAt(subSrc, subDst, root, depth + 1);
        close(subDst);
        return ok;
    });
}

bool SetAllAccessAt(int parentFd, const char* name)
{
    const mode_t mode = 0755;
    if (fchmodat(parentFd, name, mode, AT_SYMLINK_NOFOLLOW) == 0) return true;
    // Without /proc the C library cannot chmod without following; name was examined as no link.
    if (errno == ENOTSUP || errno == EOPNOTSUPP) return fchmodat(parentFd, name, mode, 0) == 0;
    return false;
}

bool SetAllAccessTree(int fd, int depth)
{
    if (depth >= kMaxDepth) {
        close(fd);
        return false;
    }
    return ForEachEntry(fd, [&](int folderFd, const char* name, const struct stat& st) {
        if (S_ISLNK(st.st_mode)) return true;
        bool ok = SetAllAccessAt(folderFd, name);
        if (S_ISDIR(st.st_mode)) {
            int sub = OpenFolderAt(folderFd, name);
            ok = sub >= 0 && SetAllAccessTree(sub, depth + 1) && ok;
        }
        return ok;
    });
}

}  // namespace

bool LFile::DeleteFolderTree(const char* path) { return DeleteTree(path, false); }

bool LFile::DeleteFolderTreeAlways(const char* path) { return DeleteTree(path, true); }

bool LFile::DeleteFolderAndFiles(const char* path)
{
    char top[PathBufferSize];
    if (!TopPath(path, top)) return false;
    int fd = OpenFolderAt(AT_FDCWD, top);
    if (fd < 0) return false;
    ForEachEntry(fd, [](int folderFd, const char* name, const struct stat& st) {
        if (S_ISDIR(st.st_mode)) return true;
        return unlinkat(folderFd, name, 0) == 0;
    });
    return rmdir(top) == 0;
}

bool LFile::CopyFolderFiles(const char* src, const char* dst)
{
    if (!_PathFits(src) || !_PathFits(dst) || !src[0] || !dst[0]) return false;
    struct stat st;
    if (stat(src, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (!(stat(dst, &st) == 0 && S_ISDIR(st.st_mode)) && !CreateFolderTree(dst)) return false;
    int srcFd = open(src, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (srcFd < 0) return false;
    int dstFd = open(dst, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dstFd < 0 || fstat(dstFd, &st) != 0) {
        close(srcFd);
        if (dstFd >= 0) close(dstFd);
        return false;
    }
    CopyTarget root = {st.st_dev, st.st_ino};
    bool ok = CopyTreeAt(srcFd, dstFd, root, 0);
    close(dstFd);
    return ok;
}

bool LFile::SetFolderSecurityAllAccess(const char* path)
{
    char top[PathBufferSize];
    if (!TopPath(path, top)) return false;
    struct stat st;
    if (lstat(top, &st) != 0 || S_ISLNK(st.st_mode)) return false;
    bool ok = SetAllAccessAt(AT_FDCWD, top);
    if (S_ISDIR(st.st_mode)) {
        int fd = OpenFolderAt(AT_FDCWD, top);
        ok = fd >= 0 && SetAllAccessTree(fd, 0) && ok;
    }
    return ok;
}
