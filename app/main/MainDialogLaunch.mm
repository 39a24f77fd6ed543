#import <AppKit/AppKit.h>

#include "MainDialogLaunch.h"

#include <stdio.h>

#include "MainDialogIds.h"
#include "gui/LProgressDialog.h"
#include "gui/LWindow.h"
#include "services/LLaunchApplicationJob.h"

namespace MainDialogLaunch {

namespace {

// In the order of the menu's items.
const char* const kBuildKeys[kCmdLaunchLast - kCmdLaunchFirst + 1] = {"RavelinSync", "TarvoArchiver",
                                                                      "TarvoDiskMeter", "TarvoClipKeeper"};

}  // namespace

const char* BuildKey(int id)
{
    if (id < kCmdLaunchFirst || id > kCmdLaunchLast) return nullptr;
    return kBuildKeys[id - kCmdLaunchFirst];
}

int Launch(LWindow& owner, int id)
{
    const char* key = BuildKey(id);
    if (!key) return 2;
    LLaunchApplication launch;
    launch.szBuildKey = key;
    launch.szInstalledBy = "co";
    char title[300];
    snprintf(title, sizeof title, "Run %s", key);
    LProcessDialog<LLaunchApplication> dialog(title, launch);
    dialog.Open(owner.contentView);
    return dialog.iResult;
}

}  // namespace MainDialogLaunch
