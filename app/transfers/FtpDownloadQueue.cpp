// The download's queue builders: the selected names walked into one item per file.
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FtpDownloadFileList.h"
#include "LFtpTransferQuestions.h"
#include "MakeRemoteFilePath.h"
#include "foundation/LLog.h"
#include "net/LFTPFileFacts.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFileTransferProtocolDirIterator.h"
#include "net/LFtpTransfer.h"

namespace {

// Folders below the selected ones that the walk enters at most.
const int kMaxWalkDepth = 32;

bool SuspiciousName(const char* name)
{
    return strchr(name, '/') || strchr(name, '\\') || strlen(name) > 259;
}

// The remote folder of a local folder of this download.
bool RemoteFolderOf(const FtpDownloadFileList& record, const char* localFolder, char* out)
{
    if (strcmp(localFolder, record.transfer.localBase) == 0) {
        size_t n = strlen(record.transfer.remoteBase);
        memcpy(out, record.transfer.remoteBase, n + 1);
        return true;
    }
    return MakeRemoteFilePath(out, record.transfer.localBase, record.transfer.remoteBase, localFolder);
}

bool Join(char* out, const char* folder, const char* name)
{
    size_t n = strlen(folder);
    int written = snprintf(out, 260, n && folder[n - 1] == '/' ? "%s%s" : "%s/%s", folder, name);
    return written > 0 && written < 260;
}

// path is folder or one of its ancestors.
bool IsSelfOrAncestor(const char* path, const char* folder)
{
    size_t n = strlen(path);
    if (strcmp(path, "/") == 0) return true;
    return strncmp(folder, path, n) == 0 && (folder[n] == 0 || folder[n] == '/');
}

struct ListedEntry {
    std::string name;
    signed char kind;
};

// The entries of the current remote folder, three listings with reconnects; false when all failed.
bool ListFolder(FtpDownloadFileList& record, const char* folder, std::vector<ListedEntry>& entries)
{
    LFileTransferProtocol& protocol = *record.connection;
    LProcessInterfaceVoid never;
    for (int attempt = 0; attempt < 3; attempt++) {
        if (attempt > 0 && (LFtpTransferReconnect(never, protocol, record.session) != 0 ||
                            LFtpTransferChangeFolder(never, protocol, record.session, folder) != 0))
            continue;
        LFileTransferProtocolDirIterator list;
        if (list._LoadList(never, protocol, "*") != 0) continue;
        for (LFileTransferProtocolDirIterator::Item* item = list.head; item; item = item->next) {
            const char* name = item->name;
            if (!strcmp(name, ".") || !strcmp(name, "./") || !strcmp(name, "..") || !strcmp(name, "../")) continue;
            signed char kind = kLFTPIsDirectoryUnknown;
            if (item->hasType) kind = item->isLink ? kLFTPIsDirectoryLink : item->isDir ? kLFTPIsDirectoryFolder : kLFTPIsDirectoryFile;
            entries.push_back({name, kind});
        }
        return true;
    }
    return false;
}

bool CurrentFolder(FtpDownloadFileList& record, char* out)
{
    LProcessInterfaceVoid never;
    return ProcessFtpGetCurrentDirectory(never, *record.connection, out) == 0;
}

bool ItemListWithKind(FtpDownloadFileList& record, const char* localFolder, const char* name, LProcessInterface& job,
                      signed char kind)
{
    if (job.IsToStop()) return false;
    if (SuspiciousName(name)) {
        LOGWARNF("Skipping download of item with suspicious name: %s", name);
        return false;
    }
    char remoteFolder[260];
    if (!RemoteFolderOf(record, localFolder, remoteFolder)) {
        LOGERRORF("Cannot download the file list");
        return false;
    }
    if (kind == kLFTPIsDirectoryUnknown) kind = _IsDirectoryFTP(record, job, name, remoteFolder);
    if (kind == kLFTPIsDirectoryFolder) return _CmDownloadFolderInterfaced(record, localFolder, name, job);
    if (kind == kLFTPIsDirectoryLink || strstr(name, "->"))
        return _CmDownloadSymbolicLinkInterfaced(record, localFolder, name, job);
    return _CmAppendDownloadFile(record, localFolder, name);
}

}  // namespace

signed char _IsDirectoryFTP(FtpDownloadFileList& record, LProcessInterface& job, const char* name,
                            const char* remoteFolder)
{
    for (int attempt = 0; attempt < 3; attempt++) {
        signed char result = kLFTPIsDirectoryUnknown;
        int r = ProcessFtpIsDirectory(job, *record.connection, name, result);
        if (r != 2) return r == 0 ? result : kLFTPIsDirectoryFile;
        LProcessInterfaceVoid never;
        if (LFtpTransferReconnect(never, *record.connection, record.session) == 0)
            LFtpTransferChangeFolder(never, *record.connection, record.session, remoteFolder);
    }
    return kLFTPIsDirectoryFile;
}

bool _CmDownloadItemListInterfaced(FtpDownloadFileList& record, const char* localFolder, const char* name,
                                   LProcessInterface& job)
{
    return ItemListWithKind(record, localFolder, name, job, kLFTPIsDirectoryUnknown);
}

bool _CmDownloadFolderInterfaced(FtpDownloadFileList& record, const char* localFolder, const char* name,
                                 LProcessInterface& job)
{
    if (job.IsToStop()) return false;
    char localPath[260];
    if (!LFtpMakeLocalPath(localPath, localFolder, name)) {
        LOGWARNF("Skipping download of item with suspicious name: %s", name);
        return false;
    }
    if (record.depth >= kMaxWalkDepth) {
        LOGWARNF("Skipping folder %s: folders nested too deep", localPath);
        return true;
    }
    LProcessInterfaceVoid never;
    LFileTransferProtocol& protocol = *record.connection;
    char parent[260], child[260], walked[260];
    if (!CurrentFolder(record, parent) || !Join(child, parent, name)) return true;
    if (LFtpTransferChangeFolder(never, protocol, record.session, child) != 0) {
        LFtpTransferChangeFolder(never, protocol, record.session, parent);
        return true;
    }
    // Where the folder really is: a folder met again through a link is walked once.
    if (!CurrentFolder(record, walked)) memcpy(walked, child, strlen(child) + 1);
    if (record.walkedFolders.Find(walked) >= 0) {
        LOGWARNF("Skipping folder %s: it leads to %s, already downloaded", child, walked);
        LFtpTransferChangeFolder(never, protocol, record.session, parent);
        return true;
    }
    record.walkedFolders.Add(walked);

    struct stat st;
    if (lstat(localPath, &st) != 0) {
        if (mkdir(localPath, 0777) == 0)
            record.AddFolderToCreatedFolderList(localPath);
        else
            LOGERRORF("Unable to create local folder: %s", localPath);
    }
    std::vector<ListedEntry> entries;
    bool listed = ListFolder(record, child, entries);
    bool goOn = true;
    if (listed) {
        record.depth++;
        for (const ListedEntry& entry : entries) {
            if (!ItemListWithKind(record, localPath, entry.name.c_str(), job, entry.kind)) {
                goOn = false;
                break;
            }
        }
        record.depth--;
    }
    LFtpTransferChangeFolder(never, protocol, record.session, parent);
    return goOn;
}

bool _CmDownloadSymbolicLinkInterfaced(FtpDownloadFileList& record, const char* localFolder, const char* name,
                                       LProcessInterface& job)
{
    if (job.IsToStop()) return false;
    char linkName[260];
    const char* arrow = strstr(name, "->");
    size_t n = arrow ? (size_t)(arrow - name) : strlen(name);
    while (n && name[n - 1] == ' ') n--;
    while (n && *name == ' ') {
        name++;
        n--;
    }
    if (n == 0 || n > 259) return true;
    memcpy(linkName, name, n);
    linkName[n] = 0;

    LProcessInterfaceVoid never;
    LFileTransferProtocol& protocol = *record.connection;
    char parent[260], target[260];
    if (!CurrentFolder(record, parent)) return true;
    if (LFtpTransferChangeFolder(never, protocol, record.session, linkName) == 0) {
        bool known = CurrentFolder(record, target);
        LFtpTransferChangeFolder(never, protocol, record.session, parent);
        // A link into the folder itself, an ancestor or a folder already walked would loop.
        if (!known || IsSelfOrAncestor(target, parent) || record.walkedFolders.Find(target) >= 0) {
            LOGWARNF("Skipping link %s: it leads to %s, a folder this download walks already", linkName,
                     known ? target : "an unknown folder");
            return true;
        }
        return _CmDownloadFolderInterfaced(record, localFolder, linkName, job);
    }
    return _CmAppendDownloadFile(record, localFolder, linkName);
}

bool _CmAppendDownloadFile(FtpDownloadFileList& record, const char* localFolder, const char* name)
{
    char localPath[260], remotePath[260];
    if (!LFtpMakeLocalPath(localPath, localFolder, name)) {
        LOGWARNF("Skipping download of item with suspicious name: %s", name);
        return false;
    }
    if (!MakeRemoteFilePath(remotePath, record.transfer.localBase, record.transfer.remoteBase, localPath)) {
        LOGERRORF("Cannot download the file list");
        return true;
    }
    struct stat st;
    if (lstat(localPath, &st) == 0) {
        if (!record.transfer.forAll)
            LFtpAskOverwrite(record.transfer, localPath, "A copy of the file \"%s\" already exists in the local folder. Do you want to overwrite it?");
        if (!record.transfer.overwrite) return true;
    }
    LOGF("Queuing file: %s", name);
    record.AddFile(localPath, remotePath);
    return true;
}
