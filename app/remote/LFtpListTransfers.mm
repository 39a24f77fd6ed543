// The remote list's Download and Upload of whole selections: the transfer jobs in their
// progress windows, the steps after them, the list shown again.
#import <AppKit/AppKit.h>

#include "LFtpList.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "FtpDownloadFileList.h"
#include "FtpUploadFileList.h"
#include "LFTPAccountSettings.h"
#include "foundation/LLog.h"
#include "gui/LProgressDialog.h"
#include "gui/LWindow.h"

namespace {

void ListTransferCopyText(char* out, const char* text) { snprintf(out, 260, "%s", text ? text : ""); }

}  // namespace

int LFtpList::CmDownloadList(const char* localFolder)
{
    if (!window) return 2;
    char base[260];
    if (!_GetCurrentDirectoryFTP(base)) return 2;
    int count = window->LVGetSelCount(listId);
    if (count <= 0) return 2;
    LFTPAccountSettings::UpdateDownloadCount(count);

    FtpDownloadFileList record;
    record.owner = this;
    record.connection = &ftp;
    record.localFolder = localFolder ? localFolder : "";
    for (LWindow::LVSelectedIterator it(*window, listId); it.IsValid(); it.Next())
        if (LFtpExpListItem* row = GetRow(it.GetListViewID())) record.names.Add(row->name);
    ListTransferCopyText(record.transfer.remoteBase, base);
    ListTransferCopyText(record.transfer.localBase, record.localFolder.c_str());
    record.transfer.overwrite = false;
    record.transfer.forAll = false;
    if (!record.session.Set(szLastServer, szLastUsername, szLastPassword, base, bLastSecure, bLastImplicitSSL))
        return 2;
    _SetCurrentDirectoryFTP(base);

    window->SetPowerDownDeny();
    bDownloading = true;
    int result = 2;
    {
        LProcessDialog<FtpDownloadFileList> dialog("Downloading file list", record);
        dialog.Open(window->contentView);
        result = dialog.iResult;
    }
    bDownloading = false;
    window->Wait(100);
    window->SetPowerDownAllow();
    FtpDownloadListFinish(record, result);
    return result;
}

int LFtpList::CmUploadList(const LVector<LStringLongTemplate<char>>& paths, const char* localFolder)
{
    if (!window) return 2;
    char selected[260] = {};
    int current = window->LVGetCurSel(listId);
    LFtpExpListItem* currentRow = GetRow(current);
    if (currentRow) ListTransferCopyText(selected, currentRow->name);
    char base[260];
    ListTransferCopyText(base, szCurrentDirectory[0] ? szCurrentDirectory : "/");
    bool dropOnFolder = bDropOnFolder;
    bDropOnFolder = false;
    if (paths.size == 0) return 2;

    FtpUploadFileList record;
    record.owner = this;
    record.connection = &ftp;
    record.localFolder = localFolder ? localFolder : "";
    record.paths = &paths;
    if (dropOnFolder && currentRow && currentRow->type == kFolder) {
        char into[600];
        if (snprintf(into, sizeof into, strcmp(base, "/") ? "%s/%s" : "%s%s", base, currentRow->name) >= 260) {
            LOGERRORF("Unable to change directory: %s", currentRow->name);
            return 2;
        }
        ListTransferCopyText(base, into);
    }
    ListTransferCopyText(record.transfer.remoteBase, base);
    ListTransferCopyText(record.transfer.localBase, record.localFolder.c_str());
    if (!record.session.Set(szLastServer, szLastUsername, szLastPassword, base, bLastSecure, bLastImplicitSSL))
        return 2;
    _SetCurrentDirectoryFTP(base);

    window->SetPowerDownDeny();
    bUploading = true;
    int result = 2;
    {
        LProcessDialog<FtpUploadFileList> dialog("Uploading file list", record);
        dialog.Open(window->contentView);
        result = dialog.iResult;
    }
    bUploading = false;
    NSView* view = window->contentView;
    FtpUploadListFinish(record, result, [view](FtpUploadFileListCleanup& cleanup) {
        LProcessDialog<FtpUploadFileListCleanup> dialog("Deleting files and folders", cleanup);
        dialog.Open(view);
        return dialog.iResult;
    });
    window->SetPowerDownAllow();
    if (ApplyDirectory()) {
        if (result == 0) LOG("Upload complete");
    } else if (result != 1) {
        LOGERROR("Cannot upload the file list");
    }
    if (selected[0]) SelectName(selected);
    return result;
}
