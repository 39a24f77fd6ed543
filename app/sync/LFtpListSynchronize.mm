// The remote list's synchronise and compare commands, over the folder it shows.
#include <stdio.h>
#include <string.h>

#include <set>
#include <string>

#include "FtpDownloadFileList.h"
#include "LCompareFolders.h"
#include "LFtpList.h"
#include "LSynchronizeFolders.h"
#include "foundation/LLog.h"
#include "gui/LAlert.h"
#include "gui/LGuiCursor.h"
#include "gui/LWindow.h"

namespace {

// The list's log-on values for the silent reconnects.
bool SyncListSession(LFtpTransferSession& session)
{
    return session.Set(LFtpList::szLastServer, LFtpList::szLastUsername, LFtpList::szLastPassword,
                       LFtpList::szLastDirectory, LFtpList::bLastSecure, LFtpList::bLastImplicitSSL);
}

// Busy cursor for a scope.
class SyncBusyCursor {
public:
    SyncBusyCursor() { LGuiCursor::SetWaiting(); }
    ~SyncBusyCursor() { LGuiCursor::Restore(); }
    SyncBusyCursor(const SyncBusyCursor&) = delete;
    SyncBusyCursor& operator=(const SyncBusyCursor&) = delete;
};

}  // namespace

void LFtpList::CmSynchronize(LProcessInterface& job, const char* localFolder,
                             const LVector<LStringLongTemplate<char>>& localPaths)
{
    if (job.IsToStop() || !window) return;
    if (!bSyncDoNotAsk) {
        char text[1200];
        snprintf(text, sizeof text,
                 "This action will synchronize all data in the local %s\n\"%s\"\nwith the remote %s\n\"%s\".\nDo you "
                 "want to continue?",
                 "folder", localFolder, "folder", szCurrentDirectory);
        LAlert alert(window->contentView, text, "Synchronize");
        alert.alertStyle = 0;
        strcpy(alert.button1, "Synchronize");
        strcpy(alert.button2, "Cancel");
        alert.bShowCheckBox = true;
        strcpy(alert.checkBoxText, "Do not ask again.");
        alert.bCheckBoxState = bSyncDoNotAsk;
        int answer = alert._Run();
        bSyncDoNotAsk = alert.bCheckBoxState;
        if (answer != 1) return;
    }
    if (job.IsToStop()) return;
    SyncBusyCursor busy;
    LOG("Synchronizing...This may take a few minutes.");
    LFtpTransferSession session;
    if (!SyncListSession(session)) return;
    LSyncRequest request;
    request.connection = &ftp;
    request.session = &session;
    request.localFolder = localFolder;
    request.remoteFolder = szCurrentDirectory;
    request.localPaths = &localPaths;
    request.awakeWindow = window;
    if (LSynchronizeFolders(job, request) == 0) ApplyDirectory();
}

int LFtpList::CmDirectoryCompare(LProcessInterface& job, const char* localFolder,
                                 LStringListTemplate<char>& differences, bool deferSelection)
{
    (void)deferSelection;  // the rows are selected once the local folder was read, in every case
    if (!window) return 2;
    CmRefresh();
    for (int line = 0; line < window->LVGetCount(listId); line++)
        window->LVSetSel(listId, line, false);
    LCompareResult result;
    int compared = LCompareFolders(job, ftp, localFolder, result);
    if (compared != 0) return compared;
    for (size_t i = 0; i < result.localDifferences.GetCount(); i++)
        differences.Add(result.localDifferences[i]);
    std::set<std::string> marked(result.remoteNewer.begin(), result.remoteNewer.end());
    for (int line = 0; line < window->LVGetCount(listId); line++) {
        LFtpExpListItem* row = GetRow(line);
        if (row && marked.count(row->name)) window->LVSetSel(listId, line, true);
    }
    return 0;
}

void LFtpList::_TestDifferences(LProcessInterface& job, const char* localFolder, bool recurse, bool& localDiffers,
                                bool& remoteDiffers)
{
    LCompareTestDifferences(job, ftp, localFolder, recurse, localDiffers, remoteDiffers);
}
