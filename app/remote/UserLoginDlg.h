// The log-on prompt: "User Login" asks for the password of a server and user after the server
// refused the log-on. The server and user are shown read-only.
#pragma once

#include "gui/LDialog.h"

class UserLoginDlg : public LDialog {
public:
    UserLoginDlg(const char* server, const char* user);

    void InitDialog() override;
    bool CmOk() override;
    void CmHelp() override;

    static const LDialogGenData& GenData();  // "User Login", 480 x 189 points

    char server[260] = {};
    char userName[260] = {};
    char password[260] = {};  // the typed password, blanks trimmed, after OK
};

// Runs the prompt over the window of parentView; true with the typed password (260 bytes) on OK.
bool OpenUserLoginDlg(NSView* parentView, const char* server, const char* user, char* passwordOut);
