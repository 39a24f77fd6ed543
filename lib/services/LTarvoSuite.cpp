/*
 * Records a suite launch by name; neither argument is used.
 */
#include "services/LTarvoSuite.h"

#include "services/LServicesStubCalls.h"

const char* LTarvoSuiteDialog::szDefaultTabName = "";

void LTarvoSuiteLaunch(NSView*, const char*) { LServicesStubRecord("LTarvoSuiteLaunch"); }
