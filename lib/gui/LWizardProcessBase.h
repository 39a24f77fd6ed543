// LWizardProcessBase: a wizard page that runs a job as soon as it becomes current, with three
// status lines and a progress bar (the WIZARDPROCESS template by default). The page is the
// job's LProcessInterface: its stop test and waits run the page's modal session once, so the
// user's Cancel reaches the job. Reports made once the wizard's window is no longer valid
// change nothing.
#pragma once

#include "gui/LMacProcessInterfaceModal.h"
#include "gui/LTimerHandler.h"
#include "gui/LWizardPage.h"

class LWizardProcessBase : public LWizardPage, public LMacProcessInterfaceModal, public LTimerHandlerBase {
public:
    static constexpr int kJobTimer = 100;

    // -1 stands for the template's ids 15602, 15603, 15604 and 15605.
    LWizardProcessBase(int id1 = -1, int id2 = -1, int id3 = -1, int barId = -1);
    ~LWizardProcessBase();

    // The status lines start empty and greyed.
    void InitDialog() override;
    void DestroyDialog() override;
    bool CmCancel() override;
    void Activate() override;
    void Deactivate() override;
    bool IsProcessPage() override { return true; }
    bool HasOpenPageSession() override { return modalSession != nullptr; }
    void StopPageSession() override { ModalSessionStop(); }

    // The job step, run from timer 100 right after the page became current.
    virtual void Start() = 0;
    void SetError(const char* text) override;
    void SetStatus(const char* text, int line) override;
    void SetProgress(double fraction) override;
    void SetProgressIndeterminateOn() override;
    void SetProgressIndeterminateOff() override;
    void EvTimer(int id) override;

    void EvModalSessionEnded() override;

    // Fields, in order (after the bases).
    int idStatus1, idStatus2, idStatus3, idBar;
};
