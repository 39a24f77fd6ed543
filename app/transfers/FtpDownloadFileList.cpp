/*
 * Builds the queue's nodes for the record: a file node enters the list only when both paths fit
 * and then carries the record's own connection, while a refused one is deleted and leaves the list
 * unchanged.
 */
#include "FtpDownloadFileList.h"
#include "LFtpTransferPaths.h"

#include <new>
#include <string.h>

bool FtpDownloadFileList::AddFile(const char* localPath, const char* remotePath)
{
    LXfrDownloadItem* item = new (std::nothrow) LXfrDownloadItem;
    if (!item) return false;
    if (!LFtpCopyPath(item->localPath, localPath) || !LFtpCopyPath(item->remotePath, remotePath)) {
        delete item;
        return false;
    }
    item->connection = connection;
    items.Add(item);
    return true;
}

bool FtpDownloadFileList::AddFolderToCreatedFolderList(const char* path)
{
    LStringLongItem* item = new (std::nothrow) LStringLongItem;
    if (!item) return false;
    item->text = path;
    createdFolders.Add(item);
    return true;
}
