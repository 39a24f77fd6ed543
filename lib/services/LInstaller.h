// The installer step of start-up and its bookkeeping.
// Interim: the installer services replace this file; until then start-up always goes on and
// nothing is copied, relaunched or added anywhere.
#pragma once

// Set by the "-installer" switch; read by Install().
extern bool bInstallerShouldRun;

// The installer step run first when the application will finish launching: true when start-up
// goes on, false when this process must end. Interim: true.
bool Install();

class LInstaller {
public:
    // The installed bundle's path (empty here).
    static char szBundlePath[260];
    // Adds the bundle to the desktop's launcher. Interim: records the call only.
    static void AddToDock(const char* bundlePath);
};
