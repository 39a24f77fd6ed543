// LChangeFilePermissionsDlg: nine check boxes (read, write, execute for owner, group and
// public) over three permission digits, set before the dialog opens and read after OK.
#pragma once

#include "gui/LDialog.h"

enum {
    kChangePermsDlgWidth = 480,  // points
    kChangePermsDlgHeight = 171,
    kChangePermsOwnerRead = 109,  // 110 write, 111 execute
    kChangePermsGroupRead = 114,  // 115, 116
    kChangePermsOtherRead = 119,  // 120, 121
};

// Adds the dialog's controls offset by (x0, y0) points; the buttons when asked.
void DlgGendlgCHANGEFILEPERMS(LDialog& dialog, int x0, int y0, bool withButtons);

class LChangeFilePermissionsDlg : public LDialog {
public:
    void InitDialog() override;
    bool CmOk() override;
    void CmHelp() override;

    // Opens the dialog over the window of parentView; true when closed with OK.
    bool Ask(NSView* parentView);

    unsigned char owner = 0, group = 0, other = 0;  // 0 to 7 each
};
