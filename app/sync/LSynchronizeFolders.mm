#include "LSynchronizeFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "FtpDownloadFileList.h"
#include "FtpUploadFileList.h"
#include "LFtpTransferPaths.h"
#include "foundation/LLog.h"
#include "gui/LWindow.h"
#include "net/LFtpDeleteTree.h"
#include "net/LFtpFileFacts.h"
#include "net/LFtpRemoteQueries.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFileTransferProtocolDirIterator.h"
#include "net/LFtpTransfer.h"

namespace {

struct SyncRemoteEntry {
    LXfrListedEntry listed;
    bool folder;  // a real folder, never a link
};

// An item found on the local side only, uploaded after the download stage.
struct SyncLocalOnly {
    std::string path;
    std::string remoteFolder;
};

// The computer kept awake while a transfer stage runs.
class SyncKeepAwake {
public:
    explicit SyncKeepAwake(LWindow* w) : window(w)
    {
        if (window) window->SetPowerDownDeny();
    }
    ~SyncKeepAwake()
    {
        if (window) window->SetPowerDownAllow();
    }
    SyncKeepAwake(const SyncKeepAwake&) = delete;
    SyncKeepAwake& operator=(const SyncKeepAwake&) = delete;

private:
    LWindow* window;
};

// gbSynchronizing for the life of one run.
class SynchronizingFlag {
public:
    SynchronizingFlag() { gbSynchronizing = true; }
    ~SynchronizingFlag() { gbSynchronizing = false; }
    SynchronizingFlag(const SynchronizingFlag&) = delete;
    SynchronizingFlag& operator=(const SynchronizingFlag&) = delete;
};

class Synchronizer {
public:
    Synchronizer(LProcessInterface& j, const LSyncRequest& r) : job(j), request(r), protocol(*r.connection) {}

    int Run();

private:
    int Walk(const char* localFolder, const char* remoteFolder, int depth, bool top);
    int ListRemote(const char* remoteFolder, std::vector<SyncRemoteEntry>& entries);
    int64_t RemoteTime(const char* name);
    int QueueUpload(const char* path, const char* remoteFolder);
    void EnterLocalFolder(const char* path);
    int Downloads();
    int Uploads();

    LProcessInterface& job;
    const LSyncRequest& request;
    LFileTransferProtocol& protocol;
    FtpDownloadFileList download;
    FtpUploadFileList upload;
    std::vector<SyncLocalOnly> localOnly;
};

bool SyncSetSession(LFtpTransferSession& to, const LFtpTransferSession* from)
{
    if (!from) return true;
    return to.Set(from->server, from->user, from->password, from->folder, from->useTLS, from->implicitTLS);
}

void SyncEnterLocal(FtpUploadFileList& record, const char* path)
{
    struct stat st;
    if (stat(path, &st) == 0) record.enteredFolders.push_back({st.st_dev, st.st_ino});
}

void SyncEnterAncestors(FtpUploadFileList& record, const char* folder)
{
    std::string path = folder;
    while (!path.empty()) {
        SyncEnterLocal(record, path.c_str());
        size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || path == "/") break;
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
}

int Synchronizer::ListRemote(const char* remoteFolder, std::vector<SyncRemoteEntry>& entries)
{
    int changed = LFtpTransferChangeFolder(job, protocol, download.session, remoteFolder);
    if (changed != 0) return changed;
    std::vector<LXfrListedEntry> listed;
    if (!_ListDownloadFolder(download, remoteFolder, listed)) return 2;
    LFtpTreeDeleteConnection site(protocol);
    LProcessInterfaceVoid never;
    for (LXfrListedEntry& entry : listed) {
        if (entry.kind == kLFTPIsDirectoryUnknown) {
            signed char kind = kLFTPIsDirectoryUnknown;
            if (site.IsDirectory(never, entry.name.c_str(), kind) == 0) entry.kind = kind;
        }
        entries.push_back({entry, entry.kind == kLFTPIsDirectoryFolder});
    }
    return 0;
}

int64_t Synchronizer::RemoteTime(const char* name)
{
    int64_t time = 0;
    if (ProcessFtpGetFileModifiedTime(job, protocol, name, time) != 0 || time == 0) return (int64_t)::time(nullptr);
    return time;
}

void Synchronizer::EnterLocalFolder(const char* path) { SyncEnterLocal(upload, path); }

// The upload queue builder with remoteFolder as the folder the item lands in.
int Synchronizer::QueueUpload(const char* path, const char* remoteFolder)
{
    char base[260];
    memcpy(base, upload.transfer.remoteBase, sizeof base);
    snprintf(upload.transfer.remoteBase, sizeof upload.transfer.remoteBase, "%s", remoteFolder);
    upload.transfer.overwrite = download.transfer.overwrite;
    upload.transfer.forAll = download.transfer.forAll;
    int result = LFtpTransferChangeFolder(job, protocol, upload.session, remoteFolder);
    char parent[260];
    snprintf(parent, sizeof parent, "%s", path);
    if (char* slash = strrchr(parent, '/')) *slash = 0;
    if (result == 0) result = _CmUploadItemList(job, upload, parent, path);
    download.transfer.overwrite = upload.transfer.overwrite;
    download.transfer.forAll = upload.transfer.forAll;
    memcpy(upload.transfer.remoteBase, base, sizeof base);
    return result;
}

int Synchronizer::Walk(const char* localFolder, const char* remoteFolder, int depth, bool top)
{
    std::vector<SyncRemoteEntry> entries;
    int listed = ListRemote(remoteFolder, entries);
    if (listed == 1) return 1;
    if (listed != 0) {
        // A remote folder that cannot be listed gives an empty pass; its local items still go up.
        LOGERRORF("Cannot list the remote folder %s", remoteFolder);
        entries.clear();
        if (LFtpTransferChangeFolder(job, protocol, download.session, remoteFolder) != 0) return 0;
    }
    std::set<std::string> seen;
    for (const SyncRemoteEntry& remoteEntry : entries) {
        if (job.IsToStop()) return 1;
        const LXfrListedEntry& entry = remoteEntry.listed;
        seen.insert(entry.name);
        char local[260];
        if (!LFtpMakeLocalPath(local, localFolder, entry.name.c_str())) {
            LOGWARNF("Skipping download of item with suspicious name: %s", entry.name.c_str());
            continue;
        }
        struct stat st;
        if (lstat(local, &st) != 0) {
            if (!_CmDownloadListedItem(download, localFolder, entry, job)) return 2;
            if (LFtpTransferChangeFolder(job, protocol, download.session, remoteFolder) != 0) return 2;
            continue;
        }
        if (remoteEntry.folder && S_ISDIR(st.st_mode)) {
            if (depth + 1 >= kLSyncMaxDepth) {
                LOGWARNF("Skipping folder %s: folders nested too deep", local);
                continue;
            }
            char remote[260];
            if (!LFtpJoinPath(remote, remoteFolder, entry.name.c_str())) continue;
            EnterLocalFolder(local);
            int result = Walk(local, remote, depth + 1, false);
            if (result != 0) return result;
            if (LFtpTransferChangeFolder(job, protocol, download.session, remoteFolder) != 0) return 2;
            continue;
        }
        long long localTime = LSyncLocalTime(local);
        int64_t remoteTime = RemoteTime(entry.name.c_str());
        if (remoteTime > localTime) {
            if (!_CmDownloadListedItem(download, localFolder, entry, job)) return 2;
        } else if (localTime > remoteTime) {
            int result = QueueUpload(local, remoteFolder);
            if (result != 0) return result;
        }
        if (LFtpTransferChangeFolder(job, protocol, download.session, remoteFolder) != 0) return 2;
    }
    if (job.IsToStop()) return 1;

    // What the local side has and the remote side lacks.
    std::vector<std::string> locals;
    if (top && request.localPaths) {
        for (size_t i = 0; i < request.localPaths->size; i++)
            locals.push_back((*request.localPaths)[i].c_str());
    } else if (DIR* dir = opendir(localFolder)) {
        while (struct dirent* e = readdir(dir)) {
            if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
            char path[260];
            if (LFtpJoinPath(path, localFolder, e->d_name)) locals.push_back(path);
        }
        closedir(dir);
    }
    for (const std::string& path : locals)
        if (!seen.count(LFtpBaseName(path.c_str()))) localOnly.push_back({path, remoteFolder});
    return 0;
}

void SyncSetLocalTime(const char* path, int64_t seconds)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // the access time stays
    times[1].tv_sec = (time_t)seconds;
    times[1].tv_nsec = 0;
    if (utimensat(AT_FDCWD, path, times, 0) != 0) LOGERRORF("Unable to set the time of local file: %s", path);
}

int Synchronizer::Downloads()
{
    job.SetProgressIndeterminateOff();
    if (job.IsToStop()) return 1;
    if (!download.items.head) return 0;
    int result;
    {
        SyncKeepAwake awake(request.awakeWindow);
        job.SetStatus("Downloading file list", 0);
        job.SetStatus("", 1);
        result = ProcessFtpDownloadList(job, download);
    }
    if (result == 1) LOG("Download of file list aborted by user.");
    if (result == 2) LOGERROR("Cannot download the file list");

    job.SetProgressIndeterminateOn();
    job.SetStatus("Checking for errors.", 1);
    for (LXfrDownloadItem* item = download.items.head; item; item = item->next) {
        if (job.IsToStop()) return 1;
        if (item->status[0]) {
            // The engine replaced nothing: the older local copy stays as it was.
            LOGERROR(item->status);
            continue;
        }
        if (item->state != kLXfrDone) continue;
        int64_t remoteTime = item->timeSet || !protocol.IsOpen() ? 0 : protocol.GetFileDate(item->remotePath);
        if (remoteTime > 0) SyncSetLocalTime(item->localPath, remoteTime);
        LOG("Downloaded file OK.");
    }
    job.SetProgressIndeterminateOff();
    return job.IsToStop() ? 1 : 0;
}

int Synchronizer::Uploads()
{
    if (job.IsToStop()) return 1;
    job.SetStatus("Creating Upload List", 0);
    job.SetStatus("", 1);
    job.SetProgressIndeterminateOn();
    for (const SyncLocalOnly& item : localOnly) {
        if (job.IsToStop()) return 1;
        if (LFtpTransferChangeFolder(job, protocol, upload.session, item.remoteFolder.c_str()) != 0) break;
        if (protocol.ContainDirectory(LFtpBaseName(item.path.c_str()))) continue;
        if (QueueUpload(item.path.c_str(), item.remoteFolder.c_str()) != 0) break;  // what is queued still goes
    }
    job.SetProgressIndeterminateOff();
    if (job.IsToStop()) return 1;
    if (!upload.items.head) return 0;

    // The size and time each file is sent with.
    struct Sent {
        LXfrUploadItem* item;
        off_t size;
        long long time;
    };
    std::vector<Sent> sent;
    for (LXfrUploadItem* item = upload.items.head; item; item = item->next) {
        struct stat st;
        if (stat(item->file.localPath, &st) == 0) sent.push_back({item, st.st_size, (long long)st.st_mtime});
    }
    int result;
    {
        SyncKeepAwake awake(request.awakeWindow);
        if (LFtpTransferChangeFolder(job, protocol, upload.session, request.remoteFolder) != 0) return 2;
        job.SetStatus("Uploading file(s)...", 0);
        result = ProcessFtpUploadList(job, upload);
    }
    if (result != 0) LOGERROR("Cannot upload the file list");
    for (LXfrUploadItem* item = upload.items.head; item; item = item->next)
        if (item->file.status[0]) LOGERROR(item->file.status);

    // A server that keeps the upload's own time: the local file takes it.
    std::set<std::string> done;
    for (size_t i = 0; i < upload.uploadedFiles.GetCount(); i++)
        done.insert(upload.uploadedFiles[i]);
    for (const Sent& s : sent) {
        char full[600];
        snprintf(full, sizeof full, strcmp(s.item->remoteFolder, "/") == 0 ? "%s%s" : "%s/%s", s.item->remoteFolder,
                 s.item->file.remotePath);
        if (!done.count(full) || !protocol.IsOpen()) continue;
        int64_t remoteTime = protocol.GetFileDate(full);
        struct stat st;
        if (remoteTime <= 0 || remoteTime == s.time) continue;
        if (stat(s.item->file.localPath, &st) != 0 || st.st_size != s.size || (long long)st.st_mtime != s.time) continue;
        SyncSetLocalTime(s.item->file.localPath, remoteTime);
    }
    return result == 1 ? 1 : 0;
}

int Synchronizer::Run()
{
    SynchronizingFlag flag;
    if (!request.connection || !request.localFolder[0] || !request.remoteFolder[0]) return 2;
    download.connection = &protocol;
    download.localFolder = request.localFolder;
    if (!SyncSetSession(download.session, request.session) ||
        !LFtpCopyPath(download.transfer.remoteBase, request.remoteFolder) ||
        !LFtpCopyPath(download.transfer.localBase, request.localFolder))
        return 2;
    upload.connection = &protocol;
    upload.localFolder = request.localFolder;
    if (!SyncSetSession(upload.session, request.session)) return 2;
    memcpy(upload.transfer.remoteBase, download.transfer.remoteBase, sizeof upload.transfer.remoteBase);
    memcpy(upload.transfer.localBase, download.transfer.localBase, sizeof upload.transfer.localBase);
    // A local link to the folder itself or above is never walked.
    SyncEnterAncestors(upload, request.localFolder);

    job.SetStatus("Creating Download List", 0);
    job.SetProgressIndeterminateOn();
    if (LFtpTransferChangeFolder(job, protocol, download.session, request.remoteFolder) != 0) {
        job.SetProgressIndeterminateOff();
        return 2;
    }
    char here[260];
    LProcessInterfaceVoid never;
    if (ProcessFtpGetCurrentDirectory(never, protocol, here) == 0) download.walkedFolders.Add(here);
    int result = Walk(request.localFolder, request.remoteFolder, 0, true);
    job.SetProgressIndeterminateOff();
    if (result == 2) {
        LFtpTransferChangeFolder(never, protocol, download.session, request.remoteFolder);
        return 2;
    }
    if (result != 0) return 1;
    result = Downloads();
    if (result != 0) return result;
    result = Uploads();
    if (protocol.IsOpen()) LFtpTransferChangeFolder(never, protocol, download.session, request.remoteFolder);
    if (result != 0) return result;
    LOG("Synchronize completed.");
    return 0;
}

}  // namespace

long long LSyncLocalTime(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 ? (long long)st.st_mtime : 0;
}

int LSynchronizeFolders(LProcessInterface& job, const LSyncRequest& request)
{
    Synchronizer sync(job, request);
    return sync.Run();
}
