// LRelatedProgramsRetry: the reminder dialog shown at a later close when the offer was skipped or
// postponed: every related program not installed (no administrator test), "Ask Me Later",
// "No Thanks" and OK, which installs the chosen ones in a progress wizard.
#pragma once

#include "gui/LDialog.h"
#include "gui/LGuiFont.h"

class LRelatedProgramsRetry : public LDialog {
public:
    static constexpr int kLine = 125, kAskLater = 123, kNoThanks = 124;

    void InitDialog() override;
    void EnableControls() override;
    void Command(int id, int code) override;
    bool CmOk() override;
    bool CmCancel() override;

    // Fields, in order (after LDialog's).
    int maxPrograms = 4;
    bool bDeclined = false;
    LGuiFont boldFont;
    int offered = 0;
};

// The reminder step of the close-time sequence: counts the close and, at the fourth one, shows
// the dialog when a program can be offered and the split test "CFRc" is on.
void LRelatedProgramsCheckAtClose();
