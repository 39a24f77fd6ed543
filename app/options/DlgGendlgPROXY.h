// The generated layout of the options sheet's "FTP Proxy" page: the five proxy kinds, the
// proxy's host, user name and password, and the note, at fixed rectangles in points from
// (x0, y0). A page has no button row.
#pragma once

#include "gui/LControlFlags.h"
#include "gui/LDialog.h"

enum : int {
    kIdProxyTypeGroup = 9601,
    kIdProxyNone = 9603,  // kind 0; the kinds' buttons follow in order
    kIdProxySite = 9604,
    kIdProxyOpen = 9605,
    kIdProxyUserAtSite = 9606,
    kIdProxyLogOnUserAtSite = 9607,
    kIdProxySettingsGroup = 9608,
    kIdProxyHostLabel = 9610,
    kIdProxyHost = 9611,
    kIdProxyUserLabel = 9613,
    kIdProxyUser = 9614,
    kIdProxyPasswordLabel = 9616,
    kIdProxyPassword = 9617,
    kIdProxyNote = 9620,
};

template <class D>
void DlgGendlgPROXY(D& d, int x0, int y0, bool withButtons)
{
    (void)withButtons;
    LStaticFlags label;
    LInputFlags input;
    LInputFlags password;
    password.password = 1;
    d.AddGroup(kIdProxyTypeGroup, "FTP Proxy Type", x0 + 18, y0 + 14, 488, 176);
    d.AddRadioButton(kIdProxyNone, "None", x0 + 30, y0 + 56, 462, 21);
    d.AddRadioButton(kIdProxySite, "SITE (with proxy login)", x0 + 30, y0 + 82, 462, 21);
    d.AddRadioButton(kIdProxyOpen, "OPEN (no proxy login)", x0 + 30, y0 + 108, 462, 21);
    d.AddRadioButton(kIdProxyUserAtSite, "User@Site (no proxy login)", x0 + 30, y0 + 134, 462, 21);
    d.AddRadioButton(kIdProxyLogOnUserAtSite, "User@Site (with proxy login)", x0 + 30, y0 + 160, 462, 21);
    d.AddGroup(kIdProxySettingsGroup, "FTP Proxy Settings", x0 + 18, y0 + 200, 488, 126);
    d.AddStatic(kIdProxyHostLabel, "Proxy Host:", label, x0 + 30, y0 + 226, 228, 21);
    d.AddInput(kIdProxyHost, input, x0 + 264, y0 + 226, 228);
    d.AddStatic(kIdProxyUserLabel, "Proxy Username:", label, x0 + 30, y0 + 258, 228, 21);
    d.AddInput(kIdProxyUser, input, x0 + 264, y0 + 258, 228);
    d.AddStatic(kIdProxyPasswordLabel, "Proxy Password:", label, x0 + 30, y0 + 290, 228, 21);
    d.AddInput(kIdProxyPassword, password, x0 + 264, y0 + 290, 228);
    d.AddStatic(kIdProxyNote, "Note: This only works with plain, unencrypted FTP connections.", label, x0 + 18,
                y0 + 352, 488, 21);
}
