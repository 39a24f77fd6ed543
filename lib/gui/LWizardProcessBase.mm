#include "gui/LWizardProcessBase.h"

#import <AppKit/AppKit.h>

#include "gui/LAlert.h"
#include "gui/LWindowRegistry.h"
#include "gui/LWizard.h"
#include "gui/LWizardProcessTemplate.h"

LWizardProcessBase::LWizardProcessBase(int id1, int id2, int id3, int barId)
    : idStatus1(id1 == -1 ? kIdWizardProcessStatus1 : id1),
      idStatus2(id2 == -1 ? kIdWizardProcessStatus2 : id2),
      idStatus3(id3 == -1 ? kIdWizardProcessStatus3 : id3),
      idBar(barId == -1 ? kIdWizardProcessBar : barId)
{
    pModalWindow = this;
}

LWizardProcessBase::~LWizardProcessBase()
{
    TimerDestroy();
    if (modalSession) {
        bInSessionRun = false;
        ModalSessionStop();
    }
}

void LWizardProcessBase::InitDialog()
{
    const int lines[] = {idStatus1, idStatus2, idStatus3};
    for (int line : lines) {
        SetStaticText(line, "");
        EnableControl(line, false);
    }
}

void LWizardProcessBase::DestroyDialog() { TimerDestroy(); }

bool LWizardProcessBase::CmCancel()
{
    bStop = true;
    return true;
}

void LWizardProcessBase::Activate()
{
    if (!contentView || ![contentView window]) return;
    bStop = false;
    TimerSet(kJobTimer, 0);
}

void LWizardProcessBase::Deactivate()
{
    bStop = true;
    ModalSessionStop();
}

void LWizardProcessBase::EvTimer(int timer)
{
    if (timer != kJobTimer) return;
    TimerReset(kJobTimer);
    // A timer left over from a wizard that closed (or a page left) runs nothing.
    if (!IsWizardLive() || !IsWindowValid() || bStop) return;
    // The page's session lives around the step: this platform wants the modal session stack
    // unchanged whenever a session's run returns.
    ModalSessionBegin();
    if (!bStop && IsWizardLive()) Start();
    if (modalSession && !bInSessionRun) {
        bool stop = bStop;
        ModalSessionStop();
        bStop = stop;
    }
}

void LWizardProcessBase::EvModalSessionEnded()
{
    if (pWizard && LWindowRegistryContains(pWizard)) pWizard->EvPageSessionEnded();
}

void LWizardProcessBase::SetError(const char* text)
{
    if (!IsWizardLive()) return;
    PopupBoxError(contentView, text ? text : "");
}

void LWizardProcessBase::SetStatus(const char* text, int line)
{
    if (!IsWizardLive() || line < 0 || line > 2) return;
    int cid = line == 0 ? idStatus1 : line == 1 ? idStatus2
                                                : idStatus3;
    SetStaticText(cid, text ? text : "");
    EnableControl(cid, true);
}

void LWizardProcessBase::SetProgress(double fraction)
{
    if (IsWizardLive()) PBSetProgress(idBar, fraction);
}

void LWizardProcessBase::SetProgressIndeterminateOn()
{
    if (IsWizardLive()) PBSetProgressIndeterminateOn(idBar);
}

void LWizardProcessBase::SetProgressIndeterminateOff()
{
    if (IsWizardLive()) PBSetProgressIndeterminateOff(idBar);
}
