#include "LMainDialogSync.h"

#include "LExplorerFolderControl.h"
#include "LFtpList.h"
#include "SyncFilesData.h"
#include "gui/LProgressDialog.h"
#include "gui/LWindow.h"

int Process(LProcessInterface& job, SyncFilesData& record)
{
    if (!record.localPane || !record.remoteList) return 0;
    job.SetStatus("Gathering local files", 0);
    job.SetProgressIndeterminateOn();
    record.localPane->GetFiles(record.localPaths);
    job.SetProgressIndeterminateOff();
    job.SetStatus("Synchronizing", 0);
    record.remoteList->CmSynchronize(job, record.localPane->GetCurrentFolder(), record.localPaths);
    return 0;
}

int Process(LProcessInterface& job, CompareFilesData& record)
{
    if (!record.localPane || !record.remoteList) return 0;
    record.remoteList->CmDirectoryCompare(job, record.localPane->GetCurrentFolder(), record.localDifferences, true);
    return 0;
}

void LSyncCmSynchronize(LWindow& mainWindow, LExplorerFolderControl& localPane, LFtpList& remoteList)
{
    SyncFilesData record;
    record.localPane = &localPane;
    record.remoteList = &remoteList;
    LProcessDialog<SyncFilesData> dialog("Synchronizing", record);
    dialog.Open(mainWindow.contentView);
    localPane.CmRefresh();
}

void LSyncCmDirectoryComparison(LWindow& mainWindow, LExplorerFolderControl& localPane, LFtpList& remoteList)
{
    localPane.CmClearSelection();
    CompareFilesData record;
    record.localPane = &localPane;
    record.remoteList = &remoteList;
    LProcessDialog<CompareFilesData> dialog("Comparing Directories", record);
    dialog.Open(mainWindow.contentView);
    if (dialog.iResult != 0) return;
    for (size_t i = 0; i < record.localDifferences.GetCount(); i++)
        localPane.CmSetSelection(record.localDifferences[i]);
}
