// The main window's command table, its wrappers around connecting and transfers, and the small
// handlers that live in the window.
#import <AppKit/AppKit.h>

#include "MainDialog.h"

#include <stdio.h>
#include <string.h>

#include "ChildInterface.h"
#include "LExplorerLocalNewFolder.h"
#include "LFtpTransferSession.h"
#include "LBookmarkCommands.h"
#include "LMainDialogDrag.h"
#include "LMainDialogSync.h"
#include "LPossibleBookmarks.h"
#include "LRemoteClipboard.h"
#include "MainDialogLaunch.h"
#include "MainDialogSites.h"
#include "SetDlg.h"
#include "SettingsExportImport.h"
#include "SiteExportDlg.h"
#include "NewFolderDlg.h"
#include "foundation/LLog.h"
#include "gui/LAlert.h"

// ---- Wrappers ----

bool MainDialog::CmConnect(bool forget)
{
    if (remote.IsConnected()) {
        ShowConnectMenu();
        return false;
    }
    if (!MainDialogCore::CmConnect(forget)) {
        InitStatus();
        return false;
    }
    InitStatus();
    TimerSet(kTimerCheck, 100);
    return true;
}

bool MainDialog::CmQuickConnect(bool forget, NSView* parentView)
{
    if (!MainDialogCore::CmQuickConnect(forget, parentView)) {
        InitStatus();
        return false;
    }
    TimerSet(kTimerCheck, 100);
    bQuick = true;
    EvRemotePathChanged();
    InitStatus();
    return true;
}

bool MainDialog::CmDisconnect(bool forget)
{
    MainDialogCore::CmDisconnect(forget);
    bQuick = false;
    InitStatus();
    TimerReset(kTimerCheck);
    return true;
}

void MainDialog::CmDownload()
{
    SetPowerDownDeny();
    if (remote.IsConnected() && LVGetCurSel(kIdRemoteList) >= 0) {
        TimerReset(kTimerCheck);
        MainDialogCore::CmDownload();
        TimerSet(kTimerCheck, 100);
    }
    SetPowerDownAllow();
}

void MainDialog::CmUpload()
{
    SetPowerDownDeny();
    if (remote.IsConnected() && local.HasSelection()) {
        TimerReset(kTimerCheck);
        MainDialogCore::CmUpload();
        TimerSet(kTimerCheck, 30000);
    }
    InitStatus();
    EvRemotePathChanged();
    SetPowerDownAllow();
}

void MainDialog::CmSynchronize()
{
    SetPowerDownDeny();
    TimerReset(kTimerCheck);
    MainDialogCore::CmSynchronize();
    TimerSet(kTimerCheck, 100);
    SetPowerDownAllow();
}

void MainDialog::EvDragHandlerNeedsFiles(LStringListTemplate<char>& files, bool download)
{
    bool connected = false;
    if (download) {
        TimerReset(kTimerCheck);
        connected = CheckConnection();
    }
    LSyncDragHandlerNeedsFiles(remote, dragBuffer, files, download && connected);
    if (download) TimerSet(kTimerCheck, 100);
}

void MainDialog::EvLVLabelEditFinish(int, const char* text)
{
    remote.EvListEditComplete(LVGetCurSel(kIdRemoteList), text);
}

void MainDialog::CmSettings() { SetDlg(GetContentView(), 0); }

void MainDialog::CmSetupWizard()
{
    char label[260] = {};
    if (MainDialogNewSiteSheet(this, label)) SelectNewSite(label);
    InitStatus();
}

// ---- Small handlers ----

void MainDialog::CmGo()
{
    switch (lastEditedControl) {
    case kIdLocalPath:
        CmLocalGo();
        break;
    case kIdLocalFilter:
        CmSetLocalFilter(false);
        break;
    case kIdRemotePath:
        CmRemoteGo();
        break;
    case kIdRemoteFilter:
        CmSetRemoteFilter(false);
        break;
    default:
        break;
    }
    lastEditedControl = 0;
}

void MainDialog::CmLocalNewFolder() { LExplorerLocalNewFolder(local, GetContentView()); }

void MainDialog::CmRemoteNewFolder()
{
    NewFolderDlg dialog;
    if (!dialog.Ask(GetContentView())) return;
    if (CheckConnection()) remote.CmNewFolder(dialog.name.c_str());
}

void MainDialog::EndLocalRename()
{
    if (!bLocalRenamePending) return;
    bLocalRenamePending = false;
    local.CmClearSelection();
}

void MainDialog::LocalDelete()
{
    LPossibleBookmarks possible;
    LVector<LStringLongTemplate<char>> paths;
    local.GetFilesFromList(paths);
    std::vector<std::string> fullPaths;
    for (size_t i = 0; i < paths.size; i++)
        fullPaths.push_back(paths[i].c_str());
    possible.StoreLocal(fullPaths);
    bool deleted = local.CmDelete();
    local.CmRefresh();
    if (deleted) possible.RemoveDeleted(true, LPossibleBookmarks::LocalItemGone);
    local.CmClearSelection();
}

void MainDialog::RemoteDelete()
{
    TimerReset(kTimerCheck);
    if (!remote.IsConnected() || LVGetSelCount(kIdRemoteList) <= 0) {
        TimerSet(kTimerCheck, 100);
        return;
    }
    LPossibleBookmarks possible;
    std::vector<std::string> names;
    for (LVSelectedIterator it(*this, kIdRemoteList); it.IsValid(); it.Next())
        if (LFtpList::LFtpExpListItem* row = remote.GetRow(it.GetListViewID())) names.push_back(row->name);
    // The folder the list shows: the path box may hold a typed folder not gone to.
    possible.StoreRemote(remote.szCurrentDirectory[0] ? remote.szCurrentDirectory : "/", names);
    bool deleted = remote.CmDelete() == 1;
    TimerSet(kTimerCheck, 100);
    if (!deleted) return;
    // A remote item is gone when the folder's new listing no longer names it.
    std::vector<std::string> left;
    for (int i = 0; i < LVGetCount(kIdRemoteList); i++)
        if (LFtpList::LFtpExpListItem* row = remote.GetRow(i)) left.push_back(row->name);
    possible.RemoveDeleted(false, [&](const std::string& path) {
        std::string name = path.substr(path.rfind('/') + 1);
        for (const std::string& n : left)
            if (n == name) return false;
        return true;
    });
}

void MainDialog::DeleteFocused()
{
    if (bLocalPaneFocused)
        LocalDelete();
    else
        RemoteDelete();
}

// ---- The table ----

void MainDialog::Command(int id, int code)
{
    if (boxUpdates > 0 && (id == kIdLocalPathChosen || id == kIdRemotePathChosen || id == kIdLocalApplyFilter ||
                           id == kIdRemoteApplyFilter || id == kIdLocalPath || id == kIdLocalFilter ||
                           id == kIdRemotePath || id == kIdRemoteFilter))
        return;
    switch (id) {
    case kCmdMainGo:
        CmGo();
        return;
    case kCmdConnectMenu:
    case kCmdConnectDropDown:
    case kCmdConnectKey:
        ShowConnectMenu();
        return;
    case kIdLocalPath:
    case kIdLocalFilter:
    case kIdRemotePath:
    case kIdRemoteFilter:
        lastEditedControl = (int16_t)id;
        return;
    case kIdLocalGo:
    case kIdLocalPathChosen:
        CmLocalGo();
        return;
    case kIdLocalApplyFilter:
        CmSetLocalFilter(false);
        return;
    case kIdLocalRemoveFilter:
        CmSetLocalFilter(true);
        return;
    case kCmdRemoteFocusLost:
        bLocalPaneFocused = true;
        if (bLocalRenamePending) {
            remote.CmRefresh();
            bLocalRenamePending = false;
        }
        return;
    case kCmdRemoteClicked:
        bLocalPaneFocused = false;
        return;
    case kIdRemoteGo:
    case kIdRemotePathChosen:
        if (remote.IsConnected())
            CmRemoteGo();
        else
            ShowConnectMenu();
        return;
    case kIdRemoteApplyFilter:
        CmSetRemoteFilter(false);
        return;
    case kIdRemoteRemoveFilter:
        CmSetRemoteFilter(true);
        return;
    case kIdUploadButton:
    case kCmdUpload:
        TimerSet(kTimerCheck, 60000);
        CmUpload();
        TimerSet(kTimerCheck, 30000);
        return;
    case kIdDownloadButton:
    case kCmdDownload:
        CmDownload();
        return;
    case kIdSynchronizeButton:
    case kCmdSynchronize:
        CmSynchronize();
        return;
    case kCmdRemoteRefresh:
    case kCmdRemoteRefreshMenu:
        TimerReset(kTimerCheck);
        remote.CmRefresh();
        TimerSet(kTimerCheck, 100);
        return;
    case kCmdRemoteUp:
    case kCmdRemoteUpMenu:
        remote.CmUp();
        EvRemotePathChanged();
        return;
    case kCmdRemoteBack:
    case kCmdRemoteBackMenu:
        remote.CmBack();
        EvRemotePathChanged();
        return;
    case kCmdRemoteForward:
    case kCmdRemoteForwardMenu:
        remote.CmForward();
        EvRemotePathChanged();
        return;
    case kCmdRemoteDelete:
    case kCmdRemoteDeleteMenu:
        RemoteDelete();
        return;
    case kCmdRemoteRename:
    case kCmdRemoteRenameMenu:
        local.CmClearSelection();
        if (LVGetSelCount(kIdRemoteList) == 1) {
            remote.bEditing = true;
            remote.CmRename();
        }
        return;
    case kCmdRemoteBookmarkAdd:
    case kCmdRemoteBookmarkRemove:
    case kCmdRemoteBookmarks:
    case kCmdLocalBookmarkAdd:
    case kCmdLocalBookmarkRemove:
    case kCmdLocalBookmarks:
        CmBookmark(id);
        return;
    case kCmdRemoteNewFolderButton:
    case kCmdRemoteNewFolder:
        CmRemoteNewFolder();
        return;
    case kCmdLocalPaneRefresh:
        local.CmRefresh();
        return;
    case kCmdLocalUp:
    case kCmdLocalUpMenu:
        EndLocalRename();
        local.CmUp();
        EvLocalPathChanged();
        return;
    case kCmdLocalBack:
    case kCmdLocalBackMenu:
        EndLocalRename();
        local.CmBack();
        EvLocalPathChanged();
        return;
    case kCmdLocalForward:
    case kCmdLocalForwardMenu:
        EndLocalRename();
        local.CmForward();
        EvLocalPathChanged();
        return;
    case kCmdLocalRename:
    case kCmdLocalRenameMenu:
        if (local.HasSelection() && local.LVGetSelCount(kIdLocalList) == 1) {
            bLocalRenamePending = true;
            local.CmRename();
        }
        return;
    case kCmdLocalDelete:
    case kCmdLocalDeleteMenu:
        LocalDelete();
        return;
    case kCmdLocalRefresh:
    case kCmdLocalRefreshMenu:
        EndLocalRename();
        local.CmRefresh();
        return;
    case kCmdLocalNewFolderButton:
    case kCmdLocalNewFolder:
        CmLocalNewFolder();
        return;
    case kCmdReturn:
        return;
    case kCmdQuickConnect:
        CmQuickConnect(true, GetContentView());
        return;
    case kCmdDisconnect:
        CmDisconnect(true);
        return;
    case kCmdLogs:
        LLogViewLogs(GetContentView());
        return;
    case kCmdLocalOpen:
        local.EvDoubleClick();
        EvLocalPathChanged();
        return;
    case kCmdDeleteFocused:
        DeleteFocused();
        return;
    case kCmdPowerSuspend:
        gbFtpPowerSuspendStandBy = true;
        if (gpFtpCurrentInterface) gpFtpCurrentInterface->stop = true;
        return;
    case kCmdPowerResume:
        gbFtpPowerSuspendStandBy = false;
        if (gpFtpCurrentInterface) gpFtpCurrentInterface->stop = false;
        return;
    case kCmdSitesMenu:
        EvShowSiteManagerContextMenu();
        return;
    case kCmdSites:
        CmSiteManager();
        InitStatus();
        return;
    case kCmdSettings:
        CmSettings();
        return;
    case kCmdSetupWizard:
        CmSetupWizard();
        return;
    case kCmdImportSites:
        SiteImportRun(GetContentView());
        return;
    case kCmdExportSites:
        SiteExportRun(GetContentView());
        return;
    case kCmdImportSettings:
        SettingsImportDlg(GetContentView());
        return;
    case kCmdExportSettings:
        SettingsExportDlg(GetContentView());
        return;
    case kCmdCompare:
        TimerReset(kTimerCheck);
        if (CheckConnection()) LSyncCmDirectoryComparison(*this, local, remote);
        TimerSet(kTimerCheck, 100);
        return;
    case kCmdToggleFilters:
        bFiltersShown = !bFiltersShown;
        SetMenuItemText(kCmdToggleFilters, bFiltersShown ? "Hide Filters" : "Show Filters");
        EnableControls();
        RelayoutControls(*this);
        return;
    case kCmdRemoteOpen: {
        LFtpList::LFtpExpListItem* row = remote.GetRow(LVGetCurSel(kIdRemoteList));
        if (row && row->type == LFtpList::kFolder)
            remote.CmOpenFolder(row->name);
        else if (row && row->type == LFtpList::kLink)
            remote.CmOpenSymbolicLink(row->name, true);
        else if (row)
            remote.CmOpenFile(row->name);
        EvRemotePathChanged();
        return;
    }
    case kCmdPermissions:
        if (CheckConnection()) remote.CmChangePermissions();
        return;
    case kCmdRemoteSelectionChanged:
        EndLocalRename();
        return;
    case kCmdRemoteContextMenu:
        remote.EvRightClick();
        return;
    case kCmdRemoteHeaderMenuCmd:
        remote.EvRightClickHeader();
        return;
    case kCmdRemoteCopy:
        TimerReset(kTimerCheck);
        if (CheckConnection()) LSyncCmRemoteCopy(remote);
        TimerSet(kTimerCheck, 100);
        return;
    case kCmdRemotePaste:
        TimerReset(kTimerCheck);
        if (CheckConnection()) LSyncCmRemotePaste(remote);
        TimerSet(kTimerCheck, 100);
        return;
    case kCmdEnableMainMenu:
        EnableMainMenu();
        return;
    case kCmdNothing1:
    case kCmdNothing2:
        return;
    case kCmdCloseWindow:
        // Closing the main window ends the program: without a dock there is nothing to reopen it from.
        Close();
        return;
    default:
        break;
    }
    if (id >= kCmdRemoteColumnFirst && id <= kCmdRemoteColumnLast) {
        remote.EvColumnChange(id);
        return;
    }
    if (id >= kCmdLaunchFirst && id <= kCmdLaunchLast) {
        MainDialogLaunch::Launch(*this, id);
        return;
    }
    if (id >= kCmdRemoteBookmarkFirst && id <= kCmdRemoteBookmarkLast) {
        CmBookmark(id);
        LMainWindow::Command(id, code);
        return;
    }
    if (id >= kCmdLocalBookmarkFirst && id <= kCmdLocalBookmarkLast) {
        CmBookmark(id);
        LMainWindow::Command(id, code);
        return;
    }
    if (id >= kCmdSiteManagerFirst && id < kCmdNewSite) {
        CmManageSiteProperties(id);
        LMainWindow::Command(id, code);
        return;
    }
    if (id == kCmdNewSite || (id >= kCmdConnectSiteFirst && id <= kCmdConnectSiteLast)) {
        CmSelectSite(id);
        InitStatus();
        LMainWindow::Command(id, code);
        return;
    }
    if (id >= kCmdHelpLinkFirst && id <= kCmdHelpLinkLast && helpLinks._HandleCommand(id)) return;
    EndLocalRename();
    LMainWindow::Command(id, code);
}
