#include "LSyncTransferRuns.h"

#include <string.h>

#include "FtpDownloadFileList.h"
#include "FtpUploadFileList.h"
#include "LFtpList.h"
#include "LFtpTransferPaths.h"
#include "gui/LProgressDialog.h"
#include "foundation/LLog.h"
#include "gui/LWindow.h"

namespace {

struct SyncDownloadRun {
    FtpDownloadFileList* record;
};
struct SyncUploadRun {
    FtpUploadFileList* record;
};

}  // namespace

int Process(LProcessInterface& job, SyncDownloadRun& run)
{
    job.SetStatus("Downloading file(s)...", 0);
    return ProcessFtpDownloadList(job, *run.record);
}

int Process(LProcessInterface& job, SyncUploadRun& run)
{
    job.SetStatus("Uploading file(s)...", 0);
    return ProcessFtpUploadList(job, *run.record);
}

namespace {

bool FillCommon(LFtpList& list, LFtpTransferSession& session, LFtpTransferState& transfer, const char* localFolder)
{
    transfer = LFtpTransferState();
    return session.Set(LFtpList::szLastServer, LFtpList::szLastUsername, LFtpList::szLastPassword,
                       LFtpList::szLastDirectory, LFtpList::bLastSecure, LFtpList::bLastImplicitSSL) &&
           LFtpCopyPath(transfer.remoteBase, list.szCurrentDirectory) && LFtpCopyPath(transfer.localBase, localFolder);
}

}  // namespace

bool LSyncFillDownload(LFtpList& list, FtpDownloadFileList& record, const char* localFolder)
{
    record.owner = &list;
    record.connection = &list.ftp;
    record.localFolder = localFolder;
    return FillCommon(list, record.session, record.transfer, localFolder);
}

bool LSyncFillUpload(LFtpList& list, FtpUploadFileList& record, const char* localFolder)
{
    record.owner = &list;
    record.connection = &list.ftp;
    record.localFolder = localFolder;
    return FillCommon(list, record.session, record.transfer, localFolder);
}

int LSyncDownloadSelection(LFtpList& list, const char* localFolder)
{
    if (!list.window) return 2;
    FtpDownloadFileList record;
    if (!LSyncFillDownload(list, record, localFolder)) return 2;
    for (LWindow::LVSelectedIterator it(*list.window, list.listId); it.IsValid() && it.index >= 0; it.Next())
        if (LFtpList::LFtpExpListItem* row = list.GetRow(it.GetListViewID())) record.names.Add(row->name);
    if (!record.names.GetCount()) return 0;
    SyncDownloadRun run{&record};
    int result;
    {
        list.window->SetPowerDownDeny();
        LProcessDialog<SyncDownloadRun> dialog("Downloading file list", run);
        dialog.Open(list.window->contentView);
        result = dialog.iResult;
        list.window->SetPowerDownAllow();
    }
    FtpDownloadListFinish(record, result);
    return result;
}

int LSyncRunUpload(LFtpList& list, FtpUploadFileList& record, bool endStep)
{
    if (!list.window) return 2;
    SyncUploadRun run{&record};
    list.window->SetPowerDownDeny();
    LProcessDialog<SyncUploadRun> dialog("Uploading file list", run);
    dialog.Open(list.window->contentView);
    int result = dialog.iResult;
    list.window->SetPowerDownAllow();
    if (endStep) {
        LProcessInterfaceVoid cleanup;
        FtpUploadListFinish(record, result, cleanup);
    } else if (result != 0)
        LOGERROR("Cannot upload the file list");
    list.ApplyDirectory();
    return result;
}
