// The options sheet's "General" page: retry a failed connection, and the two upload-name options
// (spaces to underscores, lower case), each the setting of the same name in "Settings".
#pragma once

#include "gui/LPropertyPage.h"

class LGeneralPage : public LPropertyPage {
public:
    void InitDialog() override;
    // Writes FtpRetry, FtpNoSpaces and FtpLowerCase as "1" or "0"; always accepts.
    bool CmOk() override;
    void EnableControls() override {}
    void CmHelp() override;

    static const LDialogGenData& GenData();  // "General", 524 x 164 points

private:
    LMacWindow::LToolTip tips;
};
