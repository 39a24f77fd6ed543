// The main window's layout, the greying of its controls and menu items, and the filter rows.
#import <AppKit/AppKit.h>

#include "MainDialog.h"

#include <strings.h>

#include "gui/LInfoBar.h"
#include "gui/LMainWindowTexts.h"

bool MainDialog::LayoutControls(int W, int H)
{
    if (!bInitialised || !contentView) return true;
    // 1.
    LStatusBar::StatusBarLayout(contentView, W, H);
    infoBar.Layout(0, 0, W, H);
    // 2.
    const double c = charWidthPixels, h = charHeightPixels, s = GetBackingScaleFactor();
    const int T = GetToolBarHeight();
    const int LT = PaneToolBarHeight(), RT = PaneToolBarHeight();
    const int g = (int)(1.25 * c + 0.5), e = (int)(1.23 * h + 0.5);
    const int P = (W - 2 * g - 50) / 2;
    const int f = (int)(128 * s), k = (int)(4 * s);
    // 3. The local column.
    MoveControlPixels(kIdLocalIcon, 0, T + 4, 16, 16);
    MoveControlPixels(kIdLocalPath, 20, T + 2, P - 84, e);
    MoveControlPixels(kIdLocalGo, P - 62, T + 2, 62, e);
    int y = T + e + 4;
    if (bFiltersShown) {
        MoveControlPixels(kIdLocalFilter, P - 3 * f - k, y, f, e);
        MoveControlPixels(kIdLocalApplyFilter, P - 2 * f, y, f, e);
        MoveControlPixels(kIdLocalRemoveFilter, P - f, y, f, e);
        y += e + 4;
    }
    MoveControlPixels(kIdLocalToolBar, 0, y, P + 4, LT);
    localToolBar.ToolBarResize();
    SetControlWidthPixels(kIdLocalToolBar, P + 4);
    local.MoveListPixels(0, y + LT, P + 4, H > y + LT ? H - (y + LT) : 0);
    // 4. The transfer column.
    const int x = P + g + 2, m = (H - T - LT - e - 4) / 2;
    MoveControlPixels(kIdTransferIcon, x, LT + m - 50, 50, 50);
    MoveControlPixels(kIdUploadButton, x, LT + m + 7, 50, 50);
    MoveControlPixels(kIdDownloadButton, x, LT + m + 64, 50, 50);
    MoveControlPixels(kIdSynchronizeButton, x, LT + m + 134, 50, 50);
    // 5. The remote column.
    const int R = P + 2 * g + 50;
    MoveControlPixels(kIdRemoteIcon, R + 3, T + 4, 16, 16);
    MoveControlPixels(kIdRemotePath, R + 21, T + 2, P - 80, e);
    MoveControlPixels(kIdRemoteGo, R + P - 58, T + 2, 58, e);
    y = T + e + 4;
    if (bFiltersShown) {
        MoveControlPixels(kIdRemoteFilter, R + P - 3 * f - k, y, f, e);
        MoveControlPixels(kIdRemoteApplyFilter, R + P - 2 * f, y, f, e);
        MoveControlPixels(kIdRemoteRemoveFilter, R + P - f, y, f, e);
        y += e + 4;
    }
    MoveControlPixels(kIdRemoteToolBar, R, y, P + 15, RT);
    remoteToolBar.ToolBarResize();
    SetControlWidthPixels(kIdRemoteToolBar, P + 15);
    y += RT;
    // 6. The remote list down to the splitter, then the log pane.
    int L = splitter.GetControlPosition() - y;
    if (H - y - T < L) L = H - y - T;
    if (y + L < 180) L = 180 - y;
    LVMovePixels(kIdRemoteList, LFtpList::kColumns, R, y, P, L);
    splitter.SetLineBounds(R, P);
    splitter.SetControlPosition(y + L);
    const int logHeight = H - 6 - (y + L);
    MoveControlPixels(kIdLogPane, R, y + L + 5, P, logHeight > 0 ? logHeight : 0);
    // 7.
    int edges[2] = {W - P - 4, -1};
    statusBar.StatusBarSetParts(2, edges);
    [GetControlHandle(kIdRemoteList) setNeedsDisplay:YES];
    [local.GetControlHandle(kIdLocalList) setNeedsDisplay:YES];
    return true;
}

void MainDialog::EnableControls()
{
    if (!bInitialised) return;
    const bool connected = remote.IsConnected();
    const bool remoteSelected = LVGetCurSel(kIdRemoteList) >= 0;
    const bool remoteSingle = !GetControlHandle(kIdRemoteList) || LVGetSelCount(kIdRemoteList) <= 1;
    const int n = local.HasSelection() ? local.LVGetSelCount(kIdLocalList) : 0;
    const bool localSelected = n > 0;
    char remotePath[260] = {};
    CBGetText(kIdRemotePath, remotePath);
    const bool remoteNotRoot = strcasecmp(remotePath, "/") != 0;

    LVSetStyleDefaultText(kIdRemoteList, connected ? "No files in this folder"
                                                   : "Not connected. Click the 'Connect' button to connect.");
    remoteToolBar.EnableToolBarItem(kCmdRemoteRename, remoteSingle && remoteSelected);
    remoteToolBar.EnableToolBarItem(kCmdRemoteDelete, remoteSelected);
    remoteToolBar.EnableToolBarItem(kCmdRemoteNewFolderButton, connected);
    remoteToolBar.EnableToolBarItem(kCmdRemoteRefresh, connected);
    remoteToolBar.EnableToolBarItem(kCmdRemoteBookmarks, connected);
    remoteToolBar.EnableToolBarItem(kCmdRemoteUp, connected && remoteNotRoot);
    remoteToolBar.EnableToolBarItem(kCmdRemoteBack, connected && remote.IsBackAccessible());
    remoteToolBar.EnableToolBarItem(kCmdRemoteForward, connected && remote.IsForwardAccessible());
    EnableMenuItem(kCmdRemoteRefreshMenu, connected);
    localToolBar.EnableToolBarItem(kCmdLocalRename, localSelected && n == 1);
    localToolBar.EnableToolBarItem(kCmdLocalDelete, localSelected && n > 0);
    localToolBar.EnableToolBarItem(kCmdLocalForward, local.IsForwardAccessible());
    localToolBar.EnableToolBarItem(kCmdLocalBack, local.IsBackAccessible());
    localToolBar.EnableToolBarItem(kCmdLocalBookmarks, true);
    EnableControl(kIdRemotePath, connected);
    EnableControl(kIdRemoteFilter, connected);
    EnableControl(kIdRemoteApplyFilter, connected);
    EnableControl(kIdRemoteRemoveFilter, connected);
    if (!connected) CBPromptSet(kIdRemotePath, "Not Connected");
    EnableToolBarItem(kCmdDisconnect, connected);
    EnableControl(kIdDownloadButton, connected && remoteSelected);
    EnableControl(kIdUploadButton, connected && localSelected && n > 0);
    EnableControl(kIdSynchronizeButton, connected);
    for (int id : {kIdLocalFilter, kIdLocalApplyFilter, kIdLocalRemoveFilter, kIdRemoteFilter, kIdRemoteApplyFilter,
                   kIdRemoteRemoveFilter})
        ShowControl(id, bFiltersShown);
    EnableMenuItem(kCmdRemoteBackMenu, connected && remote.IsBackAccessible());
    EnableMenuItem(kCmdRemoteForwardMenu, connected && remote.IsForwardAccessible());
    EnableMenuItem(kCmdRemoteUpMenu, connected && remoteNotRoot);
    SetCaptionDefaultDocument("");
    char version[260];
    snprintf(version, sizeof version, "%s v %s", kLProductTitle, kLProductVersion);
    statusBar.StatusBarSetText(version, 0);
    EnableMainMenu();
}

void MainDialog::EnableMainMenu()
{
    if (!bInitialised) return;
    const bool connected = remote.IsConnected();
    const bool remoteSelected = LVGetCurSel(kIdRemoteList) >= 0;
    const bool remoteSingle = !GetControlHandle(kIdRemoteList) || LVGetSelCount(kIdRemoteList) <= 1;
    const int n = local.HasSelection() ? local.LVGetSelCount(kIdLocalList) : 0;
    const bool localSelected = n > 0;
    EnableMenuItem(kCmdDisconnect, connected);
    EnableMenuItem(kCmdUpload, connected && localSelected && n > 0);
    EnableMenuItem(kCmdDownload, connected && remoteSelected);
    EnableMenuItem(kCmdSynchronize, connected);
    EnableMenuItem(kCmdCompare, connected);
    EnableMenuItem(kCmdLocalBackMenu, local.IsBackAccessible());
    EnableMenuItem(kCmdLocalForwardMenu, local.IsForwardAccessible());
    EnableMenuItem(kCmdLocalOpen, localSelected && n == 1);
    EnableMenuItem(kCmdLocalRenameMenu, localSelected && n == 1);
    EnableMenuItem(kCmdLocalDeleteMenu, localSelected && n > 0);
    EnableMenuItem(kCmdLocalNewFolder, true);
    EnableMenuItem(kCmdRemoteOpen, connected && remoteSelected && remoteSingle);
    EnableMenuItem(kCmdRemoteRenameMenu, connected && remoteSelected && remoteSingle);
    EnableMenuItem(kCmdRemoteDeleteMenu, connected && remoteSelected);
    EnableMenuItem(kCmdPermissions, remoteSelected);
    EnableMenuItem(kCmdRemoteNewFolder, connected);
}
