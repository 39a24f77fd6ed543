// The core's transfer commands: Download and Upload of the panes' selections with the filter
// warning, uploads of given paths, the drag download and Synchronize.
#import <AppKit/AppKit.h>

#include "MainDialogCore.h"

#include <stdio.h>
#include <string.h>

#include "LFTPAccountSettings.h"
#include "LMainDialogDrag.h"
#include "LMainDialogSync.h"
#include "MainDialogIds.h"
#include "foundation/LFile.h"
#include "foundation/LSettings.h"
#include "gui/LAlert.h"
#include "gui/LMainWindow.h"

namespace {

// "Filter Warning" unless it was turned off; true to go on. The box's state is stored.
bool FilterWarningAccepted(NSView* view, const char* text)
{
    char off[260];
    LUserSettingGetString("Settings", "FilterWarningOff", "", off);
    if (off[0] && strcmp(off, "0") != 0) return true;
    LAlert alert(view, text, "Filter Warning");
    alert.alertStyle = 1;
    snprintf(alert.button1, sizeof alert.button1, "%s", "Continue");
    snprintf(alert.button2, sizeof alert.button2, "%s", "Cancel");
    alert.bShowCheckBox = true;
    snprintf(alert.checkBoxText, sizeof alert.checkBoxText, "%s", "Do not show this dialog again.");
    alert.bCheckBoxState = false;
    int answer = alert._Run();
    LUserSettingSetString("Settings", "FilterWarningOff", alert.bCheckBoxState ? "1" : "0");
    return answer == 1;
}

bool LocalFolderSelected(LExplorerFolderControl& local)
{
    for (LWindow::LVSelectedIterator it(local, local.GetListId()); it.IsValid() && it.index >= 0; it.Next())
        if (local.LVGetItemData(local.GetListId(), it.GetListViewID()) == 1) return true;
    return false;
}

}  // namespace

void MainDialogCore::CmDownload()
{
    if (!CheckConnection() || !pMainWindow) return;
    char filter[260] = {};
    pMainWindow->CBGetText(kIdRemoteFilter, filter);
    if (filter[0] && remote.IsFolderSelected() &&
        !FilterWarningAccepted(pMainWindow->GetContentView(),
                               "All files contained in a folder will be transferred even though a filter is applied "
                               "to the directory view. Do you wish to continue?"))
        return;
    remote.CmDownloadList(local.GetCurrentFolder());
    local.CmRefresh();
    remote.CmRefresh();
}

void MainDialogCore::CmUpload()
{
    if (!CheckConnection() || !pMainWindow) return;
    LVector<LStringLongTemplate<char>> paths;
    local.GetFilesFromList(paths);
    LFTPAccountSettings::UpdateUploadCount((long)paths.size);
    char filter[260] = {};
    pMainWindow->CBGetText(kIdLocalFilter, filter);
    if (filter[0] && LocalFolderSelected(local) &&
        !FilterWarningAccepted(pMainWindow->GetContentView(),
                               "When downloading or uploading files, the filter will not remove files within "
                               "subfolders. Do you wish to continue?"))
        return;
    if (paths.size == 0) return;
    if (remote.CmUploadList(paths, local.GetCurrentFolder()) != 0) {
        CmDisconnect(false);
        CmConnect(false);
    }
}

void MainDialogCore::CmUpload(const LStringListTemplate<char>& files)
{
    if (files.GetCount() == 0 || !CheckConnection()) return;
    char base[260];
    snprintf(base, sizeof base, "%s", files[0]);
    char* slash = strrchr(base, '/');
    if (slash) *(slash == base ? slash + 1 : slash) = 0;
    LVector<LStringLongTemplate<char>> paths;
    for (size_t i = 0; i < files.GetCount(); i++) {
        size_t n = paths.size;
        if (paths.SetSize(n + 1)) paths[n] = files[i];
    }
    LFTPAccountSettings::UpdateUploadCount((long)paths.size);
    remote.CmUploadList(paths, base);
}

void MainDialogCore::DragDownload(char* folder)
{
    if (folder && CheckConnection()) LSyncDragDownload(remote, folder);
}

void MainDialogCore::CmSynchronize()
{
    if (!pMainWindow || !CheckConnection()) return;
    LSyncCmSynchronize(*pMainWindow, local, remote);
}
