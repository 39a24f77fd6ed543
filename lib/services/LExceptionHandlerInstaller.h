// The crash capture's installer: one global object of the program's main source, built before
// main, installs the signal handlers (platform/LPlatformCrashCapture.h) for this program.
#pragma once

class LExceptionHandlerInstaller {
public:
    LExceptionHandlerInstaller() { bInstalled = LMachExceptionHandlerInstall(); }
    bool bInstalled = false;
    // Installs the capture with this program's name, identifier and version; false when nothing
    // was installed.
    static bool LMachExceptionHandlerInstall();
};
