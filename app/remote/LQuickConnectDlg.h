// The quick-connect dialog: a server, port, user and password typed in, the TLS choice, and
// whether to save the connection (and its password) as a new site. After OK the fields hold what
// to connect to.
#pragma once

#include "gui/LDialog.h"
#include "gui/LWindow.h"

class LQuickConnectDlg : public LDialog {
public:
    void InitDialog() override;
    bool CmOk() override;
    void EnableControls() override;
    void CmHelp() override;

    static const LDialogGenData& GenData();  // "Quick Connect", 480 x 277 points

    char server[260] = {};  // the host, then ":" and the port when one was typed
    char userName[260] = {};
    char password[260] = {};
    char label[260] = {};
    bool bSaved = false;
    bool bSecure = false;
    bool bImplicitSSL = false;

private:
    LMacWindow::LToolTip tips;
};

// The bubble tip texts of OK's refusals.
extern const char kQuickConnectBadServerTip[];
extern const char kQuickConnectNoPasswordTip[];
