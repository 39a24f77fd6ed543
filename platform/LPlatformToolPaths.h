// Absolute paths of the system tools the program runs, fixed when it is built
// (RAVELIN_LAUNCHCTL_PATH, RAVELIN_SYSTEMCTL_PATH). Never looked up in PATH.
#pragma once

// The launchd control tool: our own stand-in program (platform/launchctl).
const char* LPlatformLaunchctlPath(void);
// systemctl, which the stand-in runs for calendar jobs.
const char* LPlatformSystemctlPath(void);
