#include "gui/LMainWindowPushNotifications.h"

#include "gui/LMainWindow.h"
#include "gui/LProgressDialog.h"
#include "services/LLaunchApplicationJob.h"

void LMainWindowPushNotifications::PostCommand(int command) { owner.PostCommand(command); }

void LMainWindowPushNotifications::ShowInfoBar(const char* body, const char* label1, int command1,
                                               const char* label2, int command2, int closeCommand)
{
    owner.pushClient.infoBarShowing = true;
    owner.infoBar.Show(body, label1, command1, label2, command2, nullptr, 0, closeCommand);
}

int LMainWindowPushNotifications::RunInstallAndLaunch(const char* title, const char* key)
{
    LLaunchApplication launch;
    launch.szBuildKey = key;
    launch.szInstalledBy = "pn";
    LProcessDialog<LLaunchApplication> dialog(title, launch);
    dialog.Open(owner.contentView);
    return dialog.iResult;
}
