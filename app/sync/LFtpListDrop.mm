#include "LFtpListDrop.h"

#include <strings.h>
#include <sys/stat.h>

#include "FtpUploadFileList.h"
#include "LFtpList.h"
#include "LSyncTransferRuns.h"
#include "foundation/LSettings.h"

bool LFtpListDragDropHandler::EvDropFiles(LDroppedFileData& data) { return list.EvDropFiles(data); }

bool LFtpList::EvDropFiles(LDroppedFileData& data)
{
    if (!window) return false;
    LDroppedFilesIterator it(data);
    return LFtpListUploadDropped(*this, it.paths);
}

bool LFtpListUploadDropped(LFtpList& list, const LStringListTemplate<char>& paths)
{
    if (!list.window) return false;
    char source[260] = {};
    LUserSettingGetString("Settings", "DragSource", "local", source);
    if (strcasecmp(source, "remote") == 0) return false;
    if (!paths.GetCount()) return false;

    char folder[260];
    snprintf(folder, sizeof folder, "%s", paths[0]);
    if (char* slash = strrchr(folder, '/')) *(slash == folder ? slash + 1 : slash) = 0;
    FtpUploadFileList record;
    if (!LSyncFillUpload(list, record, folder)) return false;
    LProcessInterfaceVoid never;
    if (LFtpTransferChangeFolder(never, list.ftp, record.session, record.transfer.remoteBase) != 0) return false;
    for (size_t i = 0; i < paths.GetCount(); i++) {
        struct stat st;
        if (lstat(paths[i], &st) != 0) continue;  // gone since the drag
        // Each item lands by its own name in the remote base, whatever its folder.
        if (_CmUploadItemList(never, record, folder, paths[i]) != 0) break;
        LFtpTransferChangeFolder(never, list.ftp, record.session, record.transfer.remoteBase);
    }
    if (!record.items.head && !record.createdFolders.head) return false;
    list.notify.NotifyData(0);
    LSyncRunUpload(list, record, false);
    list.notify.NotifyData(1);
    list.CmRefresh();
    return true;
}
