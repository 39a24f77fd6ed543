// The installer step of start-up.
// Interim: the wizard's language and related-programs pages are not built yet, so the step lets
// start-up go on and the install bookkeeping does not run from here.
#include "services/LInstaller.h"

#include "services/LServicesStubCalls.h"

bool Install()
{
    LServicesStubRecord("Install");
    return true;
}
