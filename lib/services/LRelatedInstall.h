// The related programs' windows: the background install of "-installrelated" and the offer
// dialog. Interim: the wizard pages are not built yet; nothing is installed or shown.
#pragma once

#include <stdint.h>

#include "gui/LGuiObjCTypes.h"
#include "services/LRelatedPrograms.h"

// Installs the programs of uBitmapProgToInstall. Interim: records the call only.
void LBackgroundRelatedInstall();
// The related-programs offer, modal over view. Interim: records the call only.
void LRelatedOpenInstallRelatedProgramsDialog(NSView* view);
