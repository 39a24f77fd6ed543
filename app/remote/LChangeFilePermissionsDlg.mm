#include "LChangeFilePermissionsDlg.h"

#include "gui/LControlFlags.h"
#include "services/LHelpPages.h"

namespace {

const int kChangePermsRowFirstBox[3] = {kChangePermsOwnerRead, kChangePermsGroupRead, kChangePermsOtherRead};

}  // namespace

void DlgGendlgCHANGEFILEPERMS(LDialog& d, int x0, int y0, bool withButtons)
{
    LStaticFlags label;
    d.AddStatic(104, "Read", label, x0 + 130, y0 + 14, 106, 21);
    d.AddStatic(105, "Write", label, x0 + 242, y0 + 14, 107, 21);
    d.AddStatic(106, "Execute", label, x0 + 355, y0 + 14, 107, 21);
    const char* rows[3] = {"Owner: ", "Group: ", "Public:"};
    const int labels[3] = {108, 113, 118};
    for (int r = 0; r < 3; r++) {
        int y = y0 + 40 + 26 * r;
        d.AddStatic(labels[r], rows[r], label, x0 + 18, y, 106, 21);
        d.AddCheckBox(kChangePermsRowFirstBox[r], "", x0 + 130, y, 106, 21);
        d.AddCheckBox(kChangePermsRowFirstBox[r] + 1, "", x0 + 242, y, 107, 21);
        d.AddCheckBox(kChangePermsRowFirstBox[r] + 2, "", x0 + 355, y, 107, 21);
    }
    d.AddHLine(9501, x0 + 18, y0 + 118, 444);
    if (!withButtons) return;
    d.AddHelp(x0 + 18, y0 + 134);
    d.AddCancel(x0 + 248, y0 + 134, 100);
    d.AddOk(x0 + 362, y0 + 134, 100);
}

void LChangeFilePermissionsDlg::InitDialog()
{
    CenterDialog();
    const unsigned char digits[3] = {owner, group, other};
    for (int r = 0; r < 3; r++) {
        SetCheck(kChangePermsRowFirstBox[r], (digits[r] & 4) != 0);
        SetCheck(kChangePermsRowFirstBox[r] + 1, (digits[r] & 2) != 0);
        SetCheck(kChangePermsRowFirstBox[r] + 2, (digits[r] & 1) != 0);
    }
}

bool LChangeFilePermissionsDlg::CmOk()
{
    unsigned char* digits[3] = {&owner, &group, &other};
    for (int r = 0; r < 3; r++)
        *digits[r] = (unsigned char)((GetCheck(kChangePermsRowFirstBox[r]) ? 4 : 0) + (GetCheck(kChangePermsRowFirstBox[r] + 1) ? 2 : 0) +
                                     (GetCheck(kChangePermsRowFirstBox[r] + 2) ? 1 : 0));
    return true;
}

void LChangeFilePermissionsDlg::CmHelp() { LOpenHelpPage(contentView, "changefileperms"); }

bool LChangeFilePermissionsDlg::Ask(NSView* parentView)
{
    OpenGenData data("Change File Permissions", kChangePermsDlgWidth, kChangePermsDlgHeight,
                     DlgGendlgCHANGEFILEPERMS, true);
    return Open(parentView, data);
}
