// The running system's version, read once per process.
//
// The version service (Gestalt) answers first; an answer of 11 or later, or 10.16 and later
// (the compatibility answer newer systems give older programs), sends the reader to the
// system's version file, copied by a separate process (/bin/cp) into a private temporary file
// and read as a property list ("ProductVersion"). Here the version file's path is empty, so no
// copy runs and the emulated Gestalt answer stands.
#pragma once

#include "LPlatformOSVersion.h"

// Replaceable parts of the reader (tests).
struct LOSVersionSource {
    bool (*gestalt)(unsigned selector, int& value) = &LPlatformGestalt;
    const char* versionFile = "";  // the system's version file; "" means none
    const char* copyProgram = "/bin/cp";
};

// Sets the source and empties the cache: the next LGetOSVersion reads again.
void LOSVersionSetSource(const LOSVersionSource& source);
// How many copies of the version file were started in this process.
unsigned LOSVersionCopiesStarted();
