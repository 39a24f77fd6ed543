// The test program's own fsync: it notes the call for the current FsyncWatch, then calls the C
// library's fsync.
#include "FsyncWatch.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <mutex>
#include <vector>

namespace {

// Device and inode identify a file across a rename, which a path would not.
struct SyncedFile {
    dev_t dev;
    ino_t ino;
    bool inPlace;
};

// Guards the three variables below, as fsync may be called from several threads. There is one set
// for the program, so a second watch would take over from the first.
std::mutex gMutex;
bool gWatching = false;
std::string gPath;
std::vector<SyncedFile> gSynced;

bool FileAt(const std::string& path, struct stat& st) { return stat(path.c_str(), &st) == 0; }

}  // namespace

// A definition in the program itself is found before the C library's; RTLD_NEXT then reaches the
// library's one.
extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    {
        std::lock_guard<std::mutex> lock(gMutex);
        struct stat st, at;
        // Syncs of folders are not noted. The note is made before the real call, so it shows an
        // attempt, not a success.
        if (gWatching && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            const bool inPlace = FileAt(gPath, at) && at.st_dev == st.st_dev && at.st_ino == st.st_ino;
            gSynced.push_back({st.st_dev, st.st_ino, inPlace});
        }
    }
    // Outside the lock, so a slow sync does not hold up other threads.
    return real ? real(fd) : -1;
}

FsyncWatch::FsyncWatch(const std::string& path)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gWatching = true;
    gPath = path;
    gSynced.clear();
}

FsyncWatch::~FsyncWatch()
{
    std::lock_guard<std::mutex> lock(gMutex);
    gWatching = false;
    gSynced.clear();
}

// Looks up the file at path now. If "x.tmp" was synced and then renamed to "x", its inode matches
// a note with inPlace false, which satisfies both questions; a sync only after the rename
// satisfies Synced alone.
static bool Find(const std::string& path, bool beforeInPlace)
{
    std::lock_guard<std::mutex> lock(gMutex);
    struct stat st;
    if (!FileAt(path, st)) return false;
    for (const SyncedFile& f : gSynced)
        if (f.dev == st.st_dev && f.ino == st.st_ino && (!beforeInPlace || !f.inPlace)) return true;
    return false;
}

bool FsyncWatch::SyncedBeforeItWasInPlace() const { return Find(gPath, true); }
bool FsyncWatch::Synced() const { return Find(gPath, false); }
