/*
 * Hands out two tool paths taken from build macros; compilation stops if either macro is
 * undefined.
 */
#include "LPlatformToolPaths.h"

#ifndef RAVELIN_LAUNCHCTL_PATH
#error "RAVELIN_LAUNCHCTL_PATH comes from the build"
#endif
#ifndef RAVELIN_SYSTEMCTL_PATH
#error "RAVELIN_SYSTEMCTL_PATH comes from the build"
#endif

const char* LPlatformLaunchctlPath(void) { return RAVELIN_LAUNCHCTL_PATH; }
const char* LPlatformSystemctlPath(void) { return RAVELIN_SYSTEMCTL_PATH; }
