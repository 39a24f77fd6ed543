// Starting the maker's other programs (siblings), downloading and installing one first when it is
// missing: the two job records and their job functions (0 done, 1 stopped, 2 failed).
#pragma once

#include "foundation/LProcessInterface.h"

struct LLaunchApplication {
    bool bWaitForExit = false;
    const char* szBuildKey = "";
    const char* szArguments = "";    // appended after a blank to the program's path
    const char* szInstalledBy = "";  // where the install came from ("su", "co", "pn", ...)
};

struct LDownloadAndInstallApplication {
    const char* szBuildKey = "";
};

// Installs the sibling when it is missing, then launches it; after an install the result is the
// launch's.
LProcessResult Process(LProcessInterface& job, const LLaunchApplication& data);
// Installs the sibling (installed-by mark "su") without launching it.
LProcessResult Process(LProcessInterface& job, const LDownloadAndInstallApplication& data);

// From the first download host, else the second; then the installed-by mark.
LProcessResult ProcessDownloadAndInstallApplication(LProcessInterface& job, const LLaunchApplication& data);
// The archive from one host (base URL) into a private folder, extracted, its image installed.
LProcessResult ProcessDownloadAndInstallApplicationFromServer(LProcessInterface& job, const char* host,
                                                              const LLaunchApplication& data);
// Mounts the image, checks the bundle's signature and installs it whole: where it was looked for
// first, else (failing even with administrator rights) in the user's Applications folder.
LProcessResult ProcessInstallApplicationFromDMG(LProcessInterface& job, const char* imagePath, const char* key,
                                                const char* bundleKey);
LProcessResult ProcessLaunchAppleApplication(LProcessInterface& job, const LLaunchApplication& data);

// The installed bundle of a build key (out: 260 bytes); false, with out where a new copy goes,
// when it is not installed.
bool LLaunchGetInstalledApplicationPath(char* out, const char* buildKey);
// The bundle whose signer is trusted for downloads (tests); null: the running application's.
void LLaunchApplicationSetTrustedBundle(const char* bundlePath);
// That bundle; null for the running application's.
const char* LLaunchApplicationTrustedBundle();
