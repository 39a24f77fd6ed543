#import <AppKit/AppKit.h>

#include "gui/LApplicationStartUp.h"

#include <stdio.h>
#include <string.h>
#include <sys/resource.h>

#include "LPlatformAppleEvents.h"
#include "LPlatformApplication.h"
#include "LPlatformDesktopDefaults.h"
#include "foundation/LLocale.h"
#include "foundation/LProcessAsExe.h"
#include "foundation/LSettings.h"
#include "foundation/LSettingsMigration.h"
#include "foundation/LStringHelpers.h"
#include "foundation/LUnixAppArguments.h"
#include "services/LComponents.h"
#include "services/LDebugThreadTable.h"
#include "services/LInstaller.h"
#include "services/LRelatedInstall.h"
#include "services/LServicesStartUp.h"

const char* const kLApplicationVersion = "5.00";

bool LUnixAppInitCommon(int argc, const char* const* argv)
{
    LDebugThreadDataStartThread("MAIN");
    LUnixAppCopyCommandLineArguments(argc, argv);
    LGetLocale(0);
    // Only raised: a soft limit already at or above it stays, and never above the hard limit.
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        rlim_t wanted = 1024;
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) wanted = limit.rlim_max;
        if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) return true;
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    return true;
}

void LInstallBookkeeping()
{
    char version[260], by[260];
    LUserSettingGetString("Software", "InstalledByVersion", "", version);
    if (version[0] && strcmp(version, kLApplicationVersion) != 0) {
        LUserSettingDeleteItem("Software", "InstalledBy");
        LUserSettingDeleteItem("Software", "InstalledByVersion");
    } else if (!version[0]) {
        LUserSettingGetString("Software", "InstalledBy", "", by);
        if (by[0]) LUserSettingSetString("Software", "InstalledByVersion", kLApplicationVersion);
    }
}

bool LRunCommandLineModes(int argc, const char* const* argv, int& exitCode)
{
    if (argc >= 3) {
        if (strcmp(argv[1], "-exe") == 0) {
            exitCode = LProcessAsExeRun(argv[2]) == 0 ? 0 : 1;
            return true;
        }
        if (strcmp(argv[1], "-call_launchctl_script") == 0) {
            // Replays only this user's own file of load/unload lines, by argument vector; no shell.
            LServicesRunStartUpMode(argc, argv, exitCode);
            exitCode = 0;
            return true;
        }
        if (strcmp(argv[1], "-elevated") == 0) {
            exitCode = 1;
            return true;
        }
    }
    if (argc >= 2) {
        if (strcmp(argv[1], "-installer") == 0) bInstallerShouldRun = true;
        if (strncmp(argv[1], "-installrelated", 15) == 0) {
            LRelatedInstallProgressPage::uBitmapProgToInstall = argc >= 3 ? (uint32_t)atoh(argv[2]) : 0;
            if (LRelatedInstallProgressPage::uBitmapProgToInstall != 0) LBackgroundRelatedInstall();
            exitCode = 0;
            return true;
        }
        if (argc == 2 && strcmp(argv[1], "-crashhandler") == 0) {
            // Its question is an alert: the application object and its window server first.
            LPlatformDesktopRegisterDefaults();
            @autoreleasepool {
                [LPlatformApplication sharedApplication];
                [NSApp activateIgnoringOtherApps:YES];
                LServicesRunStartUpMode(argc, argv, exitCode);
            }
            exitCode = 0;
            return true;
        }
    }
    return false;
}

int LApplicationMain(int argc, char** argv, LMainWindowFactory factory)
{
    LUnixAppInitCommon(argc, argv);
    LInstallBookkeeping();
    LSettingsMigrateUpperCaseUserSettings();
    int exitCode = 0;
    if (LRunCommandLineModes(gargc, gargv, exitCode)) return exitCode;
    // One instance per user and display: a second start makes the first reopen its window.
    if (LPlatformAppleEventsClaimInstance() == kLPlatformInstanceSecond) return 0;
    LComponentInstallBundledComponentsFromResourcesFolder();
    LComponentSetPermissionsForAllComponents();
    LPlatformDesktopRegisterDefaults();
    @autoreleasepool {
        NSApplication* application = [LPlatformApplication sharedApplication];
        LAppDelegate* delegate = [[LAppDelegate alloc] initWithFactory:factory];
        [application setDelegate:delegate];
        [application run];
    }
    return 0;
}
