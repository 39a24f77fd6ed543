// LRelatedProgramsPage: the wizard page that offers the related programs not installed yet, each
// with a check box, its title in bold and its description. In the install wizard its Cancel reads
// "Skip All" (or "Skip") and moves on instead of cancelling.
#pragma once

#include "gui/LGuiFont.h"
#include "gui/LWizardPage.h"

struct LRelatedProgram;

// The introduction (101) of the page and of the reminder dialog.
extern const char kLRelatedIntroText[];

class LRelatedProgramsPage : public LWizardPage {
public:
    static constexpr int kIntro = 101, kSelectAll = 103, kCheck = 310, kTitle = 330, kMaker = 390, kDescription = 340;

    // Four rows and an all-zero end row.
    static LRelatedProgram Progs[5];
    // The rows not installed that need no administrator, or the user is one; at most 4.
    static int NumberRelatedItemsNotInstalled();
    static int NumberRelatedItems(bool) { return NumberRelatedItemsNotInstalled(); }

    explicit LRelatedProgramsPage(bool inInstallWizard = true) : bInstallWizard(inInstallWizard) {}

    void InitDialog() override;
    void Activate() override;
    void EnableControls() override;
    void Command(int id, int code) override;
    bool CmOk() override;
    bool CmCancel() override;
    void ProgramsSelectAll(bool on);

    // Fields, in order (after LWizardPage's).
    bool bInstallWizard;
    int maxPrograms = 4;
    LGuiFont boldFont;
    bool bSkip = false;
    int offered = 0;  // rows laid out
};
