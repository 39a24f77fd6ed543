#include "LGeneralPage.h"

#include "DlgGendlgGENERAL.h"
#include "FtpCleanPath.h"
#include "LFTPAccountSettings.h"
#include "foundation/LSettings.h"
#include "services/LHelpPages.h"

namespace {

void BuildGeneralPage(LDialog& d, int x0, int y0, bool withButtons) { DlgGendlgGENERAL(d, x0, y0, withButtons); }

const LMacWindow::ToolListItem kGeneralPageTips[] = {
    {kIdGeneralFtpRetry, "Automatically retry connecting to a server when the initial attempt fails."},
    {kIdGeneralFtpNoSpaces, "Some older servers do not allow files with spaces."},
    {kIdGeneralFtpLowerCase, "Some older servers do not allow files with upper case file names."},
};

struct GeneralOption {
    int id;
    const char* name;
};
const GeneralOption kGeneralOptions[] = {
    {kIdGeneralFtpRetry, "FtpRetry"},
    {kIdGeneralFtpNoSpaces, "FtpNoSpaces"},
    {kIdGeneralFtpLowerCase, "FtpLowerCase"},
};

}  // namespace

const LDialogGenData& LGeneralPage::GenData()
{
    static const LDialog::OpenGenData data("General", 524, 164, BuildGeneralPage, false);
    return data;
}

void LGeneralPage::InitDialog()
{
    for (const GeneralOption& o : kGeneralOptions)
        SetCheck(o.id, LFtpOptionIsSet(o.name));
    AddTools(tips, kGeneralPageTips, sizeof kGeneralPageTips / sizeof kGeneralPageTips[0], nullptr, 0);
}

bool LGeneralPage::CmOk()
{
    for (const GeneralOption& o : kGeneralOptions)
        LUserSettingSetString(LFTP_SETTINGS_SECTION, o.name, GetCheck(o.id) ? "1" : "0");
    return true;
}

void LGeneralPage::CmHelp() { LOpenHelpPage(contentView, "general"); }
