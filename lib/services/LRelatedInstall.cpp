#include "services/LRelatedInstall.h"

#include "services/LServicesStubCalls.h"

uint32_t LRelatedInstallProgressPage::uBitmapProgToInstall = 0;

void LBackgroundRelatedInstall() { LServicesStubRecord("LBackgroundRelatedInstall"); }

void LRelatedOpenInstallRelatedProgramsDialog(NSView*) { LServicesStubRecord("LRelatedOpenInstallRelatedProgramsDialog"); }
