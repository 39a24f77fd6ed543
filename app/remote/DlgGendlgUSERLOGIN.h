// The generated layout of the log-on prompt: controls at fixed rectangles in points from
// (x0, y0); the Help, OK and Cancel buttons only when asked.
#pragma once

#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"

// These ids overlap the quick-connect dialog's numbers with other meanings (104 is the server
// here, the port there), so they identify a control only within this prompt.
enum : int {
    kIdLoginIntro = 102,
    kIdLoginServerLabel = 105,
    kIdLoginServer = 104,
    kIdLoginUserLabel = 108,
    kIdLoginUser = 107,
    kIdLoginPasswordLabel = 110,
    kIdLoginPassword = 109,
};

template <class D>
void DlgGendlgUSERLOGIN(D& d, int x0, int y0, bool withButtons)
{
    LStaticFlags label;
    LInputFlags readOnly;
    // Server and user share this flag and are shown for reference; the password is the one input
    // that can be edited.
    readOnly.readOnly = 1;
    LInputFlags password;
    password.password = 1;
    d.AddStatic(kIdLoginIntro, "Please type the password", label, x0 + 18, y0 + 14, 444, 21);
    d.AddStatic(kIdLoginServerLabel, "for the ftp site:", label, x0 + 18, y0 + 42, 214, 21);
    d.AddInput(kIdLoginServer, readOnly, x0 + 240, y0 + 40, 222);
    d.AddStatic(kIdLoginUserLabel, "Username:", label, x0 + 18, y0 + 74, 214, 21);
    d.AddInput(kIdLoginUser, readOnly, x0 + 240, y0 + 72, 222);
    d.AddStatic(kIdLoginPasswordLabel, "Password:", label, x0 + 18, y0 + 106, 214, 21);
    d.AddInput(kIdLoginPassword, password, x0 + 240, y0 + 104, 222);
    // Inputs start at 40, 72 and 104, and one more step of 32 gives the separator's 136; the
    // buttons follow 16 points below.
    d.AddHLine(kIdButtonRowSeparator, x0 + 18, y0 + 136, 444);
    if (!withButtons)
        return;
    d.AddHelp(x0 + 18, y0 + 152);
    d.AddOk(x0 + 362, y0 + 152, 100);
    d.AddCancel(x0 + 248, y0 + 152, 100);
}
