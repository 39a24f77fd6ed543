#include "LQuickConnectDlg.h"

#include <string.h>

#include "DlgGendlgQUICKCONNECT.h"
#include "QuickConnectSite.h"
#include "services/LHelpPages.h"

const char kQuickConnectBadServerTip[] =
    "Please type the server as a domain name, such as ftp.example.com, or as a dotted IP address, such as "
    "192.168.1.20.";
const char kQuickConnectNoPasswordTip[] =
    "You have selected to remember your password but have not provided one. Please enter a valid password for the "
    "ftp account. If you don't know what it is, speak to the administrator of the FTP server.";

namespace {

void BuildQuickConnect(LDialog& d, int x0, int y0, bool withButtons) { DlgGendlgQUICKCONNECT(d, x0, y0, withButtons); }

const LMacWindow::ToolListItem kQuickConnectTips[] = {
    {kIdQuickServer,
     "Enter the internet address of your site, such as ftp.example.com, without a port number or a prefix such as "
     "ftp://."},
    {kIdQuickPort,
     "Enter the Port number given to you by your hosting provider. If Port number not available, keep it as blank."},
    {kIdQuickUser, "Enter the username given to you by your hosting provider."},
    {kIdQuickPassword, "Enter the password given to you by your hosting provider."},
    {kIdQuickSecure, "Select whether to use a plain FTP connection or a secure FTP connection over SSL/TLS."},
    {kIdQuickSavePassword, "Tick this option if you want the system to remember the password for this site."},
    {kIdQuickSaveConnection, "Tick this option if you want to save the connection."},
};

}  // namespace

const LDialogGenData& LQuickConnectDlg::GenData()
{
    static const LDialog::OpenGenData data("Quick Connect", 480, 277, BuildQuickConnect, false);
    return data;
}

void LQuickConnectDlg::InitDialog()
{
    bSaved = false;
    SetButtonText(kCmdOk, "Connect");
    SetTextLimit(kIdQuickPort, 5);
    PDLAddString(kIdQuickSecure, "Use standard FTP");
    PDLAddString(kIdQuickSecure, "Use explict SSL/TLS FTP");
    PDLAddString(kIdQuickSecure, "Use implicit SSL/TLS FTP");
    PDLSetCurSel(kIdQuickSecure, 0);
    TextPromptSet(kIdQuickServer, "ftp.example.com");
    TextPromptSet(kIdQuickPort, "e.g. 21, or 990 Implicit SSL");
    AddTools(tips, kQuickConnectTips, sizeof kQuickConnectTips / sizeof kQuickConnectTips[0], nullptr, 0);
}

void LQuickConnectDlg::EnableControls()
{
    EnableControl(kIdQuickServer, true);
    EnableControl(kIdQuickUser, true);
    EnableControl(kIdQuickPassword, true);
    EnableControl(kIdQuickSavePassword, GetCheck(kIdQuickSaveConnection));
}

bool LQuickConnectDlg::CmOk()
{
    char typedServer[260], typedPort[260], typedUser[260], typedPassword[260];
    GetTextAndTrim(kIdQuickServer, typedServer);
    GetTextAndTrim(kIdQuickPort, typedPort);
    GetTextAndTrim(kIdQuickUser, typedUser);
    GetPasswordTextAndTrim(kIdQuickPassword, typedPassword);
    LQuickConnectFields fields;
    fields.server = typedServer;
    fields.port = typedPort;
    fields.user = typedUser;
    fields.password = typedPassword;
    fields.saveConnection = GetCheck(kIdQuickSaveConnection);
    // "Save Password" counts only while it can be ticked.
    fields.savePassword = fields.saveConnection && GetCheck(kIdQuickSavePassword);
    fields.secureChoice = PDLGetCurSel(kIdQuickSecure);
    LQuickConnectSite site;
    LQuickConnectRefusal result = LQuickConnectMakeSite(fields, site);
    memset(typedPassword, 0, sizeof typedPassword);
    switch (result) {
    case kLQuickConnectAccepted:
        break;
    case kLQuickConnectBadServer:
        BubbleTipShow(bubbleTip, kIdQuickServer, kQuickConnectBadServerTip, 0, nullptr);
        return false;
    case kLQuickConnectNoPassword:
        BubbleTipShow(bubbleTip, kIdQuickPassword, kQuickConnectNoPasswordTip, 0, nullptr);
        return false;
    default:
        BubbleTipShow(bubbleTip, kIdQuickSaveConnection, "The connection could not be saved.", 0, nullptr);
        return false;
    }
    memcpy(server, site.server, sizeof server);
    memcpy(userName, site.user, sizeof userName);
    memcpy(password, site.password, sizeof password);
    memcpy(label, site.label, sizeof label);
    memset(site.password, 0, sizeof site.password);
    bSaved = site.saved;
    bSecure = site.secure;
    bImplicitSSL = site.implicitTLS;
    return true;
}

void LQuickConnectDlg::CmHelp() { LOpenHelpPage(contentView, "quickconnect"); }
