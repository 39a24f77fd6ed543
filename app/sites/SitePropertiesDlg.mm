#include "SitePropertiesDlg.h"

#import <AppKit/AppKit.h>

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <vector>

#include "DlgGendlgSITEPROP.h"
#include "LFTPAccountSettings.h"
#include "LFtpAccountStore.h"
#include "LFtpExplorer.h"
#include "LFtpList.h"
#include "LFtpTestReadWrite.h"
#include "SiteSave.h"
#include "foundation/LFile.h"
#include "foundation/LLog.h"
#include "foundation/LStringHelpers.h"
#include "gui/LAlert.h"
#import "cocoa/LPropertyTabViewImpl.h"
#include "services/LHelpPages.h"

#define SITEPROP_EXAMPLE_HOST "ftp.example.com"

const char kSitePropServerRequiredTip[] =
    "Please enter the ftp server to transfer files to. The format can be in the domain format e.g., " SITEPROP_EXAMPLE_HOST
    " or a dotted IP address e.g., 192.168.0.32.";
const char kSitePropServerBadTip[] = "Please enter the ftp server. The format can be in the domain format e.g., " SITEPROP_EXAMPLE_HOST
                                     " or a dotted IP address e.g., 192.168.0.32.";

char LSPGeneralPage::szPrimaryKey[260];
char LSPGeneralPage::szServer[260];
char LSPGeneralPage::szUserName[260];
char LSPGeneralPage::szRecordPath[260];
LSharedSettingsRecord LSPGeneralPage::srUser;

namespace {

char szFinishLabel[260];

void SitePropCopy(char* out, const char* text) { snprintf(out, 260, "%s", text ? text : ""); }

const LMacWindow::ToolListItem kGeneralTips[] = {
    {kIdSitePropServer,
     "Enter the internet address of your site, such as " SITEPROP_EXAMPLE_HOST ", without a port number."},
    {kIdSitePropPort,
     "Enter the Port number given to you by your hosting provider. If Port number not available, keep it as blank."},
    {kIdSitePropUser, "Enter the username given to you by your hosting provider."},
    {kIdSitePropPassword, "Enter the password given to you by your hosting provider."},
    {kIdSitePropKind, "Select whether to use a plain FTP connection or a secure FTP connection over SSL/TLS."},
    {kIdSitePropRememberPassword, "Tick this option if you want the system to remember the password for this site."},
};

const char kAlwaysTip[] =
    "If you want RavelinFTP to use a specific folder always on every connection to this site then tick this option.";
const LMacWindow::ToolListItem kAdvancedTips[] = {
    {kIdAdvPropLabel,
     "A name for the site you are setting up.  This can be anything that will help you remember the site."},
    {kIdAdvPropRemoteRecent,
     "RavelinFTP can remember the remote folder you used on the last connection to this site. If you want RavelinFTP "
     "to restore this folder on every connection to this site then tick this option."},
    {kIdAdvPropRemoteAlways, kAlwaysTip},
    {kIdAdvPropLocalAlways, kAlwaysTip},
    {kIdAdvPropLocalRecent,
     "RavelinFTP can remember the local folder you used on the last connection to this site. If you want RavelinFTP "
     "to restore this folder on every connection to this site then tick this option."},
};

// The kind of a stored record: the first of the three flags that is set.
int KindOfRecord(LSharedSettingsRecord& r)
{
    char flag[260];
    const char* fields[] = {"UseExplicitSSL", "UseImplicitSSL", "UseSFTP"};
    for (int i = 0; i < 3; ++i)
        if (r.GetString(fields[i], "", flag) && LFtpAccountFlagOn(flag))
            return i + 1;
    return kLSiteKindStandard;
}

// Finds the edited record: the one the caller named, else the last record of the label and server
// whose user name is the given one ("anonymous" for none).
void FindEditedRecord()
{
    LSharedSettingsRecord none;
    LSPGeneralPage::srUser = none;
    if (LSPGeneralPage::szRecordPath[0] && LFtpAccountPathExists(LSPGeneralPage::szRecordPath)) {
        LSPGeneralPage::srUser.SetKeyPath(LSPGeneralPage::szRecordPath);
        return;
    }
    const char* user = LSPGeneralPage::szUserName[0] ? LSPGeneralPage::szUserName : "anonymous";
    std::vector<LFtpSiteEntry> records;
    LFtpSiteListLabel(LSPGeneralPage::szPrimaryKey, records);
    for (const LFtpSiteEntry& e : records)
        if (strcmp(e.server, LSPGeneralPage::szServer) == 0 && strcmp(e.userName, user) == 0)
            LSPGeneralPage::srUser.SetKeyPath(e.recordPath);
}

// A folder the local file system has, also given as a file URL.
bool LocalFolderUsable(const char* text)
{
    if (!text[0])
        return false;
    if (LFile::TestFolderExists(text))
        return true;
    return strncmp(text, "file://", 7) == 0 && text[7] == '/' && LFile::TestFolderExists(text + 7);
}

// When the edited record is the current site, the current site's keys follow it to its new
// label, server and user, so that its recent folders and counters are still kept.
void FollowCurrentSite(const char* oldLabel, const char* oldServer, const char* oldUser, const LSiteSaveInput& in)
{
    if (!oldLabel[0] || !oldServer[0])
        return;
    char label[260], server[260], user[260];
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_LABEL, "", label);
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_SERVER, "", server);
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_USER, "", user);
    if (strcasecmp(label, oldLabel) != 0 || strcasecmp(server, oldServer) != 0 || strcasecmp(user, oldUser) != 0)
        return;
    LUserSettingSetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_LABEL, in.label);
    LUserSettingSetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_SERVER, in.server);
    LUserSettingSetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_USER, in.userName);
}

}  // namespace

// ---- General page ----

void LSPGeneralPage::InitDialog()
{
    TextPromptSet(kIdSitePropServer, SITEPROP_EXAMPLE_HOST);
    TextPromptSet(kIdSitePropUser, "e.g. anonymous");
    SetTextLimit(kIdSitePropPort, 5);
    AddTools(tips, kGeneralTips, sizeof kGeneralTips / sizeof kGeneralTips[0], nullptr, 0);
    PDLAddString(kIdSitePropKind, "Use standard FTP");
    PDLAddString(kIdSitePropKind, "Use explict SSL/TLS FTP");
    PDLAddString(kIdSitePropKind, "Use implicit SSL/TLS FTP");
    PDLAddString(kIdSitePropKind, "Using SFTP");
    PDLSetCurSel(kIdSitePropKind, 0);
    HandleEditTextFocusLost(kIdSitePropServer, kCmdSitePropServerLeft);
    HandlePDLSelChange(kIdSitePropKind, kCmdSitePropKindChanged);
    HandleEditTextFocusLost(kIdSitePropPort, kCmdSitePropPortLeft);
    if (!szPrimaryKey[0]) {
        SetCheck(kIdSitePropRememberPassword, true);
        SetPortPrompt();
        return;
    }
    FindEditedRecord();
    if (srUser.IsValid()) {
        char server[260], user[260], password[260], flag[260];
        srUser.GetString("Server", "", server);
        char* colon = strchr(server, ':');
        char port[260] = {};
        if (colon) {
            SitePropCopy(port, colon + 1);
            LStringTrimWhiteSpace(port);
            *colon = 0;
        }
        SetText(kIdSitePropServer, server);
        SetText(kIdSitePropPort, port);
        srUser.GetString("UserName", "", user);
        SetText(kIdSitePropUser, szUserName[0] && !szRecordPath[0] ? szUserName : user);
        srUser.GetPassword("Password", "", password);
        SetPasswordText(kIdSitePropPassword, password);
        memset(password, 0, sizeof password);
        srUser.GetString("RemP", "", flag);
        SetCheck(kIdSitePropRememberPassword, LFtpAccountFlagOn(flag));
        PDLSetCurSel(kIdSitePropKind, KindOfRecord(srUser));
    }
    SetPortPrompt();
}

void LSPGeneralPage::SetPortPrompt()
{
    static const char* const prompts[] = {"Default: 21", "Default: 21", "Default: 990", "Default: 22"};
    int kind = PDLGetCurSel(kIdSitePropKind);
    TextPromptSet(kIdSitePropPort, prompts[kind >= 0 && kind < 4 ? kind : 0]);
}

void LSPGeneralPage::KindChanged()
{
    SetPortPrompt();
    char port[260];
    GetTextAndTrim(kIdSitePropPort, port);
    if (!port[0]) {
        SetText(kIdSitePropPort, "");
        return;
    }
    int kind = PDLGetCurSel(kIdSitePropKind);
    const char* standard = nullptr;
    if (kind == kLSiteKindStandard)
        standard = "a standard FTP connection";
    else if (kind == kLSiteKindExplicitTLS)
        standard = "explicit SSL/TLS";
    const char* defaultPort = standard ? "21" : "990";
    if (kind == kLSiteKindSFTP || strcmp(port, defaultPort) == 0)
        return;
    LAlert alert(contentView, "", "Confirm Port");
    if (standard)
        alert.text.sprintf("The default port for %s is 21. Do you want to use the default port?", standard);
    else
        alert.text.Append("The default port for implicit SSL/TLS is 990. Do you want to use the default port?");
    snprintf(alert.button1, sizeof alert.button1, "Use default, %s", defaultPort);
    snprintf(alert.button2, sizeof alert.button2, "Keep %s", port);
    if (alert._Run() == 1)
        SetText(kIdSitePropPort, defaultPort);
}

void LSPGeneralPage::PortLeft()
{
    char port[260];
    GetTextAndTrim(kIdSitePropPort, port);
    if (PDLGetCurSel(kIdSitePropKind) == kLSiteKindImplicitTLS || strcmp(port, "990") != 0)
        return;
    LAlert alert(contentView, "Port 990 is usually used for implicit SSL, do you want to use it?", "Confirm FTP Method");
    SitePropCopy(alert.button1, "Use implicit SSL/TLS");
    SitePropCopy(alert.button2, "Don't change");
    if (alert._Run() == 1) {
        PDLSetCurSel(kIdSitePropKind, kLSiteKindImplicitTLS);
        SetPortPrompt();
    }
}

void LSPGeneralPage::BrowseRemote()
{
    char typed[260], port[260];
    GetTextAndTrim(kIdSitePropServer, typed);
    if (!typed[0]) {
        if (pSheet)
            [pSheet->tabView selectTab:0];
        BubbleTipShow(bubbleTip, kIdSitePropServer, kSitePropServerBadTip, 0, "FTP Server Required");
        return;
    }
    GetTextAndTrim(kIdSitePropPort, port);
    char server[260], user[260], password[260], folder[260];
    if (port[0])
        snprintf(server, sizeof server, "%s:%s", typed, port);
    else
        SitePropCopy(server, typed);
    GetText(kIdSitePropUser, user);
    GetPasswordText(kIdSitePropPassword, password);
    pAdvanced->GetText(kIdAdvPropRemoteFolder, folder);
    const int kind = PDLGetCurSel(kIdSitePropKind);
    if (LFtpBrowseDirectory(pAdvanced->contentView, server, user, password, folder, kind != kLSiteKindStandard,
                            kind == kLSiteKindImplicitTLS))
        pAdvanced->SetText(kIdAdvPropRemoteFolder, folder);
    memset(password, 0, sizeof password);
}

void LSPGeneralPage::Command(int id, int code)
{
    switch (id) {
    case kCmdSitePropServerLeft:
        return;
    case kCmdSitePropKindChanged:
        KindChanged();
        return;
    case kCmdSitePropPortLeft:
        PortLeft();
        return;
    case kIdAdvPropRemoteBrowse:
        BrowseRemote();
        return;
    case kIdAdvPropLocalBrowse: {
        char start[260], chosen[260];
        pAdvanced->GetTextAndTrim(kIdAdvPropLocalFolder, start);
        LBrowseFolderFlags flags;
        if (LFile::BrowseFolder(pAdvanced->contentView, chosen, "Select local folder", flags, nullptr, start))
            pAdvanced->SetText(kIdAdvPropLocalFolder, chosen);
        return;
    }
    default:
        LPropertyPage::Command(id, code);
    }
}

void LSPGeneralPage::CmHelp() { LOpenHelpPage(contentView, "siteprop"); }

bool LSPGeneralPage::Refuse(LPropertyPage* page, int id, const char* text, const char* title)
{
    refusal.page = page;
    refusal.id = id;
    refusal.text = text;
    refusal.title = title;
    return false;
}

bool LSPGeneralPage::CmOk()
{
    refusal = Refusal();
    LSPAdvancedPage& adv = *pAdvanced;
    const bool opened = adv.Opened();

    // 1. The label.
    char typedLabel[260] = {};
    if (opened)
        adv.GetTextAndTrim(kIdAdvPropLabel, typedLabel);
    LSiteSaveInput in;
    switch (LSiteChooseLabel(typedLabel, szPrimaryKey, in.label)) {
    case kLSiteLabelSlash:
        return Refuse(&adv, kIdAdvPropLabel, "The site label cannot have slashes in it.", "Bad Label");
    case kLSiteLabelExists:
        return Refuse(&adv, kIdAdvPropLabel, "Please enter a site name that does not already exist.",
                      "Site Name Already Exists");
    default:
        break;
    }
    // Only the letter case changed while the label holds other records: they keep one spelling.
    if (szPrimaryKey[0] && strcasecmp(in.label, szPrimaryKey) == 0 && strcmp(in.label, szPrimaryKey) != 0) {
        std::vector<LFtpSiteEntry> records;
        LFtpSiteListLabel(szPrimaryKey, records);
        if (records.size() > (srUser.IsValid() ? 1u : 0u))
            SitePropCopy(in.label, szPrimaryKey);
    }

    // 2. The server, its port and an address path.
    char typed[260], port[260], stripped[260], addressPath[260];
    GetText(kIdSitePropServer, typed);
    GetTextAndTrim(kIdSitePropPort, port);
    LSiteServerResult server = LSiteParseServer(typed, port, stripped, in.server, addressPath);
    if (server == kLSiteServerEmpty)
        return Refuse(this, kIdSitePropServer, kSitePropServerRequiredTip, "FTP Server Required");
    SetText(kIdSitePropServer, stripped);
    if (server != kLSiteServerOk)
        return Refuse(this, kIdSitePropServer, kSitePropServerBadTip, "FTP Server Required");

    // 3. User and password.
    GetTextAndTrim(kIdSitePropUser, in.userName);
    GetPasswordTextAndTrim(kIdSitePropPassword, in.password);
    if (!in.password[0])
        SetCheck(kIdSitePropRememberPassword, false);
    if (!in.userName[0])
        SitePropCopy(in.userName, "anonymous");
    in.rememberPassword = GetCheck(kIdSitePropRememberPassword);
    in.kind = PDLGetCurSel(kIdSitePropKind);
    if (in.kind < 0 || in.kind > kLSiteKindSFTP)
        in.kind = kLSiteKindStandard;

    // 5 to 7. The folders: from the page when it was opened, else as the edited record has them.
    if (opened) {
        adv.GetTextAndTrim(kIdAdvPropRemoteFolder, in.directory);
        if (!in.directory[0])
            SitePropCopy(in.directory, "/");
        in.useRecentRemote = adv.GetRadioCheck(kIdAdvPropRemoteRecent);
        if (!in.useRecentRemote && addressPath[0] && in.directory[0] && strcasecmp(addressPath, in.directory) != 0)
            return Refuse(&adv, kIdAdvPropRemoteFolder,
                          "The directory you specified at the server address is different from the remote directory "
                          "path",
                          "Different Directories");
        adv.GetTextAndTrim(kIdAdvPropLocalFolder, in.localDirectory);
        if (!LocalFolderUsable(in.localDirectory))
            return Refuse(&adv, kIdAdvPropLocalFolder, "Please select a valid folder.", "Invalid Folder");
        in.useRecentLocal = adv.GetRadioCheck(kIdAdvPropLocalRecent);
    } else if (srUser.IsValid()) {
        char flag[260];
        srUser.GetString("Directory", "/", in.directory);
        srUser.GetString("LocalDirectory", "/", in.localDirectory);
        srUser.GetString("UseRecentRemote", "", flag);
        in.useRecentRemote = strcmp(flag, "0") != 0;
        srUser.GetString("UseRecentLocal", "", flag);
        in.useRecentLocal = strcmp(flag, "0") != 0;
    }
    if (addressPath[0]) {
        SitePropCopy(in.directory, addressPath);
        in.useRecentRemote = false;
        if (opened) {
            adv.SetText(kIdAdvPropRemoteFolder, addressPath);
            adv.SetRadioCheck(kIdAdvPropRemoteAlways, true);
            adv.SetRadioCheck(kIdAdvPropRemoteRecent, false);
        }
    }

    // 8 to 10. The record.
    char oldServer[260] = {}, oldUser[260] = {};
    if (srUser.IsValid()) {
        SitePropCopy(in.recordPath, srUser.keyPath);
        srUser.GetString("Server", "", oldServer);
        srUser.GetString("UserName", "", oldUser);
    }
    char savedPath[260];
    if (!LSiteSaveRecord(in, savedPath)) {
        LOGWARNF("The site \"%s\" could not be saved.", in.label);
        return Refuse(this, kIdSitePropServer, "The site could not be saved.", "Site Not Saved");
    }
    srUser.SetKeyPath(savedPath);
    SitePropCopy(szFinishLabel, in.label);
    FollowCurrentSite(szPrimaryKey, oldServer, oldUser, in);

    // 11. The connection test, on the folder the record now starts in.
    RunConnectionTest(in.useRecentRemote ? "/" : in.directory);
    return true;
}

void LSPGeneralPage::RunConnectionTest(const char* remoteFolder)
{
    char typed[260], port[260], stripped[260], server[260], addressPath[260], user[260], password[260];
    GetText(kIdSitePropServer, typed);
    GetTextAndTrim(kIdSitePropPort, port);
    if (LSiteParseServer(typed, port, stripped, server, addressPath) != kLSiteServerOk) {
        BubbleTipShow(bubbleTip, kIdSitePropServer, kSitePropServerBadTip, 0, "FTP Server Required");
        return;
    }
    GetTextAndTrim(kIdSitePropUser, user);
    if (!user[0])
        SitePropCopy(user, "anonymous");
    GetPasswordText(kIdSitePropPassword, password);
    if (strcasecmp(user, "anonymous") == 0 && !password[0])
        SitePropCopy(password, kLFtpAnonymousPassword);
    const int kind = PDLGetCurSel(kIdSitePropKind);
    NSView* owner = pSheet ? pSheet->contentView : contentView;
    LFtpTestReadWrite(owner, server, user, password, remoteFolder, kind != kLSiteKindStandard,
                      kind == kLSiteKindImplicitTLS);
    memset(password, 0, sizeof password);
}

// ---- Advanced page ----

void LSPAdvancedPage::InitDialog()
{
    char documents[260] = {};
    LFile::GetUserDocumentsFolder(documents);
    TextPromptSet(kIdAdvPropRemoteFolder, "eg. /var/www/html");
    TextPromptSet(kIdAdvPropLocalFolder, documents);
    SetText(kIdAdvPropLocalFolder, documents);
    AddTools(tips, kAdvancedTips, sizeof kAdvancedTips / sizeof kAdvancedTips[0], nullptr, 0);
    LSharedSettingsRecord& r = LSPGeneralPage::srUser;
    if (LSPGeneralPage::szPrimaryKey[0]) {
        SetText(kIdAdvPropLabel, LSPGeneralPage::szPrimaryKey);
        char flag[260] = {}, folder[260] = "/", local[260] = "/";
        bool recentRemote = true, recentLocal = true;
        if (r.IsValid()) {
            r.GetString("UseRecentRemote", "", flag);
            recentRemote = strcmp(flag, "0") != 0;
            r.GetString("Directory", "/", folder);
            r.GetString("UseRecentLocal", "", flag);
            recentLocal = strcmp(flag, "0") != 0;
            r.GetString("LocalDirectory", "/", local);
        }
        SetRadioCheck(kIdAdvPropRemoteRecent, recentRemote);
        SetRadioCheck(kIdAdvPropRemoteAlways, !recentRemote);
        SetText(kIdAdvPropRemoteFolder, folder);
        SetRadioCheck(kIdAdvPropLocalRecent, recentLocal);
        SetRadioCheck(kIdAdvPropLocalAlways, !recentLocal);
        SetText(kIdAdvPropLocalFolder, local);
    } else {
        SetRadioCheck(kIdAdvPropRemoteRecent, true);
        SetRadioCheck(kIdAdvPropRemoteAlways, false);
        SetRadioCheck(kIdAdvPropLocalRecent, true);
        SetRadioCheck(kIdAdvPropLocalAlways, false);
        if (pGeneral)
            pGeneral->SetCheck(kIdSitePropRememberPassword, true);
    }
}

void LSPAdvancedPage::EnableControls()
{
    const bool remote = GetRadioCheck(kIdAdvPropRemoteAlways);
    const bool local = GetRadioCheck(kIdAdvPropLocalAlways);
    EnableControl(kIdAdvPropRemoteFolder, remote);
    EnableControl(kIdAdvPropRemoteBrowse, remote);
    EnableControl(kIdAdvPropLocalFolder, local);
    EnableControl(kIdAdvPropLocalBrowse, local);
}

void LSPAdvancedPage::Command(int id, int code)
{
    if (pGeneral)
        pGeneral->Command(id, code);
}

void LSPAdvancedPage::CmHelp() { LOpenHelpPage(contentView, "advprop"); }

// ---- The sheet ----

LSitePropertySheet* LSitePropertySheet::pOpen = nullptr;

void LSitePropertySheet::InitDialog()
{
    LPropertySheet::InitDialog();
    SetButtonText(kCmdOk, LSPGeneralPage::szPrimaryKey[0] ? "Save Site" : "Add Site");
}

bool LSitePropertySheet::CmOk()
{
    if (LPropertySheet::CmOk())
        return true;
    // A refusal points at a control: its page is shown first.
    LSPGeneralPage::Refusal& r = pGeneral->refusal;
    if (r.page) {
        for (int i = 0; i < PageCount(); ++i)
            if (PageAt(i) == r.page)
                [tabView selectTab:i];
        r.page->BubbleTipShow(r.page->bubbleTip, r.id, r.text, 0, r.title);
        r.page->SetFocus(r.id);
    }
    return false;
}

namespace {

const char* RunSheet(NSView* parentView)
{
    szFinishLabel[0] = 0;
    LSitePropertySheet sheet;
    LSPGeneralPage general;
    LSPAdvancedPage advanced;
    general.pAdvanced = &advanced;
    advanced.pGeneral = &general;
    sheet.pGeneral = &general;
    sheet.pAdvanced = &advanced;
    static const LDialog::OpenGenData generalData("FTP Site Properties", 652, 296, DlgGendlgSITEPROP<LDialog>, false);
    static const LDialog::OpenGenData advancedData("Advanced Properties", 652, 326, DlgGendlgADVPROP<LDialog>, false);
    sheet.AddPage(general, generalData, "FTP Site Properties");
    sheet.AddPage(advanced, advancedData, "Advanced Properties");
    LSitePropertySheet::pOpen = &sheet;
    const bool ok = sheet.Open(parentView, LSPGeneralPage::szPrimaryKey[0] ? "Site Properties" : "Add New Site", 0);
    LSitePropertySheet::pOpen = nullptr;
    general.BubbleTipHide(general.bubbleTip);
    advanced.BubbleTipHide(advanced.bubbleTip);
    LSharedSettingsRecord none;
    LSPGeneralPage::srUser = none;
    return ok && szFinishLabel[0] ? szFinishLabel : nullptr;
}

}  // namespace

const char* SitePropertiesDlg(NSView* parentView, const char* label, const char* server, const char* user)
{
    SitePropCopy(LSPGeneralPage::szPrimaryKey, label);
    SitePropCopy(LSPGeneralPage::szServer, server);
    SitePropCopy(LSPGeneralPage::szUserName, user);
    LSPGeneralPage::szRecordPath[0] = 0;
    return RunSheet(parentView);
}

const char* SitePropertiesDlgForRecord(NSView* parentView, const LFtpSiteEntry& site)
{
    SitePropCopy(LSPGeneralPage::szPrimaryKey, site.label);
    SitePropCopy(LSPGeneralPage::szServer, site.server);
    SitePropCopy(LSPGeneralPage::szUserName, site.userName);
    SitePropCopy(LSPGeneralPage::szRecordPath, site.recordPath);
    return RunSheet(parentView);
}
