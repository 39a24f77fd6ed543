// The options sheet's "FTP Proxy" page: the proxy kind (LFtpProxyType) and the proxy's host,
// user name and password (the password enciphered in the settings). Inputs a kind does not use
// are greyed but keep their text, which OK writes back.
#pragma once

#include "gui/LPropertyPage.h"

class LProxyPage : public LPropertyPage {
public:
    void InitDialog() override;
    // Writes the selected kind (0 when none is selected) with the three inputs as they are;
    // always accepts.
    bool CmOk() override;
    // "None" greys the three inputs and their labels; "OPEN" and "User@Site (no proxy login)"
    // grey the user name and password.
    void EnableControls() override;
    void CmHelp() override;

    static const LDialogGenData& GenData();  // "FTP Proxy", 524 x 378 points

    // The kind of the selected radio button, 0 when none is.
    int SelectedKind() const;
};
