// The upload's queue builders: local files and folder trees walked into one item per file, the
// remote folders created on the way.
#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "FtpCleanPath.h"
#include "FtpUploadFileList.h"
#include "LFtpTransferPaths.h"
#include "LFtpTransferQuestions.h"
#include "foundation/LLog.h"
#include "net/LFtpFileFacts.h"
#include "net/LFileTransferProtocol.h"

namespace {

// The remote folder of a local folder: the local folder's name under the remote folder of its
// parent, the name unchanged.
bool RemoteFolderFor(const FtpUploadFileList& record, const char* parentRemote, const char* folder, char* out)
{
    // "/www" and "/Users/me/site" give "/www/site". The separators are turned over the whole path,
    // parent included, so a Windows server gets "\www\site".
    if (!LFtpJoinPath(out, parentRemote, LFtpBaseName(folder))) return false;
    bool windows = (record.connection->flags & kLFtpSystWindowsNT) != 0;
    for (char* c = out; *c; c++) {
        if (windows && *c == '/') *c = '\\';
        if (!windows && *c == '\\') *c = '/';
    }
    return true;
}

// 0 means go on, not that the folder now exists: an empty path, the root, a 521 reply and three
// tries without success all give it. UploadFolder enters the folder next, and that CWD decides.
int MakeRemoteFolder(LProcessInterface& job, FtpUploadFileList& record, const char* remote)
{
    if (!remote[0] || strcmp(remote, "/") == 0) return 0;
    char command[600];
    if (!LFtpFormatCommand(command, sizeof command, "MKD %s\r\n", remote)) return 2;
    LFileTransferProtocol& protocol = *record.connection;
    for (int attempt = 0; attempt < 3; attempt++) {
        if (job.IsToStop()) return 1;
        if (!protocol.IsOpen()) {
            LProcessInterfaceVoid never;
            if (LFtpTransferReconnect(never, protocol, record.session) != 0) continue;
        }
        uint16_t code = 0;
        int result = ProcessFtpSendAndWaitForReply(job, protocol, command, &code);
        if (result == 1) return 1;
        if (result == 0) {
            // Only a successful MKD gets here, so a folder that was there before is neither
            // recorded for the clean-up nor taken as empty. The set holds this exact spelling,
            // which _CmAppendUploadFile looks up.
            record.AddFolderToCreatedFolderList(remote);
            record.newRemoteFolders.insert(remote);
            return 0;
        }
        if (code == 521) return 0;  // it exists already
    }
    return 0;  // the folder may exist: the CWD tells
}

// Depth first: the folder is made and entered on the server before its entries are handled,
// because _CheckCanOverwrite asks by bare name and relies on the current remote folder.
int UploadFolder(LProcessInterface& job, FtpUploadFileList& record, const char* folder, const char* parentRemote)
{
    if (job.IsToStop()) return 1;
    LOGF("Uploading directory: %s", folder);
    struct stat st;
    if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return 2;
    // stat follows links, so a link has the identity of its target. With /a/b linking to /a, /a is
    // recorded first, b gives the same pair, and the 0 lets the walk go on with the next entry.
    std::pair<dev_t, ino_t> id(st.st_dev, st.st_ino);
    if (std::find(record.enteredFolders.begin(), record.enteredFolders.end(), id) != record.enteredFolders.end()) {
        LOGWARNF("Skipping folder %s: it was uploaded already (a link loop)", folder);
        return 0;
    }
    record.enteredFolders.push_back(id);

    // The names are read in full and the directory closed before the recursion, so a deep tree
    // holds one open directory at a time.
    std::vector<std::string> entries;
    DIR* dir = opendir(folder);
    if (!dir) return 2;
    while (struct dirent* entry = readdir(dir)) {
        if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, "..")) continue;
        if (job.IsToStop()) {
            closedir(dir);
            return 1;
        }
        entries.push_back(entry->d_name);
    }
    closedir(dir);
    // readdir promises no order; sorting makes the queue repeatable.
    std::sort(entries.begin(), entries.end());

    char remote[260];
    if (!RemoteFolderFor(record, parentRemote, folder, remote)) return 2;
    int result = MakeRemoteFolder(job, record, remote);
    if (result == 1) return 1;
    LProcessInterfaceVoid never;
    result = LFtpTransferChangeFolder(job, *record.connection, record.session, remote);
    if (result == 1) return 1;
    if (result != 0) {
        LOGERRORF("Unable to change directory: %s", remote);
        return 2;
    }
    for (const std::string& name : entries) {
        if (job.IsToStop()) return 1;
        char path[260];
        if (!LFtpJoinPath(path, folder, name.c_str())) continue;
        if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
            result = UploadFolder(job, record, path, remote);
            // The recursion may leave the connection in the subfolder; without this CWD the next
            // file's size would be asked for in the wrong folder.
            if (result == 0) result = LFtpTransferChangeFolder(job, *record.connection, record.session, remote);
        } else
            result = _CmAppendUploadFile(job, record, path, remote);
        if (result != 0) return result;
    }
    return 0;
}

}  // namespace

// An item joins the list only when its three texts fit; otherwise it is freed here and the list
// stays as it was.
bool FtpUploadFileList::AddFile(const char* localPath, const char* remotePath, const char* remoteFolder)
{
    LXfrUploadItem* item = new (std::nothrow) LXfrUploadItem;
    if (!item) return false;
    if (!LFtpCopyPath(item->file.localPath, localPath) || !LFtpCopyPath(item->file.remotePath, remotePath) ||
        !LFtpCopyPath(item->remoteFolder, remoteFolder)) {
        delete item;
        return false;
    }
    item->file.connection = connection;
    items.Add(item);
    return true;
}

bool FtpUploadFileList::AddFolderToCreatedFolderList(const char* path)
{
    LStringLongItem* item = new (std::nothrow) LStringLongItem;
    if (!item) return false;
    item->text = path;
    // Parents are made first, so newest first puts children ahead of them, the order in which
    // emptied folders can be removed.
    createdFolders.Add(item);
    return true;
}

int _CmUploadItemList(LProcessInterface& job, FtpUploadFileList& record, const char* localBase, const char* path)
{
    (void)localBase;  // every item lands by its own name in the remote base
    if (job.IsToStop()) return 1;
    struct stat st;
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return _CmUploadFoldersAndFilesList(job, record, localBase, path);
    return _CmAppendUploadFile(job, record, path, record.transfer.remoteBase);
}

int _CmUploadFoldersAndFilesList(LProcessInterface& job, FtpUploadFileList& record, const char* localBase,
                                 const char* folder)
{
    (void)localBase;
    return UploadFolder(job, record, folder, record.transfer.remoteBase);
}

// 0 covers a queued file and one the user skipped alike, so the walk goes on; a stop that came
// during the size request or the question gives 1.
int _CmAppendUploadFile(LProcessInterface& job, FtpUploadFileList& record, const char* path, const char* remoteFolder)
{
    if (job.IsToStop()) return 1;
    char remoteName[260];
    FtpCleanPath(remoteName, LFtpBaseName(path));
    bool fresh = record.newRemoteFolders.count(remoteFolder) > 0;
    if (!fresh && !_CheckCanOverwrite(job, record, remoteName)) return 0;
    LOGF("Queuing file: %s", path);
    record.AddFile(path, remoteName, remoteFolder);
    return job.IsToStop() ? 1 : 0;
}

bool _CheckCanOverwrite(LProcessInterface& job, FtpUploadFileList& record, const char* remotePath)
{
    // Only a standing yes spares the request. A standing skip still needs the size, since a file
    // the server lacks is to be queued: with forAll set and overwrite false, no size gives true,
    // 500 bytes give false without a question.
    if (record.transfer.overwrite && record.transfer.forAll) return true;
    char name[260];
    snprintf(name, sizeof name, "%s", remotePath);
    // With this option "my file.txt" is looked up, and named in the question, as "my_file.txt".
    if (LFtpOptionIsSet("FtpNoSpaces"))
        for (char* c = name; *c; c++)
            if (*c == ' ') *c = '_';
    uint64_t size = 0;
    // No answer and a size of 0 both count as nothing to overwrite.
    if (ProcessFtpGetFileSize(job, *record.connection, name, size) != 0 || size == 0) return true;
    _GetOverwritePermission(record, name);
    return record.transfer.overwrite;
}

void _GetOverwritePermission(FtpUploadFileList& record, const char* remotePath)
{
    if (record.transfer.forAll) return;
    LFtpAskOverwrite(record.transfer, remotePath,
                     "A copy of the file \"%s\" already exists in the remote folder. Do you want to overwrite it?");
}
