// The generated page of a wizard's process step: three status lines over a progress bar.
#pragma once

#include "gui/LControlFlags.h"
#include "gui/LDialog.h"

constexpr int kIdWizardProcessStatus1 = 15602;
constexpr int kIdWizardProcessStatus2 = 15603;
constexpr int kIdWizardProcessStatus3 = 15604;
constexpr int kIdWizardProcessBar = 15605;

// Adds the status lines and the bar at fixed rectangles in points offset by (x0, y0); never
// buttons.
template <class D>
void DlgGendlgWIZARDPROCESS(D& d, int x0, int y0, bool withButtons)
{
    (void)withButtons;
    LStaticFlags flags;
    d.AddStatic(kIdWizardProcessStatus1, "Progress1", flags, x0 + 34, y0 + 30, 540, 21);
    d.AddStatic(kIdWizardProcessStatus2, "Progress2", flags, x0 + 34, y0 + 56, 540, 21);
    d.AddStatic(kIdWizardProcessStatus3, "Progress3", flags, x0 + 34, y0 + 82, 540, 21);
    d.AddProgressBar(kIdWizardProcessBar, x0 + 34, y0 + 108, 540);
}

// 608 x 144 points, "WizardProcess", not closable.
const LDialogGenData& LWizardProcessGenData();
