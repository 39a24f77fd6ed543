// The upload job, its clean-up job and the step after it.
#include <stdio.h>
#include <string.h>

#include <string>

#include "ChildInterface.h"
#include "FtpUploadFileList.h"
#include "LFtpTransferPaths.h"
#include "LFtpTransferQuestions.h"
#include "foundation/LLog.h"
#include "net/LFtpDeleteTree.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpTransfer.h"

namespace {

// Copies the part of path before its last slash into out: "/home/u/a.txt" gives "/home/u" and
// "a.txt" gives "".
void ParentOf(const char* path, char* out)
{
    const char* slash = strrchr(path, '/');
    size_t n = slash ? (size_t)(slash - path) : 0;
    // A slash at position 0 is the root itself and must stay, so "/a.txt" gives "/" rather than an
    // empty parent.
    if (slash == path) n = 1;
    memcpy(out, path, n);
    out[n] = 0;
}

// One file with its attempts; the file's result.
// current: the remote folder the connection is in after the last file ("" unknown); a file
// for the same folder is sent without another CWD.
int UploadItem(LProcessInterface& job, FtpUploadFileList& record, LXfrUploadItem& item, int index, int count,
               std::string& current)
{
    LFileTransferProtocol& protocol = *record.connection;
    LProcessInterfaceVoid never;
    int result = 0;
    if (current != item.remoteFolder || !protocol.IsOpen()) {
        // Cleared before the change, so a failed one leaves the folder marked unknown and the next
        // file cannot skip its own change.
        current.clear();
        result = LFtpTransferChangeFolder(job, protocol, record.session, item.remoteFolder);
        if (result != 0) return result;
        current = item.remoteFolder;
    }
    char line[300];
    snprintf(line, sizeof line, "Uploading file %d of %d", index + 1, count);
    job.SetStatus(line, 0);
    job.SetStatus(item.file.localPath, 1);
    job.SetProgress((double)index / count);
    ChildInterface child(job, count, index);
    gpFtpCurrentInterface = &child;
    // Only a result of 2 uses up an attempt. With attempt at 0 and then 1 the file is sent again,
    // and at 2 the loop ends, so a file that keeps failing is sent three times in all.
    for (int attempt = 0;;) {
        // The text of an earlier attempt is dropped, so a file that succeeds on a retry does not
        // carry the old error into FtpUploadListFinish.
        item.file.status[0] = 0;
        result = Process(child, item.file);
        if (result == 2 && attempt <= 1) {
            attempt++;
            // Neither outcome is checked here: if reconnecting or entering the folder fails, the
            // next attempt meets the broken state and reports it.
            if (LFtpTransferReconnect(never, protocol, record.session) == 0)
                LFtpTransferChangeFolder(never, protocol, record.session, item.remoteFolder);
            continue;
        }
        // A stop that came with standby is not taken as the user's. The connection is logged on
        // again, the folder re-entered and the child's stop flag reset, or the repeated transfer
        // would still count as stopped. This does not use up an attempt.
        if (result == 1 && gbFtpPowerSuspendStandBy) {
            int logOn = LFtpTransferLogOnAfterStandby(job, protocol, record.session);
            if (logOn == 0) logOn = LFtpTransferChangeFolder(job, protocol, record.session, item.remoteFolder);
            if (logOn != 0) return logOn;
            child.stop = false;
            continue;
        }
        break;
    }
    // After a reconnect the folder was entered again; after a failure it is not known.
    if (result != 0) current.clear();
    // Only a file that was sent completely is recorded, because the clean-up job deletes exactly
    // what this list holds.
    if (result == 0) {
        char full[600];
        // The root already ends in a slash: "/" and "a.txt" give "/a.txt", while "/pub" and
        // "a.txt" give "/pub/a.txt".
        snprintf(full, sizeof full, strcmp(item.remoteFolder, "/") == 0 ? "%s%s" : "%s/%s", item.remoteFolder,
                 item.file.remotePath);
        record.uploadedFiles.Add(full);
    }
    return result;
}

}  // namespace

// Sends one file. A missing connection gives 2, the same result as a failed transfer, so
// UploadItem tries to reconnect. The transfer writes its error text into file.status, which
// FtpUploadListFinish logs at the end.
int Process(ChildInterface& job, UploadFile& file)
{
    job.SetStatus(LFtpBaseName(file.localPath), 1);
    if (!file.connection) return 2;
    return ProcessFtpUpload(job, *file.connection, file.remotePath, file.localPath, file.status, false);
}

// Works in two passes: the local paths are first expanded into record.items, then the items are
// sent in list order until one fails. Returns 0 when all were sent, 1 when stopped and 2 without a
// connection or remote base.
int ProcessFtpUploadList(LProcessInterface& job, FtpUploadFileList& record)
{
    if (!record.connection) return 2;
    LFileTransferProtocol& protocol = *record.connection;
    job.SetProgressIndeterminateOff();
    // An empty base is filled in once from the server's current folder and stays in the record, so
    // later steps return to the same place.
    if (!record.transfer.remoteBase[0]) {
        LProcessInterfaceVoid never;
        if (ProcessFtpGetCurrentDirectory(never, protocol, record.transfer.remoteBase) != 0) return 2;
    }
    // When synchronizing, or without paths, the items already in the record are sent as they
    // stand.
    if (record.paths && !gbSynchronizing) {
        size_t n = record.paths->size;
        for (size_t i = 0; i < n; i++) {
            if (gbFtpPowerSuspendStandBy) {
                LFtpTransferWarning("Upload Canceled", "The upload was canceled because the computer went to standby.");
                return 1;
            }
            if (job.IsToStop()) return 1;
            const char* path = (*record.paths)[i].c_str();
            job.SetStatus("Adding folder(s) / file(s)", 0);
            job.SetStatus(path, 1);
            job.SetProgress((double)i / n);
            // Each item lands by its own name in the remote base, whatever its local folder.
            char parent[260];
            ParentOf(path, parent);
            // Goes back to the base before each path, so it does not matter which folder the
            // previous one left the connection in.
            int built = LFtpTransferChangeFolder(job, protocol, record.session, record.transfer.remoteBase);
            if (built == 0) built = _CmUploadItemList(job, record, parent, path);
            if (built != 0) break;
        }
    }
    job.SetProgressIndeterminateOff();
    // Makes the starting value of current below true: items that belong in the base itself are
    // then sent without a folder change.
    int result = LFtpTransferChangeFolder(job, protocol, record.session, record.transfer.remoteBase);
    if (result != 0) return result;
    job.SetProgress(0);
    int count = (int)record.items.Count();
    int index = 0;
    std::string current = record.transfer.remoteBase;
    for (LXfrUploadItem* item = record.items.head; item; item = item->next, index++) {
        result = UploadItem(job, record, *item, index, count, current);
        if (result != 0) break;
    }
    // The pointer refers to a child on UploadItem's stack, which is gone by now.
    gpFtpCurrentInterface = nullptr;
    // Puts the connection back in the base folder for whatever uses it next. The outcome is
    // ignored so that the upload's own result is returned.
    if (protocol.IsOpen()) {
        LProcessInterfaceVoid never;
        LFtpTransferChangeFolder(never, protocol, record.session, record.transfer.remoteBase);
    }
    return result;
}

// Deletes the recorded files first and then the created folders. A failed delete is logged and the
// loop goes on, so the only result besides 0 is 1, when the job is stopped. The list and its
// connection must be set.
int Process(LProcessInterface& job, FtpUploadFileListCleanup& record)
{
    FtpUploadFileList& list = *record.list;
    LFileTransferProtocol& protocol = *list.connection;
    job.SetStatus("Deleting Files and Folders...", 0);
    size_t n = list.uploadedFiles.GetCount();
    for (size_t i = 0; i < n; i++) {
        if (job.IsToStop()) return 1;
        const char* path = list.uploadedFiles[i];
        char line[600];
        snprintf(line, sizeof line, "Deleting remote file: %s", path);
        job.SetStatus(line, 1);
        LOG(line);
        job.SetProgress((double)i / n);
        char command[600];
        if (!LFtpFormatCommand(command, sizeof command, "DELE %s\r\n", path) ||
            ProcessFtpSendAndWaitForReply(job, protocol, command) != 0)
            LOGERRORF("Unable to delete remote file %s. Possibly already deleted or transfer incomplete.", path);
    }
    size_t m = list.createdFolders.Count(), k = 0;
    for (LStringLongItem* folder = list.createdFolders.head; folder; folder = folder->next, k++) {
        if (job.IsToStop()) return 1;
        char line[600];
        snprintf(line, sizeof line, "Deleting remote folder: %s", folder->text.c_str());
        job.SetStatus(line, 1);
        // Gives each folder an equal share of the progress: with four folders, the third starts at
        // 0.5 and has 0.25.
        LProcessInterfaceSubProcess step(job, (double)k / m, 1.0 / m);
        if (ProcessFtpDeleteDirectoryAndFiles(step, protocol, folder->text.c_str()) != 0)
            LOGERRORF("Unable to delete remote folder %s. Possibly already deleted or transfer incomplete.",
                      folder->text.c_str());
    }
    return 0;
}

// Logs the outcome and, only after a stop (result 1) that left something on the server, offers to
// delete it. The clean-up goes through runCleanup, so the caller decides how that job is run.
void FtpUploadListFinish(FtpUploadFileList& record, int result,
                         const std::function<int(FtpUploadFileListCleanup&)>& runCleanup)
{
    if (result != 0) {
        if (!record.connection->IsOpen()) LOGERROR("Disconnected from server");
        if (result == 1) {
            LOGERROR("User aborted upload");
            if ((record.uploadedFiles.GetCount() || record.createdFolders.head) &&
                LFtpTransferAsk("Ravelin FTP File Transfer Software",
                                "Do you wish to delete the already uploaded files and folders?", "Delete", "Cancel")) {
                // The clean-up only points to the record, so runCleanup must be done with it
                // before returning.
                FtpUploadFileListCleanup cleanup;
                cleanup.list = &record;
                if (runCleanup(cleanup) == 0) LOG("Files deleted");
            }
        } else
            LOGERROR("Cannot upload the file list");
    }
    // Runs for every result, so a status text left on an item is logged even when the list as a
    // whole succeeded.
    for (LXfrUploadItem* item = record.items.head; item; item = item->next)
        if (item->file.status[0]) LOGERROR(item->file.status);
}

void FtpUploadListFinish(FtpUploadFileList& record, int result, LProcessInterface& cleanupJob)
{
    FtpUploadListFinish(record, result, [&](FtpUploadFileListCleanup& cleanup) { return Process(cleanupJob, cleanup); });
    if (result == 0) LOG("Upload complete");
}

int Process(LProcessInterface& job, FtpUploadFileList& record)
{
    job.SetStatus("Uploading file(s)...", 0);
    return ProcessFtpUploadList(job, record);
}
