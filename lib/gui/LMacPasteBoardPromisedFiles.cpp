// The promised-files receiving job.
#include "gui/LMacPasteBoardPromisedFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/LFileFolderIterator.h"

// The job polls a receiving folder in passes about a second apart and keeps what it has seen in
// the data object's list: path, size and modification time. A pass compares the folder with that
// list, so the list must survive from one pass to the next. When a pass brings no news and enough
// entries are recorded, the entries are moved if a target folder is set, and their paths are
// updated. A stop seen before or between passes frees the list and deletes the receiving folder.
static void LPromisedCopyPath(char* out, const char* path)
{
    if (path != nullptr && strlen(path) <= LFile::PathMaxChars)
        strcpy(out, path);
    else
        out[0] = 0;
}

LMacPasteBoardGetPromisedFilePathsData::LMacPasteBoardGetPromisedFilePathsData(LMacPasteBoardPromisedFile*& list,
                                                                               const char* receiving,
                                                                               uint64_t expectedCount,
                                                                               const char* moveTo)
    : expected(expectedCount)
{
    (void)list;
    LPromisedCopyPath(receivingFolder, receiving);
    LPromisedCopyPath(moveToFolder, moveTo);
}

LMacPasteBoardGetPromisedFilePathsData::~LMacPasteBoardGetPromisedFilePathsData() { FreeFound(); }

// Reads each next pointer before deleting its node and leaves found null, so a repeated call, or
// the destructor after a stop, does nothing.
void LMacPasteBoardGetPromisedFilePathsData::FreeFound()
{
    while (found != nullptr) {
        LMacPasteBoardPromisedFile* next = found->next;
        delete found;
        found = next;
    }
}

uint64_t LMacPasteBoardGetPromisedFilePathsData::CountFound() const
{
    uint64_t n = 0;
    for (LMacPasteBoardPromisedFile* f = found; f != nullptr; f = f->next)
        n++;
    return n;
}

// Opens a regular file or folder without following a link or waiting on a FIFO, under a shared
// lock that does not wait. True with its size and modification time.
static bool LPromisedFileSettled(const char* path, uint64_t* size, struct timespec* mtime)
{
    struct stat st;
    // Tested before the open so that a device, socket or FIFO is not opened at all.
    if (lstat(path, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return false;
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // The kind is tested again on the descriptor because the path may name something else since
    // lstat. LOCK_NB makes a writer's exclusive flock fail the test at once instead of blocking
    // the job.
    bool ok = fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) && flock(fd, LOCK_SH | LOCK_NB) == 0;
    if (ok) {
        *size = S_ISREG(st.st_mode) ? (uint64_t)st.st_size : 0;
        *mtime = st.st_mtim;
    }
    // Closing also drops the shared lock, so it is held only for the length of this test.
    close(fd);
    return ok;
}

// One pass over the receiving folder; true when something was new or changed.
static bool LPromisedScanPass(LProcessInterface& job, LMacPasteBoardGetPromisedFilePathsData& data)
{
    bool changed = false;
    LFile::FolderIteratorAllFiles it;
    for (bool more = it.Open(data.receivingFolder, "*"); more; more = it.Next()) {
        const char* name = it.entry.d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
        char path[LFile::PathBufferSize];
        if (LFile::_MakeFilePath(path, data.receivingFolder, name, nullptr) < 0) continue;
        uint64_t size = 0;
        struct timespec mtime = {};
        // An entry that is not settled is left out of the list, so it does not count towards the
        // expected number until a later pass can take it.
        if (!LPromisedFileSettled(path, &size, &mtime)) continue;
        LMacPasteBoardPromisedFile* f = data.found;
        while (f != nullptr && strcmp(f->path, path) != 0)
            f = f->next;
        if (f != nullptr) {
            if (f->size != size || f->mtime.tv_sec != mtime.tv_sec || f->mtime.tv_nsec != mtime.tv_nsec) {
                f->size = size;
                f->mtime = mtime;
                changed = true;
            }
            continue;
        }
        f = new LMacPasteBoardPromisedFile;
        strcpy(f->path, path);
        f->size = size;
        f->mtime = mtime;
        f->next = data.found;
        data.found = f;
        char shown[LFile::PathBufferSize];
        LFile::_GetFileFromPath(shown, path);
        job.SetStatus(shown, 1);
        changed = true;
    }
    return changed;
}

// Rename without replacing; across file systems a copy and a delete of the source.
static bool LPromisedMove(const char* src, const char* dst)
{
    if (renameat2(AT_FDCWD, src, AT_FDCWD, dst, RENAME_NOREPLACE) == 0) return true;
    // Only a move between file systems falls through to copying; an existing target, for example,
    // ends here with false.
    if (errno != EXDEV) return false;
    struct stat st;
    if (lstat(src, &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        if (LFile::TestFileExists(dst) || !LFile::CopyFolderFiles(src, dst)) return false;
        return LFile::DeleteFolderTree(src);
    }
    // The copy has no counterpart to RENAME_NOREPLACE, so the target is tested first. The source
    // is removed only after the copy succeeded.
    if (!S_ISREG(st.st_mode) || LFile::TestFileExists(dst) || !LFile::CopyFile(src, dst)) return false;
    return unlink(src) == 0;
}

// A failure is reported for its entry alone and the loop goes on; that entry keeps its old path in
// the list.
static void LPromisedMoveAll(LProcessInterface& job, LMacPasteBoardGetPromisedFilePathsData& data)
{
    job.SetStatus("Moving files...", 0);
    for (LMacPasteBoardPromisedFile* f = data.found; f != nullptr; f = f->next) {
        char file[LFile::PathBufferSize], target[LFile::PathBufferSize];
        LFile::_GetFileFromPath(file, f->path);
        job.SetStatus(file, 1);
        if (LFile::_MakeFilePath(target, data.moveToFolder, file, nullptr) < 0) {
            job.SetErrorF("Failed to move \"%s\" to \"%s\"", f->path, data.moveToFolder);
            continue;
        }
        if (LFile::TestFileExists(target)) {
            char name[LFile::PathBufferSize], ext[LFile::PathBufferSize];
            LFile::_GetFileNameFromPath(name, file);
            LFile::_GetFileExtensionFromPath(ext, file);
            LFile::MakeUniqueOrderedFilePath(target, data.moveToFolder, name, ext);
            if (target[0] == 0) {
                job.SetErrorF("Failed to move \"%s\" to \"%s\"", f->path, data.moveToFolder);
                continue;
            }
            job.SetErrorF("\"%s\" already exists in the target folder. It will be renamed to \"%s\"", file, target);
        }
        // The list must follow the file, since its paths are what remains for the caller after the
        // job.
        if (LPromisedMove(f->path, target))
            strcpy(f->path, target);
        else
            job.SetErrorF("Failed to move \"%s\" to \"%s\"", f->path, target);
    }
    // Empty unless a move failed: a file left behind stays at the path handed back.
    rmdir(data.receivingFolder);
}

static LProcessResult LPromisedStop(LMacPasteBoardGetPromisedFilePathsData& data)
{
    data.FreeFound();
    // An empty path means no usable folder was given, so nothing is deleted.
    if (data.receivingFolder[0] != 0) LFile::DeleteFolderTree(data.receivingFolder);
    return 1;
}

LProcessResult Process(LProcessInterface& job, LMacPasteBoardGetPromisedFilePathsData& data)
{
    data.FreeFound();
    job.SetStatus("Waiting for files to be copied...", 0);
    if (job.IsToStop()) return LPromisedStop(data);
    for (;;) {
        bool changed = LPromisedScanPass(job, data);
        uint64_t n = data.CountFound();
        // With 2 files expected and both present at the start, the first pass records them and
        // counts as changed; the second finds no difference and n = 2, so the loop ends.
        if (!changed && n >= data.expected) break;
        // With n = 3 and 4 expected this reports (3 - 1) / 4 = 0.5. The test on expected avoids
        // dividing by zero.
        if (n >= 2 && data.expected > 0) job.SetProgress((double)(n - 1) / (double)data.expected);
        if (job.ProcessWait(1000) != 0 || job.IsToStop()) return LPromisedStop(data);
    }
    if (data.moveToFolder[0] != 0) LPromisedMoveAll(job, data);
    return 0;
}
