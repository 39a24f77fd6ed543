// The installer step of start-up: the copy into Applications when asked, the install run's
// bookkeeping on its own thread while the install wizard runs, the relaunch.
#include "services/LInstaller.h"

#include "foundation/LSettings.h"
#include "gui/LGuiCursor.h"
#include "services/LInstallWizard.h"
#include "services/LRelatedPrograms.h"

bool Install()
{
    LInstaller::InitBundlePaths();
    bool copied = false;
    if (bInstallerShouldRun && !IsAppRunningFromApplicationsFolder()) {
        if (!InstallAppInApplicationsFolder())
            return false;
        copied = true;
    }
    if (LUnixInstallShouldInstall() || bInstallerShouldRun) {
        LInstallBackgroundThread thread;
        bool started = thread.Start(4);
        LUserSettingSetString("Settings", "ContinueInstallAtExit", "1");
        LInstallCommon();
        LInstallWizardOutcome wizard = LInstallWizardRun();
        if (started) {
            LGuiCursor::SetWaiting();
            thread.finished.Wait(LWAIT_FOREVER);
            LGuiCursor::Restore();
        }
        // The translated program runs instead of this one.
        if (wizard.translationStarted) return false;
        if (!wizard.cancelled && LRelatedInstallProgressPage::uBitmapProgToInstall)
            LInstallRelatedChain(LRelatedInstallProgressPage::uBitmapProgToInstall);
        if (copied) {
            LInstaller().RunTheProgram();
            return false;
        }
        return true;
    }
    if (copied) {
        LInstaller::AddToDock(LInstaller::szBundlePath);
        LInstaller().RunTheProgram();
        return false;
    }
    return true;
}
