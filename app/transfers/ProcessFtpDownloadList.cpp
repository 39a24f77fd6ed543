// The download job: the walk of the selected names, the files one by one, the end stage.
#include <stdio.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "ChildInterface.h"
#include "FtpDownloadFileList.h"
#include "LFtpTransferQuestions.h"
#include "foundation/LLog.h"
#include "net/LFtpFileFacts.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpTransfer.h"

namespace {

// Shows the warning at each call while the flag is set, so BuildQueue returns at once on true and
// the user sees it once.
bool StandbyCanceled()
{
    if (!gbFtpPowerSuspendStandBy) return false;
    LFtpTransferWarning("Download Canceled", "The download was canceled because the computer went to standby.");
    return true;
}

// Builds the queue from the selected names; true when it was stopped.
bool BuildQueue(LProcessInterface& job, FtpDownloadFileList& record)
{
    size_t count = record.names.GetCount();
    const char* folder = record.localFolder.c_str();
    for (size_t g = 1; g <= count; g++) {
        char line[64];
        snprintf(line, sizeof line, "Adding file / folder %zu of %zu", g, count);
        job.SetStatus(line, 0);
        job.SetProgress((double)(g - 1) / count);
        if (StandbyCanceled() || job.IsToStop()) return true;
        // A false ends the walk but is no stop by itself: unless the check after the loop finds
        // one, the files queued so far are still downloaded.
        if (!_CmDownloadItemListInterfaced(record, folder, record.names[g - 1], job)) break;
    }
    return StandbyCanceled() || job.IsToStop();
}

// "/a/b.txt" gives "/a"; "/b.txt" and "b.txt" give an empty text, which DownloadItem turns into
// "/".
void FolderOf(const char* path, char* out)
{
    const char* slash = strrchr(path, '/');
    size_t n = slash ? (size_t)(slash - path) : 0;
    memcpy(out, path, n);
    out[n] = 0;
}

// One file, its attempts and the standby recovery. The file's result.
int DownloadItem(LProcessInterface& job, FtpDownloadFileList& record, LXfrDownloadItem& item, int index, int count)
{
    LFileTransferProtocol& protocol = *record.connection;
    ChildInterface child(job, count, index);
    gpFtpCurrentInterface = &child;
    char line[300];
    if (job.IsToStop()) {
        job.SetStatus("Download canceled upload - stopping...", 0);
        job.SetStatus("", 1);
    } else {
        snprintf(line, sizeof line, "Downloading file %d of %d", index + 1, count);
        job.SetStatus(line, 0);
        snprintf(line, sizeof line, "Downloading remote file: %s", item.remotePath);
        child.SetStatus(line, 1);
    }
    job.SetProgress((double)index / count);

    auto listed = record.listedFacts.find(item.remotePath);
    const FtpDownloadFileList::ListedFacts* facts = listed == record.listedFacts.end() ? nullptr : &listed->second;
    // The server is asked only when the listing had no size. When neither gives one, the space
    // check is left out.
    uint64_t size = facts && facts->hasSize ? facts->size : 0;
    if ((facts && facts->hasSize) || ProcessFtpGetFileSize(job, protocol, item.remotePath, size) == 0) {
        char folder[260];
        FolderOf(item.localPath, folder);
        if (access(folder, F_OK) != 0 && !folder[0]) strcpy(folder, "/");
        if (size > LFtpLocalFreeSpace(folder)) {
            snprintf(item.status, sizeof item.status, "Not enough space to download: %s", item.remotePath);
            // The mark lets the list loop go on with the next file despite the 2.
            item.state = kLXfrFailed;
            return 2;
        }
    }

    int result = 2;
    // attempt counts failures only: a 2 at attempt 0 or 1 brings a log-on and another try, at 2 it
    // ends the loop, so a file fails after three tries. A recovery after standby leaves the count
    // alone.
    for (int attempt = 0;;) {
        // A later attempt asks the server again; the first one reads what the listing said.
        bool readable = attempt == 0 && facts && facts->hasPermissions
                            ? LFtpTextAllowsRead(item.remotePath, facts->permissions.c_str())
                            : FTPTestUserHasReadPermissions(child, protocol, item.remotePath);
        // The listing's size spares the SIZE before the transfer (a changed file is asked after).
        LFtpTransferOptions options;
        options.hasListedSize = attempt == 0 && facts && facts->hasSize;
        options.listedSize = options.hasListedSize ? facts->size : 0;
        result = readable ? ProcessFtpDownload(child, protocol, item.remotePath, item.localPath, item.status, &options)
                          : 2;
        if (result == 2 && attempt <= 1) {
            LProcessInterfaceVoid never;
            LFtpTransferReconnect(never, protocol, record.session);
            attempt++;
            // FtpDownloadListFinish takes any status text as a failure, so the text of a failed
            // try must not outlive a later success.
            item.status[0] = 0;
            continue;
        }
        // A 1 while the flag is set is put down to the standby, not the user: after the log-on the
        // same file is run again, with the child's stop cleared.
        if (result == 1 && gbFtpPowerSuspendStandBy) {
            int logOn = LFtpTransferLogOnAfterStandby(job, protocol, record.session);
            // This return does not mark the item failed; by that the list loop tells a failed
            // log-on from a failed file and ends.
            if (logOn != 0) return logOn;
            child.stop = false;
            continue;
        }
        break;
    }
    if (result == 0) {
        item.state = kLXfrDone;
        LFtpSetDownloadedFileTime(record, item);
    } else if (result == 2) {
        item.state = kLXfrFailed;
        // A file refused for its permissions may have no text yet, and without one
        // FtpDownloadListFinish would not log the failure.
        if (!item.status[0]) strcpy(item.status, "Failed");
    }
    return result;
}

// Only files marked done are removed; a failed one may still have its earlier local copy. The
// folders follow the files because rmdir takes only empty ones, and newest first puts children
// ahead of parents. A folder holding anything else stays and is logged.
void DeleteDownloaded(LProcessInterface& job, FtpDownloadFileList& record)
{
    for (LXfrDownloadItem* item = record.items.head; item; item = item->next) {
        if (item->state != kLXfrDone || access(item->localPath, F_OK) != 0) continue;
        char line[300];
        snprintf(line, sizeof line, "Deleting local file: %s", item->localPath);
        job.SetStatus(line, 1);
        LOG(line);
        if (unlink(item->localPath) != 0) LOGERRORF("Unable to delete local file: %s", item->localPath);
    }
    for (LStringLongItem* folder = record.createdFolders.head; folder; folder = folder->next)
        if (rmdir(folder->text.c_str()) != 0) LOGERRORF("Unable to delete local folder: %s.", folder->text.c_str());
}

// Ten waits of 200 ms for a late Cancel; a stop brings the question whether to delete.
int EndStage(LProcessInterface& job, FtpDownloadFileList& record, int result)
{
    bool stop = job.IsToStop();
    for (int wait = 0; !stop && wait < 10; wait++) {
        job.ProcessWait(200);
        stop = job.IsToStop();
    }
    if (!stop && result != 1) return result;
    if (!LFtpTransferAsk("Download Canceled", "Delete downloaded local files and folders?", "Delete", "Leave Files"))
        return 1;
    DeleteDownloaded(job, record);
    return 1;
}

}  // namespace

unsigned long long LFtpLocalFreeSpace(const char* folder)
{
    struct statvfs fs;
    if (statvfs(folder, &fs) != 0) return 0;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 4096 * 1000 gives
    // 4,096,000 bytes. The 0 returned on failure makes DownloadItem refuse a file of known size
    // above 0.
    return (unsigned long long)fs.f_frsize * fs.f_bavail;
}

int ProcessFtpDownloadList(LProcessInterface& job, FtpDownloadFileList& record)
{
    if (!record.connection) return 2;
    LFileTransferProtocol& protocol = *record.connection;
    if (!record.transfer.localBase[0]) snprintf(record.transfer.localBase, 260, "%s", record.localFolder.c_str());
    LProcessInterfaceVoid never;
    // A given remote base is entered first; without one the server's current folder becomes the
    // base. The job needs it to put the connection back at the end.
    if (record.transfer.remoteBase[0] &&
        LFtpTransferChangeFolder(job, protocol, record.session, record.transfer.remoteBase) != 0)
        return 2;
    char here[260];
    if (ProcessFtpGetCurrentDirectory(never, protocol, here) == 0) {
        if (!record.transfer.remoteBase[0]) memcpy(record.transfer.remoteBase, here, strlen(here) + 1);
        record.walkedFolders.Add(here);
    }
    if (!record.transfer.remoteBase[0]) return 2;

    bool stopped = false;
    // The synchronisation brings its items already queued, so the names are not walked then.
    if (!gbSynchronizing && record.names.GetCount()) stopped = BuildQueue(job, record);

    int count = (int)record.items.Count();
    int result = stopped ? 1 : 0;
    if (count > 0 && !stopped) {
        // The first file is tested ahead of the loop: if it cannot be read, the whole job ends
        // with 2 before any transfer and without EndStage.
        LXfrDownloadItem* first = record.items.head;
        auto listed = record.listedFacts.find(first->remotePath);
        bool readable = listed != record.listedFacts.end() && listed->second.hasPermissions
                            ? LFtpTextAllowsRead(first->remotePath, listed->second.permissions.c_str())
                            : FTPTestUserHasReadPermissions(job, protocol, first->remotePath);
        if (!readable) {
            snprintf(first->status, sizeof first->status, "You do not have permission to view/download \"%s\" with the current user.", first->remotePath);
            first->state = kLXfrFailed;
            LFtpTransferChangeFolder(never, protocol, record.session, record.transfer.remoteBase);
            return 2;
        }
        int index = 0;
        for (LXfrDownloadItem* item = record.items.head; item; item = item->next, index++) {
            // result ends as that of the last file run: an earlier failure followed by a success
            // gives 0 and shows only in its item. A 1 ends the loop; a 2 does so only when the
            // item is not marked failed.
            result = DownloadItem(job, record, *item, index, count);
            if (result == 1 && !gbFtpPowerSuspendStandBy) break;
            if (result != 0 && result != 2) break;
            if (result == 2 && item->state != kLXfrFailed) break;  // the log-on after standby failed
        }
        // It pointed at a local of DownloadItem, gone by now; every break above leads here.
        gpFtpCurrentInterface = nullptr;
    }
    // The connection goes back to the folder the list shows; the files are complete now.
    if (protocol.IsOpen()) LFtpTransferChangeFolder(never, protocol, record.session, record.transfer.remoteBase);
    return EndStage(job, record, result);
}

void FtpDownloadListFinish(FtpDownloadFileList& record, int result)
{
    LFileTransferProtocol& protocol = *record.connection;
    if (result != 0) {
        if (!protocol.IsOpen()) LOGERROR("Disconnected from server");
        LOGERROR(result == 1 ? "User aborted download" : "Cannot download the file list");
    }
    for (LXfrDownloadItem* item = record.items.head; item; item = item->next) {
        if (item->status[0]) {
            // The local file was never replaced: a failed download leaves it as it was.
            LOGERRORF("%s downloading of remote file %s.", item->status, item->remotePath);
            continue;
        }
        // Files deleted in EndStage and those never finished are passed over without a log line.
        if (item->state != kLXfrDone || access(item->localPath, F_OK) != 0) continue;
        if (!item->timeSet) LFtpSetDownloadedFileTime(record, *item);
        LOG("Downloaded file OK.");
    }
}

void LFtpSetDownloadedFileTime(FtpDownloadFileList& record, LXfrDownloadItem& item)
{
    LFileTransferProtocol& protocol = *record.connection;
    // Set before a date is found, so FtpDownloadListFinish does not ask again for a file that has
    // none.
    item.timeSet = true;
    auto listed = record.listedFacts.find(item.remotePath);
    // The listing's date comes first, then the server's if the connection is open, else 0; a value
    // of 0 or less leaves the local file's time alone.
    int64_t remoteTime = listed != record.listedFacts.end() && listed->second.hasModified ? listed->second.modified
                         : protocol.IsOpen()                                              ? protocol.GetFileDate(item.remotePath)
                                                                                          : 0;
    if (remoteTime <= 0) return;
    struct timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT keeps the access time as it is; only the modification time is set.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = (time_t)remoteTime;
    times[1].tv_nsec = 0;
    if (utimensat(AT_FDCWD, item.localPath, times, 0) != 0)
        LOGERRORF("Unable to set the time of local file: %s", item.localPath);
}

int Process(LProcessInterface& job, FtpDownloadFileList& record) { return ProcessFtpDownloadList(job, record); }
