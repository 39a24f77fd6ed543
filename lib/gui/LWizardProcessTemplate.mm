#include "gui/LWizardProcessTemplate.h"

#include <string.h>

static void Build(LDialog& d, int x0, int y0, bool withButtons) { DlgGendlgWIZARDPROCESS<LDialog>(d, x0, y0, withButtons); }

const LDialogGenData& LWizardProcessGenData()
{
    static LDialogGenData data = [] {
        LDialogGenData g;
        g.width = 608;
        g.height = 144;
        strncpy(g.caption, "WizardProcess", sizeof g.caption - 1);
        g.closable = false;
        g.builder = Build;
        return g;
    }();
    return data;
}
