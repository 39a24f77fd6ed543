// Installing an application bundle as a whole: copied beside its destination, checked, then
// renamed into place, so that a failure leaves the old bundle or nothing, never a mixture.
#pragma once

#include "foundation/LProcessInterface.h"

struct LBundleInstallRequest {
    const char* source = nullptr;       // absolute path of the bundle to install
    const char* destination = nullptr;  // absolute path it is to have, e.g. "/opt/Name.app"
    // Set for anything downloaded: the copy must be signed by the running bundle's developer.
    bool downloaded = true;
    // The bundle whose signer is trusted; null: the running application's bundle.
    const char* runningBundle = nullptr;
    // Whether a failed copy is tried again with administrator rights.
    bool mayElevate = true;
    const char* prompt = nullptr;  // for the authorization agent
};

// 0 installed, 1 the user dismissed the authorization dialog, 2 failed or refused (nothing is
// left beside the destination and an old bundle stays as it was).
LProcessResult LInstallBundle(LProcessInterface& job, const LBundleInstallRequest& request);

// The steps as the user only (no elevated retry); refused, when given, tells a copy that failed
// the signature check (which no retry can mend).
LProcessResult LInstallBundleAsUser(const LBundleInstallRequest& request, bool* refused = nullptr);
// The steps through the elevator: each tool runs as administrator; the check runs here.
LProcessResult LInstallBundleElevated(LProcessInterface& job, const LBundleInstallRequest& request);
