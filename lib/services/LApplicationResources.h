// Where the application's resources are.
#pragma once

#include <stddef.h>

// The bundle's resources folder (at most size - 1 characters): Contents/Resources (or the
// platform's Resources) of an application bundle, else the executable's own folder. An empty
// string when it cannot be found or does not fit.
void LGetInstalledApplicationResourcesFolder(char* buffer, size_t size);
