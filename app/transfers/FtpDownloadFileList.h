// The record of a download command: the queued files (the last queued first), the local folders
// the queue builder created (newest first) and the local folder that receives the download.
#pragma once

#include <string>
#include <vector>

#include "LFtpTransferSession.h"
#include "LStringLongItem.h"
#include "foundation/LList.h"
#include "foundation/LStringListTemplate.h"
#include "foundation/LStringLongTemplate.h"

#include <stdint.h>

#include <map>
#include <string>

class LFileTransferProtocol;
class LFtpList;

// What became of a queued file.
enum : unsigned char {
    kLXfrNotReached = 0,  // the job stopped before it
    kLXfrDone = 1,        // this download wrote the local file
    kLXfrFailed = 2,      // the local file was left as it was
};

struct LXfrDownloadItem {
    LXfrDownloadItem* next = nullptr;
    LFileTransferProtocol* connection = nullptr;
    char localPath[260] = {};
    char remotePath[260] = {};
    char status[260] = {};  // empty, or why the file failed
    unsigned char state = kLXfrNotReached;
    bool timeSet = false;  // the job gave the local file the remote time (or found none to give)
};

class FtpDownloadFileList {
public:
    LFtpList* owner = nullptr;  // the remote list; null when used without one
    LFileTransferProtocol* connection = nullptr;
    LList<LXfrDownloadItem> items;
    LList<LStringLongItem> createdFolders;
    LStringLongTemplate<char> localFolder;

    // The names of the selected rows of the remote list, in list order (copied by the list).
    LStringListTemplate<char> names;
    LFtpTransferState transfer;
    LFtpTransferSession session;
    // Remote folders the walk entered (their PWD answers), to end link cycles.
    LStringListTemplate<char> walkedFolders;
    // What the walk's listings said of each file (by full remote path): the per-file size,
    // permission and time queries are asked only of files the listings left without them.
    struct ListedFacts {
        std::string permissions;
        uint64_t size = 0;
        int64_t modified = 0;  // an instant (MLSD); LIST times are too coarse and not kept
        bool hasPermissions = false, hasSize = false, hasModified = false;
    };
    std::map<std::string, ListedFacts> listedFacts;
    int depth = 0;

    // False when out of memory or a path does not fit in 259 characters.
    bool AddFile(const char* localPath, const char* remotePath);
    bool AddFolderToCreatedFolderList(const char* path);
};

// The record of the one-file download job (opening a remote file).
struct DownloadFile {
    LFileTransferProtocol* connection = nullptr;
    char localPath[260] = {};
    char remotePath[260] = {};
    char errorText[260] = {};
};

// The permission query of one entry of the current remote folder.
struct GetPermissionsData {
    char permissions[260] = {};
    char name[520] = {};
    LFileTransferProtocol* connection = nullptr;
};

// "Getting Permissions": ProcessFtpGetFileAttribute for the record's name. 0, 1 or 2.
int Process(LProcessInterface& job, GetPermissionsData& record);

// CWD to the path's folder (reply ignored), then the permission query; false (logged: "You do not
// have permission to view/download \"%s\" with the current user.") when the text denies reading.
bool FTPTestUserHasReadPermissions(LProcessInterface& job, LFileTransferProtocol& connection,
                                   const char* remotePath);
// The same rule on a permission text already known (a listing's); the same log line.
bool LFtpTextAllowsRead(const char* remotePath, const char* permissions);

// The read test, then ProcessFtpDownload; 2 without a transfer when the test fails.
int Process(LProcessInterface& job, DownloadFile& record);

// The free space of the volume holding folder (f_frsize * f_bavail); 0 when unknown.
unsigned long long LFtpLocalFreeSpace(const char* folder);

// The job: the walk of the selected names, then the files one by one, then the end stage.
int ProcessFtpDownloadList(LProcessInterface& job, FtpDownloadFileList& record);
// The same, as the progress window runs it.
int Process(LProcessInterface& job, FtpDownloadFileList& record);

// Gives the local file of a downloaded item the remote time (the listing's, else the server's
// answer; an unknown time leaves the file's own), its access time kept; marks it timeSet.
void LFtpSetDownloadedFileTime(FtpDownloadFileList& record, LXfrDownloadItem& item);

// After the job (its result), on the main thread: the result and failures logged ("%s downloading of remote file %s."),
// each downloaded file given the remote time when the job did not, "Downloaded file OK." logged.
void FtpDownloadListFinish(FtpDownloadFileList& record, int result);

// Queue builders (false ends the building).
bool _CmDownloadItemListInterfaced(FtpDownloadFileList& record, const char* localFolder, const char* name,
                                   LProcessInterface& job);
bool _CmDownloadFolderInterfaced(FtpDownloadFileList& record, const char* localFolder, const char* name,
                                 LProcessInterface& job);
bool _CmDownloadSymbolicLinkInterfaced(FtpDownloadFileList& record, const char* localFolder, const char* name,
                                       LProcessInterface& job);
bool _CmAppendDownloadFile(FtpDownloadFileList& record, const char* localFolder, const char* name);
// One entry of a remote folder as the download walk lists it: its kind (kLFTPIsDirectory...;
// folders checked against LIST, links known as links) and where a link leads, as listed.
struct LXfrListedEntry {
    std::string name;
    signed char kind;
    std::string target;
};
// The entries of the current remote folder (folder: its path, for the reconnects), three
// listings with reconnects; false when all failed.
bool _ListDownloadFolder(FtpDownloadFileList& record, const char* folder, std::vector<LXfrListedEntry>& entries);
// The queue builder for a listed entry: its kind and link target decide, as in the walk.
bool _CmDownloadListedItem(FtpDownloadFileList& record, const char* localFolder, const LXfrListedEntry& entry,
                           LProcessInterface& job);
// kLFTPIsDirectory... of name in the current remote folder, three tries with reconnects.
signed char _IsDirectoryFTP(FtpDownloadFileList& record, LProcessInterface& job, const char* name,
                            const char* remoteFolder);
