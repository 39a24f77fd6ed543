// The generated layout of the options sheet's "General" page: the three FTP option boxes at fixed
// rectangles in points from (x0, y0). A page has no button row.
#pragma once

#include "gui/LDialog.h"

enum : int {
    kIdGeneralFtpGroup = 8600,
    kIdGeneralFtpRetry = 8603,
    kIdGeneralFtpNoSpaces = 8606,
    kIdGeneralFtpLowerCase = 8607,
};

template <class D>
void DlgGendlgGENERAL(D& d, int x0, int y0, bool withButtons)
{
    (void)withButtons;
    d.AddGroup(kIdGeneralFtpGroup, "FTP Options", x0 + 18, y0 + 14, 488, 140);
    d.AddCheckBox(kIdGeneralFtpRetry, "Retry FTP connection up to 5 times on failure", x0 + 30, y0 + 56, 462, 21);
    d.AddCheckBox(kIdGeneralFtpNoSpaces, "Replace spaces with underscores in uploaded filenames", x0 + 30, y0 + 82, 462,
                  21);
    d.AddCheckBox(kIdGeneralFtpLowerCase, "Convert uploaded filenames to lower case", x0 + 30, y0 + 108, 462, 21);
}
