// The generated layout of the quick-connect dialog: controls at fixed rectangles in points from
// (x0, y0); the Help, Connect and Cancel buttons only when asked.
#pragma once

#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"

// The numbers are the controls' identities, not their order: the layout below places them by
// rectangle, and most labels have a higher id than their field.
enum : int {
    kIdQuickServerLabel = 103,
    kIdQuickServer = 102,
    kIdQuickPortLabel = 105,
    kIdQuickPort = 104,
    kIdQuickUserLabel = 107,
    kIdQuickUser = 106,
    kIdQuickPasswordLabel = 109,
    kIdQuickPassword = 108,
    kIdQuickSavePasswordLabel = 111,
    kIdQuickSavePassword = 112,
    kIdQuickSaveConnectionLabel = 114,
    kIdQuickSaveConnection = 115,
    kIdQuickSecure = 116,
    kIdQuickSecureLabel = 117,
};

// D can be any class with the Add calls used here. Fields begin at x0 + 240 and end at x0 + 462,
// the separator's right edge (18 + 444). The text rows step by 32 points (14, 46, 78, 110), with
// each label 2 points lower than its input.
template <class D>
void DlgGendlgQUICKCONNECT(D& d, int x0, int y0, bool withButtons)
{
    LStaticFlags label;
    LInputFlags input;
    LInputFlags port;
    // Each special input has its own flags object, so the digit limit and the password setting do
    // not reach the server and user fields.
    port.numberOnly = 1;
    LInputFlags password;
    password.password = 1;
    d.AddStatic(kIdQuickServerLabel, "FTP Server:", label, x0 + 18, y0 + 16, 214, 21);
    d.AddInput(kIdQuickServer, input, x0 + 240, y0 + 14, 222);
    d.AddStatic(kIdQuickPortLabel, "Port:", label, x0 + 18, y0 + 48, 214, 21);
    d.AddInput(kIdQuickPort, port, x0 + 240, y0 + 46, 222);
    d.AddStatic(kIdQuickUserLabel, "Username:", label, x0 + 18, y0 + 80, 214, 21);
    d.AddInput(kIdQuickUser, input, x0 + 240, y0 + 78, 222);
    d.AddStatic(kIdQuickPasswordLabel, "Password: ", label, x0 + 18, y0 + 112, 214, 21);
    d.AddInput(kIdQuickPassword, password, x0 + 240, y0 + 110, 222);
    // The empty caption fills the label column beside the check box.
    d.AddStatic(kIdQuickSavePasswordLabel, "", label, x0 + 18, y0 + 142, 219, 21);
    d.AddCheckBox(kIdQuickSavePassword, "Save Password", x0 + 243, y0 + 142, 219, 21);
    d.AddStatic(kIdQuickSaveConnectionLabel, "", label, x0 + 18, y0 + 168, 219, 21);
    d.AddCheckBox(kIdQuickSaveConnection, "Save Connection", x0 + 243, y0 + 168, 219, 21);
    d.AddPullDownList(kIdQuickSecure, x0 + 240, y0 + 194, 222, 21);
    d.AddStatic(kIdQuickSecureLabel, "Secure FTP:", label, x0 + 18, y0 + 196, 221, 21);
    d.AddHLine(kIdButtonRowSeparator, x0 + 18, y0 + 224, 444);
    // The separator is already added here, so a caller without buttons still gets it.
    if (!withButtons)
        return;
    d.AddHelp(x0 + 18, y0 + 240);
    d.AddOk(x0 + 362, y0 + 240, 100, "Connect");
    // Cancel ends at x0 + 348, 14 points before Connect begins.
    d.AddCancel(x0 + 248, y0 + 240, 100);
}
