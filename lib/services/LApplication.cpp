/*
 * Defines the scheduled-launch flag, which is false until something sets it.
 */
#include "services/LApplication.h"

bool LApplication::bIsLaunchedFromScheduler = false;
