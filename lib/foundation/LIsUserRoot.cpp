/*
 * Asks the kernel for both ids, so a set-uid-root start counts.
 */
#include "foundation/LIsUserRoot.h"

#include <unistd.h>

bool LIsUserRoot() { return getuid() == 0 || geteuid() == 0; }
