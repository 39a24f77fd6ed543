#import <AppKit/AppKit.h>

#include "MainDialogCore.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "CreateSiteMenu.h"
#include "LFTPAccountSettings.h"
#include "LFtpSiteList.h"
#include "LFtpDisconnectQuestion.h"
#include "LQuickConnectDlg.h"
#include "MainDialogIds.h"
#include "MainDialogSites.h"
#include "foundation/LSettings.h"
#include "gui/LAlert.h"
#include "gui/LMainWindow.h"
#include "gui/LPopupMenu.h"

const char kFilterNone[] = "[None]";
const char kFilterNew[] = "[New]";
const char kFilterClearAll[] = "[Clear All]";

void MainDialogForgetCurrentSite()
{
    LUserSettingDeleteItem("Settings", "Current");
    LUserSettingDeleteItem("Settings", "CurrentServer");
    LUserSettingDeleteItem("Settings", "CurrentUser");
}

namespace {

bool FtpRetryOn()
{
    char value[260];
    LUserSettingGetString("Settings", "FtpRetry", "", value);
    return value[0] && strcmp(value, "0") != 0;
}

void LowerCase(char* text)
{
    for (char* p = text; *p; p++)
        *p = (char)tolower((unsigned char)*p);
}

// Marks the boxes as changed by the core for the scope.
struct BoxUpdate {
    int& count;
    explicit BoxUpdate(int& c) : count(c) { count++; }
    ~BoxUpdate() { count--; }
};

}  // namespace

// ---- Connecting ----

bool MainDialogCore::ConnectWithRetries(const char* server, const char* user, const char* password,
                                        const char* folder, bool secure, bool implicitTLS)
{
    bool connected = remote.CmConnect(server, user, password, folder, secure, implicitTLS, true);
    for (int i = 0; !connected && i < 3 && FtpRetryOn() && remote.bRetryAllowed; i++)
        connected = remote.CmConnect(server, user, password, folder, secure, implicitTLS, true);
    BoxUpdate update(boxUpdates);
    if (pMainWindow) pMainWindow->CBSetText(kIdRemotePath, "");
    return connected;
}

void MainDialogCore::OpenSiteLocalFolder(const char* folder)
{
    if (folder && folder[0]) local.CmOpenFolder(folder);
}

bool MainDialogCore::CmConnect(bool forget)
{
    char label[260];
    LUserSettingGetString("Settings", "Current", "", label);
    if (!label[0]) {
        if (LFtpSiteCount() > 0)
            ShowConnectMenu();
        else if (CmSelectSite(kCmdNewSite))
            return true;
        LUserSettingGetString("Settings", "Current", "", label);
        return label[0] != 0 && remote.IsConnected();
    }
    char user[260];
    LUserSettingGetString("Settings", "CurrentUser", "", user);
    LFTPAccountSettings site(label, user);
    if (!site.Load()) return false;
    char folder[260] = {};
    if (pMainWindow) pMainWindow->CBGetText(kIdRemotePath, folder);
    if (!folder[0])
        snprintf(folder, sizeof folder, "%s",
                 site.useRecentRemote && site.recentRemoteDirectory[0] ? site.recentRemoteDirectory : site.directory);
    bool connected;
    if (site.server[0]) {
        connected = ConnectWithRetries(site.server, site.userName, site.password, folder, site.secure, site.implicitTLS);
    } else {
        char server[260];
        LUserSettingGetString("Settings", "CurrentServer", "", server);
        connected = remote.CmConnect(server, user, "", folder, false, false, true);
    }
    memset(site.password, 0, sizeof site.password);
    if (!connected) {
        if (forget) MainDialogForgetCurrentSite();
        return false;
    }
    OpenSiteLocalFolder(site.useRecentLocal && site.recentLocalDirectory[0] ? site.recentLocalDirectory
                                                                            : site.localDirectory);
    bUnsavedQuickConnection = false;
    return true;
}

bool MainDialogCore::CmQuickConnect(bool forget, NSView* parentView)
{
    LQuickConnectDlg dialog;
    if (!dialog.Open(parentView, LQuickConnectDlg::GenData())) {
        memset(dialog.password, 0, sizeof dialog.password);
        return false;
    }
    char folder[260] = {};
    if (pMainWindow) pMainWindow->CBGetText(kIdRemotePath, folder);
    if (remote.IsConnected() && !DisconnectWithMessage(false)) {
        memset(dialog.password, 0, sizeof dialog.password);
        return false;
    }
    LUserSettingSetString("Settings", "Current", dialog.label);
    LUserSettingSetString("Settings", "CurrentServer", dialog.server);
    LUserSettingSetString("Settings", "CurrentUser", dialog.userName);
    bool connected = ConnectWithRetries(dialog.server, dialog.userName, dialog.password, folder, dialog.bSecure,
                                        dialog.bImplicitSSL);
    memset(dialog.password, 0, sizeof dialog.password);
    if (!connected) {
        if (forget) MainDialogForgetCurrentSite();
        return false;
    }
    bUnsavedQuickConnection = !dialog.bSaved;
    return true;
}

void MainDialogCore::ShowConnectMenu()
{
    if (!pMainWindow) return;
    LPopupMenu menu;
    menu.Create(nullptr, "");
    CreateSiteMenu(menu, kCmdConnectSiteFirst);
    LRectangle item;
    if (pMainWindow->GetToolBarItemBounds(kCmdConnectMenu, item)) {
        double s = pMainWindow->GetBackingScaleFactor();
        LMenuPoint at{item.left / s, item.bottom / s};
        menu.ShowPopupMenu(*pMainWindow, pMainWindow->GetContentView(), at, false);
        return;
    }
    pMainWindow->DisplayPopupMenu(menu, false);
}

bool MainDialogCore::CmSelectSite(int id)
{
    if (id == kCmdNewSite || id == kCmdConnectSiteLast) {
        char label[260] = {};
        if (!MainDialogNewSiteSheet(pMainWindow, label)) return false;
        return SelectNewSite(label);
    }
    LFtpSiteEntry entry;
    if (!LSiteMenuRecord(kCmdConnectSiteFirst, id, entry)) return true;
    return ConnectSiteEntry(entry);
}

bool MainDialogCore::SelectNewSite(const char* label)
{
    if (!DisconnectWithMessage(false)) return false;
    std::vector<LSiteMenuItem> items;
    LSiteMenuItems(kCmdConnectSiteFirst, items);
    LFtpSiteEntry entry;
    for (const LSiteMenuItem& item : items)
        if (item.id > 0 && item.id != kCmdConnectSiteLast &&
            LSiteMenuRecord(kCmdConnectSiteFirst, item.id, entry) && strcasecmp(entry.label, label) == 0)
            return ConnectSiteEntry(entry);
    CmConnect(true);
    return false;
}

bool MainDialogCore::ConnectSiteEntry(const LFtpSiteEntry& entry)
{
    if (remote.IsConnected()) {
        char label[260], server[260], user[260];
        LUserSettingGetString("Settings", "Current", "", label);
        LUserSettingGetString("Settings", "CurrentServer", "", server);
        LUserSettingGetString("Settings", "CurrentUser", "", user);
        bool same = !strcmp(label, entry.label) && !strcmp(server, entry.server) && !strcmp(user, entry.userName);
        if (!DisconnectWithMessage(same)) return false;
    }
    LUserSettingSetString("Settings", "Current", entry.label);
    LUserSettingSetString("Settings", "CurrentServer", entry.server);
    LUserSettingSetString("Settings", "CurrentUser", entry.userName);
    if (CmConnect(true)) EvRemotePathChanged();
    return true;
}

bool MainDialogCore::DisconnectWithMessage(bool reconnect)
{
    if (!remote.IsConnected()) return true;
    if (!LFtpAskDisconnect(pMainWindow ? pMainWindow->GetContentView() : nil, reconnect)) return false;
    CmDisconnect(false);
    return true;
}

void MainDialogCore::_CmDisconnect()
{
    remote.CmDisconnect();
    BoxUpdate update(boxUpdates);
    if (pMainWindow) pMainWindow->CBSetText(kIdRemotePath, "");
}

bool MainDialogCore::CmDisconnect(bool forget)
{
    _CmDisconnect();
    if (forget) MainDialogForgetCurrentSite();
    return true;
}

bool MainDialogCore::CheckConnection()
{
    remote.EvCheckConnection();
    if (remote.IsConnected()) return true;
    CmDisconnect(false);
    return false;
}

// ---- Typed folders and filters ----

void MainDialogCore::CmLocalGo()
{
    if (!pMainWindow) return;
    char path[260] = {};
    pMainWindow->CBGetText(kIdLocalPath, path);
    if (local.CmOpenFolder(path)) {
        EvLocalPathChanged();
        return;
    }
    LAlert alert(pMainWindow->GetContentView(), "Path is not valid.", "Ravelin FTP File Transfer Software");
    alert.alertStyle = 2;
    snprintf(alert.button1, sizeof alert.button1, "%s", "OK");
    alert._Run();
}

void MainDialogCore::CmRemoteGo()
{
    if (!pMainWindow || !CheckConnection()) return;
    char path[260] = {};
    pMainWindow->CBGetText(kIdRemotePath, path);
    remote.CmGo(path[0] ? path : "/");
}

void MainDialogCore::CmSetLocalFilter(bool remove) { SetFilter(kIdLocalFilter, remove, true); }
void MainDialogCore::CmSetRemoteFilter(bool remove) { SetFilter(kIdRemoteFilter, remove, false); }

void MainDialogCore::SetFilter(int box, bool remove, bool isLocal)
{
    LWindow* w = pMainWindow;
    if (!w) return;
    BoxUpdate update(boxUpdates);
    char text[260] = {};
    w->CBGetText(box, text);
    if (!strcmp(text, kFilterNone)) {
        text[0] = 0;
        w->CBSetText(box, "");
    } else if (!strcmp(text, kFilterNew)) {
        w->CBSetText(box, "");
        w->SetFocus(box);
        return;
    } else if (!strcmp(text, kFilterClearAll)) {
        w->CBClear(box);
        w->CBAddString(box, kFilterNone);
        w->CBAddString(box, kFilterNew);
        w->CBAddString(box, kFilterClearAll);
        w->CBSetText(box, "");
        text[0] = 0;
    } else if (text[0]) {
        int at = w->CBFindString(box, text);
        if (remove) {
            if (at >= 0) w->CBDeleteItem(box, at);
            w->CBSetText(box, "");
        } else {
            if (at >= 0) w->CBDeleteItem(box, at);
            w->CBInsertString(box, 0, text);
            if (w->CBGetCount(box) > kFilterCount + 3) w->CBDeleteItem(box, kFilterCount);
            w->CBSetText(box, text);
        }
    }
    char filter[260];
    snprintf(filter, sizeof filter, "%s", remove ? "" : text);
    LowerCase(filter);
    if (isLocal) {
        local.SetFilter(filter);
        local.CmRefresh();
    } else {
        snprintf(remote.szFilter, sizeof remote.szFilter, "%s", filter);
        if (remote.IsConnected()) remote.CmRefresh();
    }
}

// ---- Folder changes ----

void MainDialogCore::EvLocalPathChanged()
{
    LWindow* w = pMainWindow;
    const char* folder = local.GetCurrentFolder();
    if (!w || !folder[0]) return;
    BoxUpdate update(boxUpdates);
    char path[260];
    snprintf(path, sizeof path, "%s", folder);
    int at = w->CBFindString(kIdLocalPath, path);
    if (at >= 0) {
        w->CBDeleteItem(kIdLocalPath, at);
        w->CBInsertString(kIdLocalPath, 0, path);
        w->CBSetCurSel(kIdLocalPath, 0);
    } else {
        if (w->CBGetCount(kIdLocalPath) > 9) w->CBDeleteItem(kIdLocalPath, w->CBGetCount(kIdLocalPath) - 1);
        w->CBAddString(kIdLocalPath, path);
    }
    w->CBSetText(kIdLocalPath, path);
    w->EnableControls();
    if (remote.IsConnected() && !bUnsavedQuickConnection)
        LFTPAccountSettings::StoreRecentDirectories(path, remote.szCurrentDirectory);
}

void MainDialogCore::EvRemotePathChanged()
{
    LWindow* w = pMainWindow;
    if (!w) return;
    if (remote.bEditing) {
        w->LVSetCurSel(kIdRemoteList, -1);
        remote.bEditing = false;
    }
    const char* folder = remote.szCurrentDirectory;
    BoxUpdate update(boxUpdates);
    if (folder[0]) {
        int at = w->CBFindString(kIdRemotePath, folder);
        if (at >= 0) w->CBDeleteItem(kIdRemotePath, at);
        w->CBInsertString(kIdRemotePath, 0, folder);
        w->CBSetText(kIdRemotePath, folder);
    }
    if (remote.IsConnected() && !bUnsavedQuickConnection)
        LFTPAccountSettings::StoreRecentDirectories(local.GetCurrentFolder(), folder);
}
