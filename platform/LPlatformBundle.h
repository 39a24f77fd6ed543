// The running application's bundle and the identifiers of installed bundles.
#pragma once
#include <stddef.h>

// The folder of the running application bundle: for an executable at X.app/Contents/MacOS/x it is
// X.app, for any other executable the executable's own folder. False (out "") when the executable
// cannot be found or the path does not fit in size - 1 bytes.
bool LPlatformGetApplicationBundlePath(char* out, size_t size);

// The CFBundleIdentifier of the bundle at bundlePath (its Contents/Info.plist). False (out "") when
// the bundle has no readable property list, no identifier, or it does not fit in size - 1 bytes.
bool LPlatformReadBundleIdentifier(const char* bundlePath, char* out, size_t size);
// The text under key in the bundle's Contents/Info.plist; false (out "") when there is none, it is
// not a non-empty text, or it does not fit in size - 1 bytes.
bool LPlatformReadBundleString(const char* bundlePath, const char* key, char* out, size_t size);
