/*
 * Defines the process-wide command marker, which starts at zero.
 */
#include "services/LDebugCurrentCommand.h"

int gwDebugCurrentCommand = 0;
