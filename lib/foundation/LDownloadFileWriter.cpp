// The local side of a download: leftovers swept once per folder, the target locked, a locked temporary file
// written, synced only when it replaces a file, renamed over the target.
#include "foundation/LDownloadFileWriter.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "foundation/LFileLock.h"

namespace {

const char kTempPrefix[] = ".ltmp-download-";
const size_t kTempPrefixLength = sizeof kTempPrefix - 1;

bool IsTempName(const char* name)
{
    if (strncmp(name, kTempPrefix, kTempPrefixLength) != 0) return false;
    const char* hex = name + kTempPrefixLength;
    for (int i = 0; i < 12; i++)
        if (!((hex[i] >= '0' && hex[i] <= '9') || (hex[i] >= 'a' && hex[i] <= 'f'))) return false;
    return hex[12] == 0;
}

// Removes name when it is a regular file of ours that no open file holds locked. The caller holds
// the folder's lock, so no download is between creating and locking its file.
bool RemoveIfLeftOver(int folderFd, const char* name)
{
    int fd = openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat st, now;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folderFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
        removed = unlinkat(folderFd, name, 0) == 0;
    close(fd);
    return removed;
}

void RemoveLeftovers(int folderFd)
{
    int listFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return;
    }
    while (struct dirent* e = readdir(dir))
        if (IsTempName(e->d_name)) RemoveIfLeftOver(folderFd, e->d_name);
    closedir(dir);
}

// The folders swept in this process: a leftover is a killed process's, so one sweep per folder
// finds them, and a tree of many files in one folder does not reread the folder per file. A folder
// is known by its device, inode and the path it was opened by, so a new folder that reuses a
// removed one's inode is swept again.
struct SweptFolder {
    dev_t device;
    ino_t inode;
    uint64_t pathHash;
    bool operator<(const SweptFolder& o) const
    {
        if (device != o.device) return device < o.device;
        if (inode != o.inode) return inode < o.inode;
        return pathHash < o.pathHash;
    }
};

const size_t kSweptFoldersMax = 65536;  // past this the memory is cleared and folders are swept anew
pthread_mutex_t gSweptLock = PTHREAD_MUTEX_INITIALIZER;

uint64_t HashPath(const char* path)
{
    uint64_t h = 14695981039346656037ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; p++)
        h = (h ^ *p) * 1099511628211ull;
    return h;
}

// True the first time a folder is named in this process (the caller sweeps it then).
bool FirstSweepOf(int folderFd, const char* folderPath)
{
    struct stat st;
    if (fstat(folderFd, &st) != 0) return true;
    const SweptFolder key = {st.st_dev, st.st_ino, HashPath(folderPath)};
    static std::set<SweptFolder>* swept = new std::set<SweptFolder>;  // kept to the end: threads may run at exit
    pthread_mutex_lock(&gSweptLock);
    if (swept->size() >= kSweptFoldersMax && !swept->count(key)) swept->clear();
    const bool first = swept->insert(key).second;
    pthread_mutex_unlock(&gSweptLock);
    return first;
}

}  // namespace

LDownloadFileWriter::LDownloadFileWriter() : folderFd_(-1), targetFd_(-1), fd_(-1), error_("")
{
    name_[0] = 0;
    temp_[0] = 0;
}

LDownloadFileWriter::~LDownloadFileWriter() { Discard(); }

bool LDownloadFileWriter::Fail(const char* text)
{
    Discard();
    error_ = text;
    return false;
}

bool LDownloadFileWriter::Open(const char* localPath, unsigned lockMs)
{
    Discard();
    error_ = "";
    char folder[LFile::PathBufferSize];
    if (!localPath || !LFile::_PathFits(localPath) || !LFile::_SplitFileSystemPath(localPath, folder, name_) ||
        !name_[0] || strcmp(name_, ".") == 0 || strcmp(name_, "..") == 0)
        return Fail("The local file name is not valid");
    const char* folderPath = folder[0] ? folder : ".";
    folderFd_ = open(folderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) return Fail("The local folder cannot be opened");

    mode_t mode = 0666;
    bool keepMode = false;
    targetFd_ = openat(folderFd_, name_, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (targetFd_ >= 0) {
        struct stat st;
        if (fstat(targetFd_, &st) != 0 || !S_ISREG(st.st_mode) || flocktimed(targetFd_, LOCK_EX, lockMs) != 0)
            return Fail("The local file is in use or not a file");
        mode = st.st_mode & 07777;
        keepMode = true;
    } else if (errno != ENOENT) {
        return Fail("The local file cannot be written");
    }

    // Creating and locking the temporary file under the folder's lock keeps a sweep in another
    // download from taking it for a leftover in between. Without that lock nothing is swept.
    const bool folderLocked = flocktimed(folderFd_, LOCK_EX, lockMs) == 0;
    if (folderLocked && FirstSweepOf(folderFd_, folderPath)) RemoveLeftovers(folderFd_);
    fd_ = LFile::_CreateTempFileAt(folderFd_, temp_, sizeof temp_, 0666, kTempPrefix);
    const bool locked = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
    if (folderLocked) flock(folderFd_, LOCK_UN);
    if (fd_ < 0) {
        temp_[0] = 0;
        return Fail("The local file cannot be created");
    }
    if (!locked || (keepMode && fchmod(fd_, mode) != 0)) return Fail("The local file cannot be prepared");
    return true;
}

bool LDownloadFileWriter::Write(const void* data, size_t size)
{
    if (fd_ < 0) return Fail("The local file is not open");
    if (!LFile::_WriteAll(fd_, static_cast<const char*>(data), size))
        return Fail("The local file cannot be written (disk full?)");
    return true;
}

bool LDownloadFileWriter::Commit()
{
    if (fd_ < 0) return Fail("The local file is not open");
    // Only a file that is replaced needs the sync: without it a crash could leave an empty file
    // where the old one was. A new name loses nothing.
    struct stat st;
    const bool replacing = fstatat(folderFd_, name_, &st, AT_SYMLINK_NOFOLLOW) == 0;
    bool ok = !replacing || fsync(fd_) == 0;
    ok = close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok || renameat(folderFd_, temp_, folderFd_, name_) != 0) return Fail("The local file cannot be replaced");
    temp_[0] = 0;
    if (replacing) fsync(folderFd_);
    Discard();
    return true;
}

void LDownloadFileWriter::Discard()
{
    if (fd_ >= 0) close(fd_);
    if (temp_[0] && folderFd_ >= 0) unlinkat(folderFd_, temp_, 0);
    if (targetFd_ >= 0) close(targetFd_);
    if (folderFd_ >= 0) close(folderFd_);
    fd_ = targetFd_ = folderFd_ = -1;
    temp_[0] = 0;
}
