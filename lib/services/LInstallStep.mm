// The installer step of start-up: the copy into Applications when asked, the install run's
// bookkeeping on its own thread (and the install wizard, once it has pages to show), the relaunch.
#include "services/LInstaller.h"

#include "foundation/LSettings.h"
#include "gui/LGuiCursor.h"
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
        // The wizard's language and related-programs pages are not built yet: no wizard opens,
        // so nothing is chosen and no translated program starts.
        if (started) {
            LGuiCursor::SetWaiting();
            thread.finished.Wait(LWAIT_FOREVER);
            LGuiCursor::Restore();
        }
        if (LRelatedInstallProgressPage::uBitmapProgToInstall)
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
