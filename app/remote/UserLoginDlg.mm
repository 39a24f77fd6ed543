#include "UserLoginDlg.h"

#include <stdio.h>
#include <string.h>

#include "DlgGendlgUSERLOGIN.h"
#include "services/LHelpPages.h"

namespace {

void BuildUserLogin(LDialog& d, int x0, int y0, bool withButtons) { DlgGendlgUSERLOGIN(d, x0, y0, withButtons); }

}  // namespace

UserLoginDlg::UserLoginDlg(const char* s, const char* u)
{
    snprintf(server, sizeof server, "%s", s ? s : "");
    snprintf(userName, sizeof userName, "%s", u ? u : "");
}

const LDialogGenData& UserLoginDlg::GenData()
{
    static const LDialog::OpenGenData data("User Login", 480, 189, BuildUserLogin, false);
    return data;
}

void UserLoginDlg::InitDialog()
{
    SetText(kIdLoginServer, server);
    SetText(kIdLoginUser, userName);
    SetFocus(kIdLoginPassword);
}

bool UserLoginDlg::CmOk()
{
    GetPasswordTextAndTrim(kIdLoginPassword, password);
    return true;
}

void UserLoginDlg::CmHelp() { LOpenHelpPage(contentView, "userlogin"); }

bool OpenUserLoginDlg(NSView* parentView, const char* server, const char* user, char* passwordOut)
{
    UserLoginDlg dialog(server, user);
    bool ok = dialog.Open(parentView, UserLoginDlg::GenData());
    if (ok)
        memcpy(passwordOut, dialog.password, sizeof dialog.password);
    memset(dialog.password, 0, sizeof dialog.password);
    return ok;
}
