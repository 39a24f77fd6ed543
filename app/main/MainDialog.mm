#import <AppKit/AppKit.h>

#include "MainDialog.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "LFTPAccountSettings.h"
#include "LFtpAccountsConversion.h"
#include "LFtpSiteList.h"
#include "MainDialogEnterKeys.h"
#include "foundation/LLog.h"
#include "foundation/LSettings.h"
#include "gui/LMainWindowTexts.h"

namespace {

const char kLocalFiltersSection[] = "Settings/FileFilters/LocalFilters";
const char kRemoteFiltersSection[] = "Settings/FileFilters/RemoteFilters";

}  // namespace

MainDialog::MainDialog() { notifyObject = pImpl; }

MainDialog::~MainDialog()
{
    TimerDestroy();
    QueuedNotifyDataHandlerDestroy();
}

void MainDialog::OnInstall() { LFtpAccountsConvertOlderLayouts(); }

int MainDialog::PaneToolBarHeight() const { return (int)(localToolBar.buttonHeight * charHeightPixels + 0.5f) + 6; }

void MainDialog::AddControls()
{
    AddIcon(kIdLocalIcon, 4, 0, 0, 16, 16);
    AddComboBox(kIdLocalPath);
    AddCoolButtonIconText(kIdLocalGo, "Go");
    AddComboBox(kIdLocalFilter);
    AddCoolButtonTextOnly(kIdLocalApplyFilter, "Apply Filter");
    AddCoolButtonTextOnly(kIdLocalRemoveFilter, "Remove Filter");
    AddEditToolBar(kIdLocalToolBar);
    MoveControlPixels(kIdLocalToolBar, 0, 0, 300, PaneToolBarHeight());
    AddCoolButtonIconOnly(kIdUploadButton);
    AddCoolButtonIconOnly(kIdDownloadButton);
    AddCoolButtonIconOnly(kIdSynchronizeButton);
    AddIcon(kIdTransferIcon, 114, 0, 0, 50, 50);
    AddIcon(kIdRemoteIcon, 12, 0, 0, 16, 16);
    AddComboBox(kIdRemotePath);
    CBPromptSet(kIdRemotePath, "Not Connected");
    AddCoolButtonIconText(kIdRemoteGo, "Go");
    AddComboBox(kIdRemoteFilter);
    AddCoolButtonTextOnly(kIdRemoteApplyFilter, "Apply Filter");
    AddCoolButtonTextOnly(kIdRemoteRemoveFilter, "Remove Filter");
    AddEditToolBar(kIdRemoteToolBar);
    MoveControlPixels(kIdRemoteToolBar, 0, 0, 300, PaneToolBarHeight());
    LListFlags flags;
    flags.sortableHeader = true;
    flags.editable = true;
    AddList(kIdRemoteList, flags, 0, 0, 300, 200);
    AddStatusWindow(kIdLogPane);
    logPane.Init(*this, kIdLogPane);
    splitter.Init(*this, kIdSplitter, 0, 0);
    char divider[260];
    LUserSettingGetString("MainWindow", "DividerY", "500", divider);
    splitter.position = atoi(divider);
}

void MainDialog::InitDialog()
{
    // 1. Older site records, once.
    char migrated[260];
    LUserSettingGetString("Settings", "MigratedAccounts3", "", migrated);
    if (!LFtpAccountFlagOn(migrated)) {
        OnInstall();
        LUserSettingSetString("Settings", "MigratedAccounts3", "1");
    }
    // 2.
    pMainWindow = this;
    TimerInit(*this);
    CoolButtonContainerInit(*this);
    // 3.
    AddControls();
    // 4.
    char filtersOn[260];
    LUserSettingGetString("Settings", "FiltersOn", "", filtersOn);
    bFiltersShown = LFtpAccountFlagOn(filtersOn);
    // 5. The menu table (into the menu bar the window base has just made), then the
    // framework's menus.
    SetMenu(kMenu, kMenuCount, kKeyMap, kKeyMapCount);
    SetMenuItemText(kCmdToggleFilters, bFiltersShown ? "Hide Filters" : "Show Filters");
    EvUpdateMainMenu();
    // 6. The window toolbar and the two pane toolbars.
    SetToolBarName("Main");
    SetToolBarWithBuyOnlineShareSuiteAndHelp(*this, kToolBarItems, kToolBarItemCount, kToolTipKeyMap,
                                             kToolTipKeyMapCount);
    HandleToolBarItemDropdown(*this, kCmdConnectMenu, kCmdConnectDropDown);
    HandleToolBarItemDropdown(*this, kCmdSites, kCmdSitesMenu);
    SetToolBarVisible(bToolBarVisible);
    localToolBar.SetToolBarName("TOOLBAR_LOCAL");
    localToolBar.SetCustomToolBarSmallIcons(*this, kIdLocalToolBar, kLocalToolBarItems, kPaneToolBarItemCount, 0,
                                            kToolTipKeyMap, kToolTipKeyMapCount);
    remoteToolBar.SetToolBarName("TOOLBAR_REMOTE");
    remoteToolBar.SetCustomToolBarSmallIcons(*this, kIdRemoteToolBar, kRemoteToolBarItems, kPaneToolBarItemCount, 0,
                                             kToolTipKeyMap, kToolTipKeyMapCount);
    // 7.
    LOGINFO("Ravelin FTP File Transfer Software Run");
    // 8. Tips, the Enter keys of the path boxes, the local pane.
    AddTools(toolTips, kToolList, kToolListCount, kToolTipKeyMap, kToolTipKeyMapCount);
    HandleEnterInComboBox(*this, kIdLocalPath, HandleLocalEditKeyEnter);
    HandleEnterInComboBox(*this, kIdRemotePath, HandleRemoteEditKeyEnter);
    HandleEnterInComboBox(*this, kIdLocalFilter, HandleFilterEditKeyEnter);
    HandleEnterInComboBox(*this, kIdRemoteFilter, HandleFilterEditKeyEnter);
    local.Init(*this, kIdLocalList, 10);
    // 9. Icons, button images, the remote pane.
    SetButtonImage(kIdLocalGo, 205);
    SetButtonImage(kIdRemoteGo, 205);
    SetButtonImage(kIdUploadButton, 104);
    SetButtonImage(kIdDownloadButton, 103);
    SetButtonImage(kIdSynchronizeButton, 105);
    SetIconIcon(kIdLocalIcon, iconLocal);
    SetIconIcon(kIdRemoteIcon, iconRemote);
    remote.InitList(*this, kIdRemoteList);
    remote.notify.pHandler = this;  // 0 and 1 around the list's own transfers
    LVSetStyleDefaultText(kIdRemoteList, "There are no items in the list.");
    LVSetColumnEditable(*this, kIdRemoteList, 0, true);
    LVLabelEditInit(*this, kIdRemoteList);
    // Files dropped on the window from other applications go to the remote list's upload.
    dropHandler.DragDropInit(this);
    SetIconIcon(kIdTransferIcon, iconTransfer);
    // 10. The status bar: the name and version, then the connection.
    int edges[2] = {388, -1};
    statusBar.StatusBarSetParts(2, edges);
    char version[260];
    snprintf(version, sizeof version, "%s v %s", kLProductTitle, kLProductVersion);
    statusBar.StatusBarSetText(version, 0);
    // 11.
    LUserSettingSetString("Settings", "DragSource", "local");
    // 12. Selection changes and the remote list's commands.
    HandleCBSelChange(kIdLocalPath, kIdLocalPathChosen);
    HandleCBSelChange(kIdLocalFilter, kIdLocalApplyFilter);
    HandleCBSelChange(kIdRemotePath, kIdRemotePathChosen);
    HandleCBSelChange(kIdRemoteFilter, kIdRemoteApplyFilter);
    HandleComboBoxTextChange(*this, kIdLocalPath, kIdLocalPath);
    HandleComboBoxTextChange(*this, kIdLocalFilter, kIdLocalFilter);
    HandleComboBoxTextChange(*this, kIdRemotePath, kIdRemotePath);
    HandleComboBoxTextChange(*this, kIdRemoteFilter, kIdRemoteFilter);
    HandleLVClick(kIdRemoteList, kCmdRemoteClicked);
    HandleLVFocusLost(kIdRemoteList, kCmdRemoteFocusLost);
    HandleLVDoubleClick(kIdRemoteList, kCmdRemoteOpen);
    HandleLVSelChange(kIdRemoteList, kCmdRemoteSelectionChanged);
    HandleLVRightClick(kIdRemoteList, kCmdRemoteContextMenu);
    HandleLVHeaderRightClick(kIdRemoteList, kCmdRemoteHeaderMenuCmd);
    // 13. The filter boxes from their stored lists.
    FillFilterBox(kIdLocalFilter, kLocalFiltersSection, localFilters);
    FillFilterBox(kIdRemoteFilter, kRemoteFiltersSection, remoteFilters);
    // 14.
    EvLocalPathChanged();
    bInitialised = true;
    InitStatus();
    reconnectCount = 0;
    HandlePowerSuspendStandBy(kCmdPowerSuspend);
    HandlePowerResume(kCmdPowerResume);
    TimerSet(kTimerStartup, 100);
}

void MainDialog::FillFilterBox(int boxId, const char* section, char (*filters)[260])
{
    boxUpdates++;
    CBClear(boxId);
    CBSetText(boxId, "");
    char count[260];
    LUserSettingGetString(section, "Count", "0", count);
    int n = atoi(count);
    if (n > kFilterCount) n = kFilterCount;
    for (int i = 0; i < n; i++) {
        char key[16];
        snprintf(key, sizeof key, "%d", i);
        LUserSettingGetString(section, key, "", filters[i]);
        if (filters[i][0]) CBAddString(boxId, filters[i]);
    }
    CBAddString(boxId, kFilterNone);
    CBAddString(boxId, kFilterNew);
    CBAddString(boxId, kFilterClearAll);
    CBPromptSet(boxId, "[Filter]");
    boxUpdates--;
}

void MainDialog::StoreFilterBox(int boxId, const char* section)
{
    int stored = 0;
    char key[16], text[260];
    for (int i = 0; i < CBGetCount(boxId) && stored < kFilterCount; i++) {
        CBGetItemText(boxId, i, text);
        if (!text[0] || !strcmp(text, kFilterNone) || !strcmp(text, kFilterNew) || !strcmp(text, kFilterClearAll))
            continue;
        snprintf(key, sizeof key, "%d", stored++);
        LUserSettingSetString(section, key, text);
    }
    snprintf(key, sizeof key, "%d", stored);
    LUserSettingSetString(section, "Count", key);
}

void MainDialog::DestroyDialog()
{
    // 1. A site's keys stay for the next start; a quick connection's go.
    if (remote.IsConnected())
        CmDisconnect(bQuick);
    else
        MainDialogForgetCurrentSite();
    // 2.
    StoreFilterBox(kIdLocalFilter, kLocalFiltersSection);
    StoreFilterBox(kIdRemoteFilter, kRemoteFiltersSection);
    // 3.
    TimerDestroy();
    char divider[32];
    snprintf(divider, sizeof divider, "%d", splitter.GetControlPosition());
    LUserSettingSetString("MainWindow", "DividerY", divider);
    LUserSettingSetString("Settings", "FiltersOn", bFiltersShown ? "1" : "0");
    LOGINFO("Ravelin FTP File Transfer Software Exit.");
    bInitialised = false;
    // The panes and painted controls let go of their views before the window's go.
    dropHandler.DragDropDestroy(this);
    remote.notify.pHandler = nullptr;
    remote.ExitList();
    local.Detach();
    DestroyPaintControls(contentView);
}

void MainDialog::InitStatus()
{
    EnableControls();
    if (!remote.IsConnected()) {
        statusBar.StatusBarSetIcon(iconNotConnected.image, 1);
        statusBar.StatusBarSetText("Not connected to FTP site", 1);
        return;
    }
    statusBar.StatusBarSetIcon(bBlink ? iconConnected1.image : iconConnected2.image, 1);
    bBlink = !bBlink;
    char label[260], server[260], user[260], text[800];
    LUserSettingGetString("Settings", "Current", "", label);
    LUserSettingGetString("Settings", "CurrentServer", "", server);
    LUserSettingGetString("Settings", "CurrentUser", "", user);
    snprintf(text, sizeof text, "Connected to %s (%s) as %s", label, server, user);
    statusBar.StatusBarSetText(text, 1);
    TimerSet(kTimerBlink, 0);
}

void MainDialog::EvTimer(int id)
{
    switch (id) {
    case kTimerStartup:
        TimerReset(kTimerStartup);
        CmStartup();
        reconnectCount = 0;
        return;
    case kTimerBlink:
        if (!remote.IsConnected()) {
            TimerReset(kTimerBlink);
            return;
        }
        statusBar.StatusBarSetIcon(bBlink ? iconConnected1.image : iconConnected2.image, 1);
        bBlink = !bBlink;
        TimerSet(kTimerBlink, 1000);
        return;
    case kTimerCheck: {
        TimerReset(kTimerCheck);
        remote.EvCheckConnection();
        if (!remote.IsConnected()) CmDisconnect(false);
        InitStatus();
        if (remote.IsConnected()) {
            TimerSet(kTimerCheck, 30000);
            reconnectCount = 0;
            remote.bRetryAllowed = true;
            return;
        }
        if (reconnectCount <= 4 && remote.bRetryAllowed) {
            reconnectCount++;
            LOGF("Attempting reconnect (%i of %i).", reconnectCount, 5);
            CmConnect(false);
            if (!remote.IsConnected() && remote.bRetryAllowed) {
                LOGF("Attempting reconnect in %i seconds.", 10);
                TimerSet(kTimerCheck, 10000);
            }
        }
        return;
    }
    case kTimerEnable:
        TimerReset(kTimerEnable);
        EnableControls();
        EnableMainMenu();
        return;
    default:
        return;
    }
}

void MainDialog::EvQueuedNotifyData(unsigned id, const void*, unsigned long)
{
    if (id == 1)
        TimerSet(kTimerCheck, 100);
    else if (id == 0)
        TimerReset(kTimerCheck);
}

void MainDialog::CmStartup()
{
    char label[260];
    LUserSettingGetString("Settings", "Current", "", label);
    if (label[0]) {
        CmConnect(true);
        if (!remote.IsConnected()) MainDialogForgetCurrentSite();
    }
    if (remote.IsConnected()) {
        EvLocalPathChanged();
        EvRemotePathChanged();
    } else {
        LOGINFO("Click the Connect button to connect to a site");
        if (LFtpSiteCount() == 0) CmSetupWizard();
    }
    remote.bRetryAllowed = false;
}

bool MainDialog::EvKeyDown(LKey key) { return MapKeyToCommand(*this, key, kKeyMap, kKeyMapCount); }
