// Single-path file operations: existence, folder creation, containment, attributes, temp files.
#include "foundation/LFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

bool LFile::TestFileExists(const char* path)
{
    if (!path || !path[0] || !_PathFits(path)) return false;
    // Both calls follow links, so a link whose target is gone counts as missing. access tests with
    // the real user id and stat with the effective one, so stat can still succeed where access was
    // refused.
    if (access(path, F_OK) == 0) return true;
    struct stat st;
    return stat(path, &st) == 0;
}

bool LFile::TestFolderExists(const char* path)
{
    if (!path || !path[0] || !_PathFits(path)) return false;
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates missing parents first, each with the same mode less the umask. With only "/a" present,
// "/a/b/c" recurses once to make "/a/b" and then makes the last folder. False when the folder
// already exists, since mkdir then fails; callers that accept an existing folder use
// _EnsureFolder.
bool LFile::_CreateFolderTreeMode(const char* path, unsigned mode)
{
    if (!path || !path[0] || !_PathFits(path)) return false;
    char own[PathBufferSize];
    snprintf(own, sizeof own, "%s", path);
    size_t n = strlen(own);
    while (n > 1 && own[n - 1] == '/')
        own[--n] = 0;  // "/x/" names the folder "/x"
    char parent[PathBufferSize];
    _SplitFileSystemPath(own, parent, nullptr);
    // The parent is strictly shorter, so the recursion ends at "/" or "".
    if (parent[0] && strlen(parent) < n && !TestFileExists(parent) && !_CreateFolderTreeMode(parent, mode)) return false;
    return mkdir(own, (mode_t)mode) == 0;
}

bool LFile::CreateFolderTree(const char* path) { return _CreateFolderTreeMode(path, 0777); }

bool LFile::_EnsureFolder(const char* path, unsigned mode)
{
    if (!path || !path[0] || !_PathFits(path)) return false;
    struct stat st;
    // An existing folder is accepted as it is, its mode unchanged; an existing file gives false.
    if (stat(path, &st) == 0) return S_ISDIR(st.st_mode);
    // The result is ignored because another process may create the folder first, which makes mkdir
    // fail; the stat below decides.
    _CreateFolderTreeMode(path, mode);
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Climbs from path towards the root and compares device and inode at each level, so different
// spellings and links to the same folder still match. For "/a/b/c" it tests "/a/b/c", "/a/b", "/a"
// and "/". The folder counts as inside itself, and levels of path that do not exist are passed
// over.
bool LFile::IsSubFolder(const char* folder, const char* path)
{
    if (!_PathFits(folder) || !_PathFits(path) || !folder[0] || !path[0]) return false;
    struct stat target;
    if (stat(folder, &target) != 0) return false;
    char p[PathBufferSize];
    snprintf(p, sizeof p, "%s", path);
    for (;;) {
        struct stat st;
        if (stat(p, &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino) return true;
        size_t before = strlen(p);
        if (before == 0 || strcmp(p, "/") == 0) return false;
        _SplitFileSystemPath(p, p, nullptr);
        if (strlen(p) >= before) return false;  // no shorter parent: the walk is over
    }
}

bool LFile::RemoveFileAttributeQuarantine(const char* path)
{
    if (!path || !path[0] || !_PathFits(path)) return false;
    if (removexattr(path, "user.com.apple.quarantine") == 0) return true;
    // No such attribute, or a file system that does not support it: either way there is nothing to
    // remove, which counts as success.
    return errno == ENODATA || errno == ENOTSUP;
}

bool LFile::_WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // Zero is treated as failure too; retrying it could loop forever. A short write is normal
        // and continues with the remaining bytes.
        if (n <= 0) return false;
        data += n;
        size -= (size_t)n;
    }
    return true;
}

int LFile::_CreateTempFileAt(int folderFd, char* nameOut, size_t nameSize, unsigned mode, const char* prefix)
{
    // 32 bytes are the longest result: 19 prefix characters, 12 hex digits and the terminator.
    if (!nameOut || nameSize < 32 || !prefix || strlen(prefix) > 19) return -1;
    for (int attempt = 0; attempt < 100; attempt++) {
        unsigned char bytes[6];
        // Without random bytes at once, a mix of clock, process id and attempt number serves
        // instead. The name only has to be unlikely to be taken, as O_EXCL below detects a clash.
        if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != (ssize_t)sizeof bytes) {
            struct timespec ts;
            clock_gettime(CLOCK_MONOTONIC, &ts);
            unsigned long long mix = (unsigned long long)ts.tv_nsec ^ ((unsigned long long)getpid() << 20) ^
                                     ((unsigned long long)attempt << 40) ^ (unsigned long long)ts.tv_sec;
            for (size_t i = 0; i < sizeof bytes; i++)
                bytes[i] = (unsigned char)(mix >> (8 * i));
        }
        snprintf(nameOut, nameSize, "%s%02x%02x%02x%02x%02x%02x", prefix, bytes[0], bytes[1], bytes[2], bytes[3],
                 bytes[4], bytes[5]);
        int fd = openat(folderFd, nameOut, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, (mode_t)mode);
        if (fd >= 0) return fd;
        // Only a taken name is worth another try; other errors, such as a missing folder, end the
        // loop.
        if (errno != EEXIST) break;
    }
    nameOut[0] = 0;
    return -1;
}
