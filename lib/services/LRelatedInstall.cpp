/*
 * Both entry points only record their own name through LServicesStubRecord; the view is ignored.
 */
#include "services/LRelatedInstall.h"

#include "services/LServicesStubCalls.h"

void LBackgroundRelatedInstall() { LServicesStubRecord("LBackgroundRelatedInstall"); }

void LRelatedOpenInstallRelatedProgramsDialog(NSView*) { LServicesStubRecord("LRelatedOpenInstallRelatedProgramsDialog"); }
