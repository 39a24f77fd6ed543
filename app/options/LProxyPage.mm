#include "LProxyPage.h"

#include <string.h>

#include "DlgGendlgPROXY.h"
#include "net/LFtpLogOn.h"
#include "services/LHelpPages.h"

namespace {

void BuildProxyPage(LDialog& d, int x0, int y0, bool withButtons) { DlgGendlgPROXY(d, x0, y0, withButtons); }

constexpr int kProxyKindCount = 5;  // the radio buttons kIdProxyNone + kind

bool ProxyKindLogsOn(int kind) { return kind != kLFtpProxyOpen && kind != kLFtpProxyUserAtHost; }

}  // namespace

const LDialogGenData& LProxyPage::GenData()
{
    static const LDialog::OpenGenData data("FTP Proxy", 524, 378, BuildProxyPage, false);
    return data;
}

int LProxyPage::SelectedKind() const
{
    for (int kind = 0; kind < kProxyKindCount; kind++)
        if (GetRadioCheck(kIdProxyNone + kind))
            return kind;
    return kLFtpProxyNone;
}

void LProxyPage::InitDialog()
{
    char host[260], user[260], password[260];
    LFtpProxyType kind = kLFtpProxyNone;
    LNetGetFtpProxySettings(host, user, password, kind);
    if (kind < 0 || kind >= kProxyKindCount)
        kind = kLFtpProxyNone;
    // The inputs get the stored values whatever the kind: with "None" they are only greyed, so
    // OK keeps them for a later change of kind.
    SetText(kIdProxyHost, host);
    SetText(kIdProxyUser, user);
    SetPasswordText(kIdProxyPassword, password);
    memset(password, 0, sizeof password);
    SetRadioCheck(kIdProxyNone + kind, true);
    EnableControls();
}

void LProxyPage::EnableControls()
{
    int kind = SelectedKind();
    bool host = kind != kLFtpProxyNone;
    bool logOn = host && ProxyKindLogsOn(kind);
    EnableControl(kIdProxyHostLabel, host);
    EnableControl(kIdProxyHost, host);
    EnableControl(kIdProxyUserLabel, logOn);
    EnableControl(kIdProxyUser, logOn);
    EnableControl(kIdProxyPasswordLabel, logOn);
    EnableControl(kIdProxyPassword, logOn);
}

bool LProxyPage::CmOk()
{
    char host[260], user[260], password[260];
    GetText(kIdProxyHost, host);
    GetText(kIdProxyUser, user);
    GetPasswordText(kIdProxyPassword, password);
    LNetSetFtpProxySettings(host, user, password, SelectedKind());
    memset(password, 0, sizeof password);
    return true;
}

void LProxyPage::CmHelp() { LOpenHelpPage(contentView, "proxy"); }
