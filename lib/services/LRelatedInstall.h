// The related programs: the background install of "-installrelated" and the offer dialog.
// Interim: the services issues replace this file; nothing is installed or shown yet.
#pragma once

#include <stdint.h>

#include "gui/LGuiObjCTypes.h"

class LRelatedInstallProgressPage {
public:
    // The bit set of related programs to install ("-installrelated" in hexadecimal).
    static uint32_t uBitmapProgToInstall;
};

// Installs the programs of uBitmapProgToInstall. Interim: records the call only.
void LBackgroundRelatedInstall();
// The related-programs offer, modal over view. Interim: records the call only.
void LRelatedOpenInstallRelatedProgramsDialog(NSView* view);
