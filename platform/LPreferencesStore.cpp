/*
 * Keeps string settings in one XML property list per identifier and lets several processes share
 * that file. Reading operations take the store's mutex and call Refresh, which compares the file's
 * identity with the last one seen and parses it again when it differs. Changes go through Modify,
 * which adds a lock file, refreshes, edits the map while recording undo entries, and has WriteFile
 * replace the file by rename. A version number that rises with the contents tells GetNextChildName
 * when its cached name lists are stale. Stores are created by Open and belong to a process-wide
 * registry.
 */
#include "LPreferencesStore.h"

#include "LPreferencesPlistCodec.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

const char* const LPreferencesStore::kApplicationIdentifier = "com.tarvosoftware.ravelinftp";

namespace {

// Atomic because a handler can be installed on one thread while another is reporting. Null sends
// reports to stderr.
std::atomic<LPreferencesStore::ReportHandler> g_reportHandler{nullptr};

// The handler runs while the reporting store's mutex is held, so it must not call back into that
// store: the mutex is not recursive.
void Report(const std::string& message)
{
    // Loaded once, so the pointer tested is the pointer called even if the handler is replaced in
    // between.
    LPreferencesStore::ReportHandler handler = g_reportHandler.load();
    if (handler)
        handler(message.c_str());
    else
        fprintf(stderr, "%s\n", message.c_str());
}

std::string ErrnoText(int err)
{
    char buffer[128];
    // GNU strerror_r may return a static text instead of filling buffer.
    const char* text = strerror_r(err, buffer, sizeof(buffer));
    return text ? text : "unknown error";
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Device and inode reveal a file replaced by rename; size and times reveal one edited in place.
// The inode comparison is reliable only while the earlier file is held open, since a freed inode
// number can be reused.
bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The identifier becomes a file name, so it may not contain '/' or start with '.'. With 200 bytes,
// ".plist" and the longest damaged-file suffix (24 bytes plus "-999") the name reaches 234, within
// the usual limit of 255.
bool ValidIdentifier(const char* identifier)
{
    if (!identifier || !*identifier || identifier[0] == '.')
        return false;
    size_t n = strlen(identifier);
    if (n > 200)
        return false;
    return strchr(identifier, '/') == nullptr;
}

// mkdir -p; the folders made get mode; the last one is brought to mode when it is ours.
bool MakeFolderTree(const std::string& folder, mode_t mode)
{
    if (folder.empty() || folder[0] != '/')
        return false;
    // Each i that ends a component creates one prefix: "/a/b" yields "/a" at i = 2 and "/a/b" at i
    // = 4. Starting at 1 skips the root.
    for (size_t i = 1; i <= folder.size(); i++) {
        if (i != folder.size() && folder[i] != '/')
            continue;
        std::string part = folder.substr(0, i);
        // EEXIST is accepted without asking what exists; the stat below makes sure that the last
        // component is a directory.
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // mkdir's mode is reduced by the umask and does not affect a folder that was already there,
    // hence the explicit chmod. Its failure does not fail the call.
    if (st.st_uid == geteuid() && (st.st_mode & 07777) != mode)
        chmod(folder.c_str(), mode);
    return true;
}

// Loops because write may accept only part of the data or be interrupted by a signal before
// writing anything.
bool WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, std::string& out)
{
    out.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        out.append(buffer, static_cast<size_t>(n));
    }
}

// Holds the exclusive lock of one store file for the lifetime of the object.
class FileLock {
public:
    // Waits until the lock is free. The lock lives on a separate file because WriteFile replaces
    // the settings file: a lock on the old inode would not exclude a process that opens the new
    // one. flock belongs to the open file description, so a second FileLock on the same path in
    // this process would wait for the first as well.
    explicit FileLock(const std::string& lockPath)
    {
        fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            error = errno;
            return;
        }
        while (flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error = errno;
                close(fd);
                fd = -1;
                return;
            }
        }
    }
    ~FileLock()
    {
        if (fd >= 0) {
            flock(fd, LOCK_UN);
            close(fd);
        }
    }
    bool Held() const { return fd >= 0; }
    // The errno of the failed open or flock; meaningful only when Held() is false.
    int error = 0;

private:
    int fd = -1;
};

}  // namespace

// Every field is guarded by mutex. Refresh, WriteFile and the helpers below expect the caller to
// hold it.
struct LPreferencesStore::Impl {
    std::mutex mutex;
    LPreferencesValues values;
    int heldFd = -1;        // the file last read or written, kept open so its inode stays unique
    struct stat heldStat;   // its identity at that time
    bool unusable = false;  // the file exists but could not be read or set aside
    // Starts at 1 so that a new childCache entry, whose version is 0, counts as stale.
    uint64_t version = 1;
    // Prefix to the version its list was computed for and the sorted child names. A list is valid
    // only while that version equals the current one.
    std::map<std::string, std::pair<uint64_t, std::vector<std::string>>> childCache;

    // One entry per change, replayed backwards when a write fails.
    struct Undo {
        std::string key;
        bool existed;
        std::string value;
    };

    // Without a held descriptor, the next Refresh that finds the file reads it again.
    void DropHeld()
    {
        if (heldFd >= 0)
            close(heldFd);
        heldFd = -1;
    }

    // Records an undo entry even when the value is the same, so callers compare first: Modify
    // takes an empty undo list to mean that no write is needed.
    void Put(const std::string& key, const std::string& value, std::vector<Undo>& undo)
    {
        auto it = values.find(key);
        if (it == values.end()) {
            undo.push_back({key, false, std::string()});
            values.emplace(key, value);
        } else {
            undo.push_back({key, true, it->second});
            it->second = value;
        }
    }

    // Invalidates the iterator passed in; loops must fetch the next one beforehand.
    void Erase(LPreferencesValues::iterator it, std::vector<Undo>& undo)
    {
        undo.push_back({it->first, true, it->second});
        values.erase(it);
    }

    void Rollback(std::vector<Undo>& undo)
    {
        // Backwards matters when one key changed twice. From a=0, setting 1 and then 2 records 0
        // and 1; replaying 1 and then 0 restores a=0, while forward order would leave 1.
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
            if (it->existed)
                values[it->key] = it->value;
            else
                values.erase(it->key);
        }
        undo.clear();
    }
};

// Holds one store per file, so callers opening the same file share one map and one mutex. The
// registry owns the stores and deletes them at program exit; callers of Open must not delete them.
struct LPreferencesStoreRegistry {
    std::mutex mutex;
    // Keyed by full path, not identifier: if the environment changes the folder, the same
    // identifier opens a different store.
    std::map<std::string, LPreferencesStore*> stores;
    ~LPreferencesStoreRegistry()
    {
        for (auto& item : stores)
            delete item.second;
    }
    static LPreferencesStoreRegistry& Get()
    {
        static LPreferencesStoreRegistry registry;
        return registry;
    }
};

// ---------------------------------------------------------------------------------------------
// Locating

bool LPreferencesStore::GetFolderPath(std::string& out)
{
    const char* config = getenv("XDG_CONFIG_HOME");
    // A relative value is ignored, as is a relative HOME below. With HOME=/home/u the base becomes
    // /home/u/.config.
    if (config && config[0] == '/') {
        out = config;
    } else {
        const char* home = getenv("HOME");
        std::string homeText;
        if (home && home[0] == '/') {
            homeText = home;
        } else {
            struct passwd pw, *result = nullptr;
            char buffer[4096];
            // getpwuid_r returns 0 with a null result when the user has no entry, so both are
            // tested. The strings in pw point into buffer and are copied before it goes out of
            // scope.
            if (getpwuid_r(geteuid(), &pw, buffer, sizeof(buffer), &result) != 0 || !result || !pw.pw_dir ||
                pw.pw_dir[0] != '/')
                return false;
            homeText = pw.pw_dir;
        }
        out = homeText + "/.config";
    }
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    out += "/ravelin-ftp";
    return true;
}

bool LPreferencesStore::GetFilePath(const char* identifier, std::string& out)
{
    if (!ValidIdentifier(identifier) || !GetFolderPath(out))
        return false;
    out += '/';
    out += identifier;
    out += ".plist";
    return true;
}

// Looks at the file without parsing it, so a damaged file also counts as existing.
bool LPreferencesStore::TestStoreFileExists(const char* identifier)
{
    std::string file;
    struct stat st;
    return GetFilePath(identifier, file) && stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void LPreferencesStore::SetReportHandler(ReportHandler handler) { g_reportHandler.store(handler); }

// Null when the identifier is invalid or no home folder can be found. The disk is not touched
// here; the first operation on the store reads the file.
LPreferencesStore* LPreferencesStore::Open(const char* identifier)
{
    std::string file;
    if (!GetFilePath(identifier, file))
        return nullptr;
    LPreferencesStoreRegistry& registry = LPreferencesStoreRegistry::Get();
    // Held across lookup and insertion, so two threads opening the same file get the same store.
    std::lock_guard<std::mutex> guard(registry.mutex);
    auto it = registry.stores.find(file);
    if (it != registry.stores.end())
        return it->second;
    LPreferencesStore* store = new LPreferencesStore(file);
    registry.stores.emplace(file, store);
    return store;
}

LPreferencesStore::LPreferencesStore(const std::string& filePath) : impl(new Impl), path(filePath) {}

LPreferencesStore::~LPreferencesStore()
{
    impl->DropHeld();
    delete impl;
}

// ---------------------------------------------------------------------------------------------
// Reading the file

namespace {

std::string DamagedName(const std::string& path)
{
    time_t now = time(nullptr);
    struct tm tmNow;
    localtime_r(&now, &tmNow);
    char stamp[32];
    snprintf(stamp, sizeof(stamp), ".damaged-%04d%02d%02d-%02d%02d%02d", tmNow.tm_year + 1900, tmNow.tm_mon + 1,
             tmNow.tm_mday, tmNow.tm_hour, tmNow.tm_min, tmNow.tm_sec);
    std::string base = path + stamp;
    std::string name = base;
    struct stat st;
    // Two damaged files within one second would get the same stamp, so "-2", "-3" and so on are
    // tried. lstat makes a dangling symbolic link count as a taken name.
    for (int n = 2; lstat(name.c_str(), &st) == 0 && n < 1000; n++)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

// Brings impl->values up to the file on disk. haveLock: the caller holds the file lock.
static void Refresh(LPreferencesStore::Impl* impl, const std::string& path, bool haveLock)
{
    // Another process can remove or replace the file between the steps below. Such a race starts a
    // new round, and the count keeps this from going on forever.
    for (int attempt = 0; attempt < 4; attempt++) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            int err = errno;
            if (err == ENOENT) {
                // A missing file is an empty store. The version moves only if there was something
                // to drop, so repeated calls without a file leave the child name cache valid.
                if (impl->heldFd >= 0 || !impl->values.empty()) {
                    impl->DropHeld();
                    impl->values.clear();
                    impl->version++;
                }
                impl->unusable = false;
                return;
            }
            // Refresh runs on every operation, so a problem is reported only on the change to
            // unusable. The values already loaded stay readable meanwhile, while Modify refuses to
            // write.
            if (!impl->unusable)
                Report("Cannot read the settings file \"" + path + "\": " + ErrnoText(err) +
                       ". Settings are not saved until it can be read.");
            impl->unusable = true;
            return;
        }
        // The usual case costs a single stat. After a failure the file is always tried again, even
        // if it looks the same.
        if (impl->heldFd >= 0 && SameFile(st, impl->heldStat) && !impl->unusable)
            return;

        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            int err = errno;
            // The file vanished after the stat; the next round takes the missing file branch.
            if (err == ENOENT)
                continue;
            if (!impl->unusable)
                Report("Cannot read the settings file \"" + path + "\": " + ErrnoText(err) +
                       ". Settings are not saved until it can be read.");
            impl->unusable = true;
            return;
        }
        struct stat fst;
        std::string data;
        // The identity is taken from the open descriptor, because the path may already name
        // another file, and before reading, so that an edit made during the read shows up as a
        // difference next time.
        if (fstat(fd, &fst) != 0 || !S_ISREG(fst.st_mode) || !ReadAll(fd, data)) {
            int err = errno;
            close(fd);
            if (!impl->unusable)
                Report("Cannot read the settings file \"" + path + "\": " +
                       (S_ISREG(fst.st_mode) ? ErrnoText(err) : std::string("not a regular file")) +
                       ". Settings are not saved until it can be read.");
            impl->unusable = true;
            return;
        }

        // Parsed into a local map so that the loaded values survive if the text turns out to be
        // damaged.
        LPreferencesValues values;
        std::string error;
        if (LPreferencesPlistRead(data.data(), data.size(), values, error)) {
            impl->DropHeld();
            // The descriptor passes to impl and stays open, which keeps the inode number from
            // being reused while heldStat is compared against it.
            impl->heldFd = fd;
            impl->heldStat = fst;
            impl->values.swap(values);
            impl->unusable = false;
            impl->version++;
            return;
        }

        // Damaged: set it aside under the lock, unless another process replaced it meanwhile.
        FileLock* lock = haveLock ? nullptr : new FileLock(path + ".lock");
        bool retry = false;
        // Readers arrive here without the file lock and must take it; Modify already holds it, and
        // taking it twice would block forever.
        if (!haveLock && !lock->Held()) {
            if (!impl->unusable)
                Report("The settings file \"" + path + "\" is damaged (" + error +
                       ") and cannot be locked to set it aside; settings are not saved.");
            impl->unusable = true;
        } else {
            struct stat now;
            // While this process waited for the lock, another may have moved the damaged file away
            // or written a good one. Only the very file that was parsed may be renamed; otherwise
            // the new one is read. fd is still open, so device and inode are enough to tell.
            if (stat(path.c_str(), &now) == 0 && now.st_dev == fst.st_dev && now.st_ino == fst.st_ino) {
                std::string aside = DamagedName(path);
                if (rename(path.c_str(), aside.c_str()) == 0) {
                    Report("The settings file \"" + path + "\" is damaged (" + error + "); it was kept as \"" +
                           aside + "\" and the settings start empty.");
                    // The path is now free. The next Refresh finds no file and nothing to drop, so
                    // it does not raise the version again.
                    impl->DropHeld();
                    impl->values.clear();
                    impl->unusable = false;
                    impl->version++;
                } else {
                    int err = errno;
                    if (!impl->unusable)
                        Report("The settings file \"" + path + "\" is damaged (" + error +
                               ") and cannot be set aside: " + ErrnoText(err) + "; settings are not saved.");
                    impl->unusable = true;
                }
            } else {
                retry = true;
            }
        }
        delete lock;
        close(fd);
        if (!retry)
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// Writing the file

// Writes impl->values to the file; the caller holds the lock.
static bool WriteFile(LPreferencesStore::Impl* impl, const std::string& path)
{
    std::string text;
    LPreferencesPlistWrite(impl->values, text);
    std::string temp = path + ".new";
    // The temporary file is in the same folder because rename cannot cross file systems. One fixed
    // name is enough, since the lock admits one writer at a time, and O_TRUNC discards what an
    // interrupted write left behind.
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        Report("Cannot write the settings file \"" + temp + "\": " + ErrnoText(errno));
        return false;
    }
    // The mode given to open applies only to a newly created file; this also covers a leftover
    // one.
    fchmod(fd, 0600);
    // Flushed before the rename, so that after a crash the settings name does not refer to a file
    // whose data never reached the disk.
    if (!WriteAll(fd, text.data(), text.size()) || fsync(fd) != 0) {
        int err = errno;
        close(fd);
        unlink(temp.c_str());
        Report("Cannot write the settings file \"" + temp + "\": " + ErrnoText(err) +
               "; the settings file was left as it was.");
        return false;
    }
    // rename replaces the name in one step: other processes open either the complete old file or
    // the complete new one.
    if (rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        close(fd);
        unlink(temp.c_str());
        Report("Cannot replace the settings file \"" + path + "\": " + ErrnoText(err));
        return false;
    }
    std::string folder = path.substr(0, path.rfind('/'));
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        // Makes the rename itself durable. Failure is ignored because the new contents are already
        // in place.
        fsync(dirFd);
        close(dirFd);
    }
    struct stat st;
    impl->DropHeld();
    // Taken after the rename, which may change the file's ctime. Keeping this descriptor and
    // identity lets the next Refresh recognise our own write and skip parsing it.
    if (fstat(fd, &st) == 0) {
        impl->heldFd = fd;
        impl->heldStat = st;
    } else {
        close(fd);
    }
    return true;
}

namespace {

// Runs change on the current contents under the file lock and writes the result. change returns
// false to refuse (nothing written); it records what it did in undo.
template <class Change>
bool Modify(LPreferencesStore::Impl* impl, const std::string& path, Change change)
{
    // The mutex comes before the file lock, the same order as when a reader sets a damaged file
    // aside. Destruction runs in reverse, so the file lock is released first.
    std::lock_guard<std::mutex> guard(impl->mutex);
    std::string folder = path.substr(0, path.rfind('/'));
    if (!MakeFolderTree(folder, 0700)) {
        Report("Cannot create the settings folder \"" + folder + "\": " + ErrnoText(errno));
        return false;
    }
    FileLock lock(path + ".lock");
    if (!lock.Held()) {
        Report("Cannot lock the settings file \"" + path + "\": " + ErrnoText(lock.error));
        return false;
    }
    // Done under the file lock so that the change applies to what other processes last saved
    // instead of overwriting it with an older copy.
    Refresh(impl, path, true);
    // Writing now would replace a file whose contents are unknown.
    if (impl->unusable)
        return false;
    std::vector<LPreferencesStore::Impl::Undo> undo;
    if (!change(undo)) {
        impl->Rollback(undo);
        return false;
    }
    // Nothing differed, so the file and the version stay untouched and the call still succeeds.
    if (undo.empty())
        return true;
    if (!WriteFile(impl, path)) {
        // The map goes back to what the file holds, so readers do not see a change that was not
        // saved.
        impl->Rollback(undo);
        return false;
    }
    // WriteFile has updated the held identity, so Refresh will not notice this change; the version
    // must be raised here to expire cached child names.
    impl->version++;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Operations

bool LPreferencesStore::GetValue(const char* key, std::string& out)
{
    // A missing key gives false and an empty out; a key stored with an empty value gives true and
    // an empty out.
    out.clear();
    if (!key)
        return false;
    std::lock_guard<std::mutex> guard(impl->mutex);
    Refresh(impl, path, false);
    auto it = impl->values.find(key);
    if (it == impl->values.end())
        return false;
    out = it->second;
    return true;
}

bool LPreferencesStore::TestKeyExists(const char* key)
{
    if (!key)
        return false;
    std::lock_guard<std::mutex> guard(impl->mutex);
    Refresh(impl, path, false);
    return impl->values.count(key) != 0;
}

void LPreferencesStore::CopyKeyList(std::vector<std::string>& out)
{
    out.clear();
    std::lock_guard<std::mutex> guard(impl->mutex);
    Refresh(impl, path, false);
    out.reserve(impl->values.size());
    for (const auto& item : impl->values)
        out.push_back(item.first);
}

void LPreferencesStore::CopyKeysWithPrefix(const char* prefix, std::vector<std::string>& out)
{
    out.clear();
    std::string p = prefix ? prefix : "";
    std::lock_guard<std::mutex> guard(impl->mutex);
    Refresh(impl, path, false);
    // The map is sorted by bytes, so keys sharing a prefix are adjacent and the first mismatch
    // ends the run. A null or empty prefix matches all keys.
    for (auto it = impl->values.lower_bound(p); it != impl->values.end() && StartsWith(it->first, p); ++it)
        out.push_back(it->first);
}

bool LPreferencesStore::TestKeyWithPrefixExists(const char* prefix)
{
    std::string p = prefix ? prefix : "";
    std::lock_guard<std::mutex> guard(impl->mutex);
    Refresh(impl, path, false);
    // If any key has the prefix, the first key not less than it does too, so one lookup decides.
    auto it = impl->values.lower_bound(p);
    return it != impl->values.end() && StartsWith(it->first, p);
}

void LPreferencesStore::CopyAll(std::vector<std::pair<std::string, std::string>>& out)
{
    out.clear();
    std::lock_guard<std::mutex> guard(impl->mutex);
    Refresh(impl, path, false);
    out.assign(impl->values.begin(), impl->values.end());
}

// Orders names without regard to ASCII case, then by length, then by bytes. The last step keeps
// "Ab" and "aB" distinct, so two names are equivalent only when identical, which unique and
// upper_bound rely on.
bool LPreferencesStore::ChildNameLess(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb + 32);
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

static void ComputeChildNames(const LPreferencesValues& values, const std::string& prefix,
                              std::vector<std::string>& names)
{
    names.clear();
    auto it = values.lower_bound(prefix);
    // With prefix "Sites/" and keys "Sites/a", "Sites/a/x", "Sites/a/y" and "Sites/b/z", the first
    // two both give "a". The second then jumps to "Sites/a0", since '0' directly follows '/' in
    // ASCII, and lands on "Sites/b/z".
    while (it != values.end() && StartsWith(it->first, prefix)) {
        size_t slash = it->first.find('/', prefix.size());
        std::string name = it->first.substr(prefix.size(), slash == std::string::npos ? std::string::npos
                                                                                      : slash - prefix.size());
        // Happens for a key equal to the prefix, or one with another '/' directly after it.
        if (name.empty()) {
            ++it;
            continue;
        }
        names.push_back(name);
        if (slash == std::string::npos)
            ++it;
        else
            it = values.lower_bound(prefix + name + "0");  // past every key under prefix + name + '/'
    }
    // Repeats need not be adjacent in key order: "a-b" sorts between "a" and "a/x". Sorting brings
    // them together for unique.
    std::sort(names.begin(), names.end(), LPreferencesStore::ChildNameLess);
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

void LPreferencesStore::CopyChildNames(const char* prefix, std::vector<std::string>& out)
{
    std::string p = prefix ? prefix : "";
    std::lock_guard<std::mutex> guard(impl->mutex);
    Refresh(impl, path, false);
    ComputeChildNames(impl->values, p, out);
}

// Steps through the names CopyChildNames would list: pass null or "" first, then the name last
// returned. False marks the end.
bool LPreferencesStore::GetNextChildName(const char* prefix, const char* previous, std::string& out)
{
    out.clear();
    std::string p = prefix ? prefix : "";
    std::string prev = previous ? previous : "";
    std::lock_guard<std::mutex> guard(impl->mutex);
    Refresh(impl, path, false);
    if (impl->childCache.size() >= 64 && impl->childCache.count(p) == 0) {
        // Evict the entry that is cheapest to rebuild, so that a walk of a long list whose steps
        // alternate with walks of many short ones keeps the long list cached.
        auto cheapest = impl->childCache.begin();
        // A list from an older version must be rebuilt anyway, so the first one found is dropped
        // at once; otherwise the shortest list goes.
        for (auto it = impl->childCache.begin(); it != impl->childCache.end(); ++it)
            if (it->second.first != impl->version ||
                it->second.second.size() < cheapest->second.second.size()) {
                cheapest = it;
                if (it->second.first != impl->version)
                    break;
            }
        impl->childCache.erase(cheapest);
    }
    auto& entry = impl->childCache[p];
    if (entry.first != impl->version) {
        ComputeChildNames(impl->values, p, entry.second);
        entry.first = impl->version;
    }
    const std::vector<std::string>& names = entry.second;
    // Finds the first name after prev, so the walk continues correctly even if prev has been
    // removed since. An empty prev sorts before all names.
    auto it = std::upper_bound(names.begin(), names.end(), prev, ChildNameLess);
    if (it == names.end())
        return false;
    out = *it;
    return true;
}

void LPreferencesStore::Synchronize()
{
    std::lock_guard<std::mutex> guard(impl->mutex);
    Refresh(impl, path, false);
}

uint64_t LPreferencesStore::GetVersion()
{
    std::lock_guard<std::mutex> guard(impl->mutex);
    Refresh(impl, path, false);
    return impl->version;
}

bool LPreferencesStore::SetValue(const char* key, const char* value)
{
    if (!key)
        return false;
    // A null value is stored as an empty string; it does not remove the key.
    std::string k = key, v = value ? value : "";
    return Modify(impl, path, [&](std::vector<Impl::Undo>& undo) {
        auto it = impl->values.find(k);
        if (it == impl->values.end() || it->second != v)
            impl->Put(k, v, undo);
        return true;
    });
}

bool LPreferencesStore::SetValues(const std::vector<std::pair<std::string, std::string>>& items)
{
    // All items share one lock and one file write, so they are saved together or not at all. When
    // a key is repeated, the last value wins.
    return Modify(impl, path, [&](std::vector<Impl::Undo>& undo) {
        for (const auto& item : items) {
            auto it = impl->values.find(item.first);
            if (it == impl->values.end() || it->second != item.second)
                impl->Put(item.first, item.second, undo);
        }
        return true;
    });
}

bool LPreferencesStore::Update(const std::vector<std::pair<std::string, std::string>>& set,
                               const std::vector<std::string>& remove)
{
    return Modify(impl, path, [&](std::vector<Impl::Undo>& undo) {
        for (const auto& item : set) {
            auto it = impl->values.find(item.first);
            if (it == impl->values.end() || it->second != item.second)
                impl->Put(item.first, item.second, undo);
        }
        // Removals come after the sets, so a key present in both lists ends up removed.
        for (const std::string& key : remove) {
            auto it = impl->values.find(key);
            if (it != impl->values.end())
                impl->Erase(it, undo);
        }
        return true;
    });
}

bool LPreferencesStore::RemoveValue(const char* key)
{
    if (!key)
        return false;
    std::string k = key;
    return Modify(impl, path, [&](std::vector<Impl::Undo>& undo) {
        auto it = impl->values.find(k);
        if (it != impl->values.end())
            impl->Erase(it, undo);
        // A key that is already absent counts as success.
        return true;
    });
}

bool LPreferencesStore::RemoveKeysWithPrefix(const char* prefix, size_t* removed)
{
    if (removed)
        *removed = 0;
    // An empty prefix would match every key, so it is refused instead of clearing the store.
    if (!prefix || !*prefix)
        return false;
    std::string p = prefix;
    size_t count = 0;
    bool ok = Modify(impl, path, [&](std::vector<Impl::Undo>& undo) {
        // The prefix is plain text, not a path: "A" also removes "AB/x", while "A/" stays within
        // that branch.
        auto it = impl->values.lower_bound(p);
        while (it != impl->values.end() && StartsWith(it->first, p)) {
            auto next = std::next(it);
            impl->Erase(it, undo);
            it = next;
        }
        // Each erased key added one undo entry. The caller gets the count only once the write has
        // succeeded.
        count = undo.size();
        return true;
    });
    if (ok && removed)
        *removed = count;
    return ok;
}

bool LPreferencesStore::MoveKeysWithPrefix(const char* fromPrefix, const char* toPrefix, const char* markerValue)
{
    if (!fromPrefix || !toPrefix || !*fromPrefix || !*toPrefix)
        return false;
    std::string from = fromPrefix, to = toPrefix;
    // If one prefix contains the other, as with "A/" and "A/B/", source and target ranges overlap
    // and moved keys could not be told from unmoved ones.
    if (StartsWith(from, to) || StartsWith(to, from))
        return false;
    return Modify(impl, path, [&](std::vector<Impl::Undo>& undo) {
        // Branches are not merged: one existing key under the target refuses the whole move.
        auto target = impl->values.lower_bound(to);
        if (target != impl->values.end() && StartsWith(target->first, to))
            return false;
        std::vector<std::pair<std::string, std::string>> moved;
        auto it = impl->values.lower_bound(from);
        while (it != impl->values.end() && StartsWith(it->first, from)) {
            // The marker replaces only the value of the key equal to fromPrefix itself. Moving
            // "Old/" to "New/" turns "Old/a/b" into "New/a/b" with its value kept.
            std::string value = (it->first == from && markerValue) ? std::string(markerValue) : it->second;
            moved.emplace_back(to + it->first.substr(from.size()), value);
            auto next = std::next(it);
            impl->Erase(it, undo);
            it = next;
        }
        // Having nothing to move is a failure, unlike removing an absent key.
        if (moved.empty())
            return false;
        for (const auto& item : moved)
            impl->Put(item.first, item.second, undo);
        return true;
    });
}
