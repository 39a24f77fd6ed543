// The related programs' windows: the Help menu's offer, the progress wizard that installs the
// chosen rows, and the "-installrelated" mode that runs it on its own.
#pragma once

#include <stdint.h>

#include "gui/LGuiObjCTypes.h"
#include "services/LRelatedPrograms.h"

// The "-installrelated" mode: a wizard of the progress page alone, with no parent, installing the
// rows of uBitmapProgToInstall; returns when it closed.
void LBackgroundRelatedInstall();
// The Help menu's offer over view: the related-programs page, then the progress page; nothing when
// no row can be offered.
void LRelatedOpenInstallRelatedProgramsDialog(NSView* view);
// A wizard of the progress page alone over view (none: application-modal on its own) installing
// the rows of uBitmapProgToInstall.
void LRelatedRunInstallWizard(NSView* view);
