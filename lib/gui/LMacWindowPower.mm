#include "gui/LMacWindowPower.h"

#include "gui/LMacWindow.h"
#include "gui/LWindowRegistry.h"

namespace {

int gPowerOffDenyCount = 0;
int gSleepDenyCount = 0;
int gSleepCommand = -1;
int gWakeCommand = -1;
LMacWindow* gPowerContext = nullptr;  // the window whose call registered

}  // namespace

void LMacWindow::HandlePowerEventsStart()
{
    if (gPowerContext) return;
    gPowerContext = this;
}

void LMacWindow::HandlePowerEventsStop()
{
    if (gPowerOffDenyCount != 0 || gSleepDenyCount != 0 || !gPowerContext) return;
    gPowerContext = nullptr;
}

void LMacWindow::SetPowerDownDeny()
{
    HandlePowerEventsStart();
    gPowerOffDenyCount++;
    gSleepDenyCount++;
}

void LMacWindow::SetPowerDownAllow()
{
    if (gPowerOffDenyCount == 0 && gSleepDenyCount == 0) return;
    if (gPowerOffDenyCount > 0) gPowerOffDenyCount--;
    if (gSleepDenyCount > 0) gSleepDenyCount--;
    HandlePowerEventsStop();
}

void LMacWindow::HandlePowerSuspendStandBy(int command)
{
    gSleepCommand = command;
    HandlePowerEventsStart();
}

void LMacWindow::HandlePowerResume(int command)
{
    gWakeCommand = command;
    HandlePowerEventsStart();
}

int LMacWindow::PowerDownDenyCount() { return gPowerOffDenyCount; }
int LMacWindow::SleepDenyCount() { return gSleepDenyCount; }

bool LMacWindowPowerRegistered() { return gPowerContext != nullptr; }

bool LMacWindowPowerEvent(unsigned message)
{
    LMacWindow* context = gPowerContext;
    // The registering window may have been destroyed since: no call through a freed object.
    bool contextLive = context && LWindowRegistryContains(context);
    switch (message) {
    case kLPowerCanSystemPowerOff:
        return gPowerOffDenyCount <= 0;
    case kLPowerCanSystemSleep:
        return gSleepDenyCount <= 0;
    case kLPowerSystemWillSleep:
        if (contextLive && gSleepCommand > 0) context->Command(gSleepCommand, 0);
        return true;
    case kLPowerSystemHasPoweredOn:
        if (contextLive && gWakeCommand > 0) context->Command(gWakeCommand, 0);
        return true;
    default:
        return true;
    }
}
