// Copying one file. A new destination is created with O_EXCL (no test-then-create race) and is
// removed again when the copy fails; an existing destination is replaced by a copy written into a
// temporary file in the same folder, synced and renamed over it.
#include "foundation/LFile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

bool CopyData(int in, int out)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!LFile::_WriteAll(out, buffer, (size_t)n)) return false;
    }
}

// Extended attributes (access lists included) where both file systems allow them; a file system
// without them is no reason to fail the copy.
void CopyAttributes(int in, int out)
{
    ssize_t size = flistxattr(in, nullptr, 0);
    if (size <= 0) return;
    char* names = (char*)malloc((size_t)size);
    if (!names) return;
    size = flistxattr(in, names, (size_t)size);
    for (ssize_t i = 0; size > 0 && i < size; i += (ssize_t)strlen(names + i) + 1) {
        const char* name = names + i;
        ssize_t valueSize = fgetxattr(in, name, nullptr, 0);
        if (valueSize < 0) continue;
        char* value = (char*)malloc(valueSize > 0 ? (size_t)valueSize : 1);
        if (!value) continue;
        valueSize = fgetxattr(in, name, value, (size_t)valueSize);
        if (valueSize >= 0) fsetxattr(out, name, value, (size_t)valueSize, 0);
        free(value);
    }
    free(names);
}

bool CopyContents(int in, int out, mode_t mode)
{
    if (!CopyData(in, out)) return false;
    if (fchmod(out, mode & 07777) != 0) return false;
    CopyAttributes(in, out);
    return true;
}

// The source as opened: a regular file's descriptor, or a link's target text.
struct Source {
    int fd = -1;
    bool isLink = false;
    mode_t mode = 0;
    char target[PATH_MAX + 1];
    ~Source()
    {
        if (fd >= 0) close(fd);
    }
};

bool OpenSource(int folderFd, const char* name, Source& src)
{
    struct stat st;
    if (fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
        ssize_t n = readlinkat(folderFd, name, src.target, PATH_MAX);
        if (n < 0) return false;
        src.target[n] = 0;
        src.isLink = true;
        return true;
    }
    if (!S_ISREG(st.st_mode)) return false;
    src.fd = openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (src.fd < 0) return false;
    // What was opened must still be a regular file.
    if (fstat(src.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    src.mode = st.st_mode;
    return true;
}

// Writes the source into a new file name in folderFd, created exclusively. errno is EEXIST when
// the name was taken; a partly written file is removed.
bool CreateCopy(const Source& src, int folderFd, const char* name, bool sync)
{
    if (src.isLink) return symlinkat(src.target, folderFd, name) == 0;
    int out = openat(folderFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) return false;
    bool ok = lseek(src.fd, 0, SEEK_SET) == 0 && CopyContents(src.fd, out, src.mode) && (!sync || fsync(out) == 0);
    if (close(out) != 0) ok = false;
    if (!ok) {
        int saved = errno;
        unlinkat(folderFd, name, 0);
        if (saved == EEXIST) saved = EIO;  // EEXIST is reserved for "the name was taken"
        errno = saved;
    }
    return ok;
}

bool ReplaceWithCopy(const Source& src, int folderFd, const char* name)
{
    char temp[64];
    if (src.isLink) {
        // A unique name for the link: take one as a file, then put the link in its place.
        int fd = LFile::_CreateTempFileAt(folderFd, temp, sizeof temp, 0600);
        if (fd < 0) return false;
        close(fd);
        unlinkat(folderFd, temp, 0);
        if (symlinkat(src.target, folderFd, temp) != 0) return false;
    } else {
        int fd = LFile::_CreateTempFileAt(folderFd, temp, sizeof temp, 0600);
        if (fd < 0) return false;
        bool ok = lseek(src.fd, 0, SEEK_SET) == 0 && CopyContents(src.fd, fd, src.mode) && fsync(fd) == 0;
        if (close(fd) != 0) ok = false;
        if (!ok) {
            unlinkat(folderFd, temp, 0);
            return false;
        }
    }
    if (renameat(folderFd, temp, folderFd, name) != 0) {
        unlinkat(folderFd, temp, 0);
        return false;
    }
    fsync(folderFd);
    return true;
}

}  // namespace

bool LFile::_CopyFileAt(int srcFolderFd, const char* srcName, int dstFolderFd, const char* dstName)
{
    if (!srcName || !srcName[0] || !dstName || !dstName[0]) return false;
    Source src;
    if (!OpenSource(srcFolderFd, srcName, src)) return false;

    // With a path, work in the destination's own folder so that the replacement stays on its volume.
    int ownFolder = -1;
    const char* name = dstName;
    char leaf[PathBufferSize];
    if (dstFolderFd == AT_FDCWD) {
        if (!_PathFits(dstName)) return false;
        char folder[PathBufferSize];
        if (!_SplitFileSystemPath(dstName, folder, leaf) || !leaf[0]) return false;
        ownFolder = open(folder[0] ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (ownFolder < 0) return false;
        dstFolderFd = ownFolder;
        name = leaf;
    }
    bool ok = CreateCopy(src, dstFolderFd, name, false);
    if (!ok && errno == EEXIST) ok = ReplaceWithCopy(src, dstFolderFd, name);
    if (ownFolder >= 0) close(ownFolder);
    return ok;
}

bool LFile::CopyFile(const char* src, const char* dst)
{
    if (!_PathFits(src) || !_PathFits(dst) || !src[0] || !dst[0]) return false;
    return _CopyFileAt(AT_FDCWD, src, AT_FDCWD, dst);
}
