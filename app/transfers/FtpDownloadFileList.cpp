#include "FtpDownloadFileList.h"

#include <new>
#include <string.h>

namespace {

bool CopyPath(char* out, const char* path)
{
    size_t n = strlen(path);
    if (n > 259) return false;
    memcpy(out, path, n + 1);
    return true;
}

}  // namespace

bool FtpDownloadFileList::AddFile(const char* localPath, const char* remotePath)
{
    LXfrDownloadItem* item = new (std::nothrow) LXfrDownloadItem;
    if (!item) return false;
    if (!CopyPath(item->localPath, localPath) || !CopyPath(item->remotePath, remotePath)) {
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
