/*
 * Records the version check by name and opens no window.
 */
#include "services/LAboutVersionCheckWindow.h"

#include "services/LServicesStubCalls.h"

void LAboutCheckForVersionUpdate(LWindow&) { LServicesStubRecord("LAboutCheckForVersionUpdate"); }
