#include "SiteManagerDlg.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "DlgGendlgSITEMANAGER.h"
#include "LFTPAccountSettings.h"
#include "SitePropertiesDlg.h"
#include "SiteSave.h"
#include "foundation/LSettings.h"
#include "foundation/LSettingsRecord.h"
#include "gui/LAlert.h"
#include "gui/LPopupMenu.h"
#include "services/LHelpPages.h"

namespace {

const LVColDynamicGlobal kSiteManagerColumns[] = {
    {"Site Label", 15, 0, false},
    {"FTP Server", 30, 0, false},
    {"User Name", 15, 0, false},
    {"Directory", 30, 0, false},
    {"Status", 10, 0, false},
    {nullptr, -1, 0, false},
};
const int kSiteManagerImages[] = {12, 13, 0};

void BuildSiteManager(LDialog& d, int x0, int y0, bool withButtons) { DlgGendlgSITEMANAGER(d, x0, y0, withButtons); }

struct CurrentSite {
    char label[260] = {}, server[260] = {}, user[260] = {};
    CurrentSite()
    {
        LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_LABEL, "", label);
        LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_SERVER, "", server);
        LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_USER, "", user);
    }
    bool Is(const char* l, const char* s, const char* u) const
    {
        return label[0] && strcasecmp(label, l) == 0 && strcasecmp(server, s) == 0 && strcasecmp(user, u) == 0;
    }
};

}  // namespace

const LDialogGenData& SiteManagerDlg::GenData()
{
    static const LDialog::OpenGenData data("Site Manager", 960, 449, BuildSiteManager, false);
    return data;
}

void SiteManagerDlg::InitDialog()
{
    LVInit(kIdSiteList, kSiteManagerColumns);
    LVSetImages(kIdSiteList, kSiteManagerImages);
    FillList();
    SetButtonText(kCmdCancel, "Close");
    SetButtonText(kCmdOk, "Connect");
    HandleLVSelChange(kIdSiteList, kCmdSiteListSelection);
    HandleLVDoubleClick(kIdSiteList, kIdSiteProperties);
    HandleLVRightClick(kIdSiteList, kCmdSiteListRightClick);
    if (LVGetCount(kIdSiteList) > 0)
        LVSetCurSel(kIdSiteList, 0);
    SetFocus(kIdSiteList);
}

void SiteManagerDlg::FillList()
{
    LVClear(kIdSiteList);
    rows.clear();
    connectedRow = -1;
    const CurrentSite current;
    const bool connected = core && core->IsRemoteConnected();
    std::vector<LFtpSiteEntry> all;
    LFtpSiteListAll(all);
    int labelRow = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const LFtpSiteEntry& e = all[i];
        LSharedSettingsRecord record(e.recordPath);
        char server[260], user[260], domain[260], shownUser[260], directory[260], recent[260];
        record.GetString("Server", "", server);
        record.GetString("UserName", "", user);
        record.GetString("Domain", "", domain);
        if (domain[0])
            snprintf(shownUser, sizeof shownUser, "%s/%s", domain, user);
        else
            snprintf(shownUser, sizeof shownUser, "%s", user);
        const bool hasRecent = record.GetString("UseRecentRemote", "", recent);
        if (!hasRecent || strcmp(recent, "0") == 0)
            record.GetString("Directory", "/", directory);
        else
            directory[0] = 0;
        const bool firstOfLabel = i == 0 || strcmp(all[i - 1].label, e.label) != 0;
        const int row = (int)rows.size();
        if (firstOfLabel)
            labelRow = row;
        const bool isConnected = connected && current.Is(e.label, server, shownUser);
        const int image = isConnected ? 1 : (firstOfLabel ? 0 : -1);
        LVAddString(kIdSiteList, e.label, image, firstOfLabel ? 0 : (uintptr_t)labelRow);
        LVSetColumnString(kIdSiteList, row, 1, server);
        LVSetColumnString(kIdSiteList, row, 2, shownUser);
        LVSetColumnString(kIdSiteList, row, 3, directory);
        LVSetColumnString(kIdSiteList, row, 4, isConnected ? "Connected" : "Disconnected");
        if (isConnected)
            connectedRow = row;
        rows.push_back(e);
    }
}

void SiteManagerDlg::EnableControls()
{
    const int row = LVGetCurSel(kIdSiteList);
    const bool selected = LVGetSelCount(kIdSiteList) > 0 && row >= 0;
    const bool isConnected = selected && row == connectedRow;
    EnableControl(kIdSiteAdd, true);
    EnableControl(kIdSiteProperties, selected);
    EnableControl(kIdSiteDelete, selected && !isConnected);
    EnableControl(kIdSiteDisconnect, isConnected);
    EnableControl(kCmdOk, selected);
    SetButtonText(kCmdOk, isConnected ? "Reconnect" : "Connect");
}

bool SiteManagerDlg::CmOk()
{
    const int row = LVGetCurSel(kIdSiteList);
    if (row < 0 || LVGetSelCount(kIdSiteList) == 0)
        return false;
    selectedRow = row;
    return true;
}

void SiteManagerDlg::Command(int id, int code)
{
    switch (id) {
    case kIdSiteAdd:
        AddSite();
        break;
    case kIdSiteProperties:
        SiteProperties();
        break;
    case kIdSiteDelete:
        DeleteSites();
        break;
    case kIdSiteDisconnect:
        DisconnectSite();
        break;
    case kCmdSiteListSelection:
        EnableControls();
        break;
    case kCmdSiteListRightClick:
        ContextMenu();
        break;
    default:
        LMacWindow::Command(id, code);
        return;
    }
    if (IsWindowValid())
        SetFocus(kIdSiteList);
}

void SiteManagerDlg::CmHelp() { LOpenHelpPage(contentView, "sitemanager"); }

void SiteManagerDlg::AddSite()
{
    if (SitePropertiesDlg(contentView, "", "", ""))
        FillList();
}

void SiteManagerDlg::SiteProperties()
{
    const int row = LVGetCurSel(kIdSiteList);
    if (row < 0 || row >= (int)rows.size())
        return;
    const LFtpSiteEntry site = rows[row];
    if (!SitePropertiesDlgForRecord(contentView, site))
        return;
    FillList();
    if (row < LVGetCount(kIdSiteList))
        LVSetCurSel(kIdSiteList, row);
}

void SiteManagerDlg::DeleteSites()
{
    if (LVGetSelCount(kIdSiteList) == 0)
        return;
    LAlert ask(contentView, "Are you sure you want to delete the selected site(s)?", "Confirm Delete");
    snprintf(ask.button1, sizeof ask.button1, "Delete");
    snprintf(ask.button2, sizeof ask.button2, "Cancel");
    if (ask._Run() != 1)
        return;
    const CurrentSite current;
    const int remembered = LVGetCurSel(kIdSiteList);
    std::vector<int> selected;
    for (LVSelectedIterator it(*this, kIdSiteList); it.IsValid(); it.Next())
        selected.push_back(it.GetListViewID());
    for (int row : selected) {
        if (row < 0 || row >= (int)rows.size())
            continue;
        if (row == connectedRow) {
            char user[260];
            LVGetColumnString(kIdSiteList, row, 2, user);
            LAlert refuse(contentView, "", "Cannot delete site");
            refuse.text.sprintf("Cannot delete connected site \"%s\\%s\\%s\", please disconnect it first.",
                                current.label, current.server, user);
            refuse._Run();
            continue;
        }
        // The row's own record, found by its path: a domain or a '/' in the user name does not matter.
        const LFtpSiteEntry& site = rows[row];
        if (LUserSettingsRecord(site.recordPath).DeleteRecord())
            LSitePruneEmptyNodes(site.recordPath);
    }
    FillList();
    const int count = LVGetCount(kIdSiteList);
    if (count == 0)
        LVSelectNone(kIdSiteList);
    else
        LVSetCurSel(kIdSiteList, remembered < count ? remembered : count - 1);
}

void SiteManagerDlg::DisconnectSite()
{
    connectedRow = -1;
    if (core)
        core->CmDisconnect(true);
    const int row = LVGetCurSel(kIdSiteList);
    FillList();
    if (row >= 0 && row < LVGetCount(kIdSiteList))
        LVSetCurSel(kIdSiteList, row);
}

void SiteManagerDlg::ContextMenu()
{
    const int row = LVGetCurSel(kIdSiteList);
    const bool selected = row >= 0 && LVGetSelCount(kIdSiteList) > 0;
    const bool isConnected = selected && row == connectedRow;
    LPopupMenu menu;
    menu.Create(this, "");
    if (isConnected) {
        menu.AppendMenuItem(kCmdOk, "Reconnect");
        menu.AppendMenuItem(kIdSiteDisconnect, "Disconnect");
    } else {
        menu.AppendMenuItem(kCmdOk, "Connect");
    }
    menu.AppendMenuSeparator();
    menu.AppendMenuItem(kIdSiteAdd, "Add Site");
    menu.AppendMenuItem(kIdSiteProperties, "Site Properties");
    menu.AppendMenuItem(kIdSiteDelete, "Delete Site");
    menu.SetDefaultMenuItem(selected ? kCmdOk : kIdSiteAdd);
    menu.EnableMenuItem(kCmdOk, selected);
    menu.EnableMenuItem(kIdSiteProperties, selected);
    menu.EnableMenuItem(kIdSiteDelete, selected && !isConnected);
    if (isConnected)
        menu.EnableMenuItem(kIdSiteDisconnect, connectedRow != -1);
    DisplayPopupMenu(menu, false);
}

int SiteManagerRun(NSView* mainWindowView, LSiteManagerCore& core)
{
    if (!mainWindowView)
        return LSITEMENU_CONNECT_BASE;
    SiteManagerDlg dialog(core);
    if (dialog.Open(mainWindowView, SiteManagerDlg::GenData()) && dialog.selectedRow >= 0)
        return LSITEMENU_CONNECT_BASE + 1 + dialog.selectedRow;
    return 0;
}
