// The record of an upload command: the queued files (the last queued first), what this upload
// completed and created on the server (for the clean-up after an abort), and the local paths.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "LFtpTransferSession.h"
#include "LStringLongItem.h"
#include "foundation/LList.h"
#include "foundation/LStringListTemplate.h"
#include "foundation/LStringLongTemplate.h"
#include "foundation/LVector.h"

class LFileTransferProtocol;
class LFtpList;
class ChildInterface;

struct UploadFile {
    LFileTransferProtocol* connection = nullptr;
    char localPath[260] = {};
    char remotePath[260] = {};  // relative to the remote folder current when it is sent
    char status[260] = {};      // empty, or the failure text
};

struct LXfrUploadItem {
    LXfrUploadItem* next = nullptr;
    UploadFile file;
    char remoteFolder[260] = {};  // the remote folder the file is sent into
};

class FtpUploadFileList {
public:
    LFtpList* owner = nullptr;  // the remote list; null when used without one
    LFileTransferProtocol* connection = nullptr;
    LList<LXfrUploadItem> items;
    LStringListTemplate<char> uploadedFiles;  // full remote paths
    LList<LStringLongItem> createdFolders;    // newest first
    LStringLongTemplate<char> localFolder;
    const LVector<LStringLongTemplate<char>>* paths = nullptr;  // null: the queue was built before

    LFtpTransferState transfer;
    LFtpTransferSession session;
    // Local folders entered (device, inode): a local link loop is walked once.
    std::vector<std::pair<dev_t, ino_t>> enteredFolders;
    // Remote folders this upload created (MKD answered 2xx): nothing in them can be overwritten,
    // so their files are queued without asking the server for a size.
    std::unordered_set<std::string> newRemoteFolders;

    bool AddFile(const char* localPath, const char* remotePath, const char* remoteFolder);
    bool AddFolderToCreatedFolderList(const char* path);
};

struct FtpUploadFileListCleanup {
    FtpUploadFileList* list = nullptr;
};

// The job: the queue built from the paths, then the files one by one. 0, 1 or 2.
int ProcessFtpUploadList(LProcessInterface& job, FtpUploadFileList& record);
// The same as the progress window runs it: "Uploading file(s)..." on line 0 first.
int Process(LProcessInterface& job, FtpUploadFileList& record);
// Removes the files this upload completed and the folders it created. 0, or 1 when stopped.
int Process(LProcessInterface& job, FtpUploadFileListCleanup& record);
// One file: its name on line 1, then ProcessFtpUpload without resume.
int Process(ChildInterface& job, UploadFile& file);

// After the job, on the main thread: the result logged, after an abort the offer to delete what
// this upload made (run with cleanupJob), the items' failures logged, "Upload complete".
void FtpUploadListFinish(FtpUploadFileList& record, int result, LProcessInterface& cleanupJob);
// The same without "Upload complete" (the caller logs it once the folder listed again); the
// clean-up runs through runCleanup (a progress window of the caller's).
void FtpUploadListFinish(FtpUploadFileList& record, int result,
                         const std::function<int(FtpUploadFileListCleanup&)>& runCleanup);

// Queue builders: 0 go on, 1 stopped, 2 failed.
int _CmUploadItemList(LProcessInterface& job, FtpUploadFileList& record, const char* localBase, const char* path);
int _CmUploadFoldersAndFilesList(LProcessInterface& job, FtpUploadFileList& record, const char* localBase,
                                 const char* folder);
int _CmAppendUploadFile(LProcessInterface& job, FtpUploadFileList& record, const char* path,
                        const char* remoteFolder);
bool _CheckCanOverwrite(LProcessInterface& job, FtpUploadFileList& record, const char* remotePath);
void _GetOverwritePermission(FtpUploadFileList& record, const char* remotePath);
