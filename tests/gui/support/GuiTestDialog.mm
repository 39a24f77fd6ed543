#include "gui/support/GuiTestDialog.h"

#include "gui/LControlFlags.h"

void DlgGendlgTESTLOGIN(LDialog& d, int x0, int y0, bool withButtons)
{
    LStaticFlags label;
    d.AddStatic(kTestLoginLabel, "User name:", label, x0 + 20, y0 + 20, 90, 17);
    LInputFlags input;
    d.AddInput(kTestLoginEdit, input, x0 + 115, y0 + 18, 180);
    d.AddHLine(9501, x0 + 20, y0 + 70, 280);
    if (!withButtons) return;
    d.AddOk(x0 + 200, y0 + 85, 96);
    d.AddCancel(x0 + 100, y0 + 85, 96);
}
