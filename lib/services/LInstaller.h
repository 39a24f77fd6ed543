// The installer step's bookkeeping: whether this run is an install run, the settings and files it
// writes, the copy into the Applications folder, the desktop entry and the relaunch.
#pragma once

#include "foundation/LThread.h"

// The installer step run first when the application will finish launching: true when start-up
// goes on, false when this process must end.
bool Install();

// Set by the command-line switch "-installer": allows the copy into Applications and forces the
// install run.
extern bool bInstallerShouldRun;

class LInstaller {
public:
    // The bundle that counts as installed: the running one, or its copy in Applications.
    static char szBundlePath[260];
    // The running bundle (set with szBundlePath at the start of the step; tests set it).
    static char szRunningBundle[260];

    // Both paths from the running program.
    static void InitBundlePaths();
    // "Software" Ref from the bundle's resources/ref.txt, also into the shared settings file.
    static void SetRefString();
    // Copies the bundle's resources/install folder into the per-user "Shared" data folder.
    static void _InstallFilesFromBundleInstallFolder();
    // The running bundle's resources folder (260 bytes; "" when unknown) and its "install" folder.
    static bool GetApplicationBundleResourcesFolder(char* out);
    static bool GetApplicationBundleInstallFolder(char* out);
    // A desktop entry for the bundle in the user's applications menu, unless one names it already.
    static void AddToDock(const char* path);
    // Starts the program of szBundlePath without waiting.
    bool RunTheProgram() const;
};

// The program's own install hook (the application sets it); called by the bookkeeping.
extern void (*pfnLInstallOnInstall)();

// True when the running bundle's folder is the Applications folder or inside it.
bool IsAppRunningFromApplicationsFolder();
// Copies the running bundle into the Applications folder (an older copy there is replaced whole);
// false after a failure the user was told of.
bool InstallAppInApplicationsFolder();
// Whether this run is an install run.
bool LUnixInstallShouldInstall();
// Deletes "Software" SVar and the usage-counts file.
void LInstallCommon();
// The version and date bookkeeping, with the install hook.
void LUnixInstallCommon();
// The background thread's bookkeeping (always true).
bool LInstallerMain();
// Copies the entries of source into destination (created when missing); root is not used.
void LInstallCopyFolderFiles(const char* root, const char* source, const char* destination);
// The program of a bundle path: Contents/MacOS's program of an ".app", else the path itself
// (PATH_MAX bytes; "" when there is none).
void LInstallBundleExecutable(const char* bundle, char* out);
// The first line of resourcesFolder/resources/ref.txt (260 bytes; "" when there is none).
void LInstallReadRefText(const char* resourcesFolder, char* out);

class LInstallBackgroundThread : public LThread {
public:
    ~LInstallBackgroundThread() override { StopThreadNow(); }
    void ThreadFunction() override;
};
