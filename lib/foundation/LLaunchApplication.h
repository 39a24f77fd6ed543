// Launching an application bundle and waiting for it to start.
#pragma once

#include "foundation/LProcessInterface.h"

// Launches the bundle at bundlePath (X.app, whose program is X.app/Contents/MacOS/X; a plain
// executable file is run as it is) with arguments split by LCommandLineArgumentStringExpander
// (no shell), after SetStatusF(0, "Launching %s", X). Without newInstance an application already
// running from that program is not started a second time. The launched program is collected by
// a detached thread when it ends.
// Returns 0 when it was launched (or runs already; at once when it is this program itself),
// 1 when the job was stopped, 2 when it cannot be launched or the wait for its start ran out
// (launchWaitMs, monotonic).
LProcessResult LLaunchApplicationWithCocoa(LProcessInterface& job, const char* bundlePath, const char* arguments,
                                           bool newInstance, unsigned launchWaitMs = 60000);

// The program of a bundle: bundlePath/Contents/MacOS/<bundle name without extension>, or
// bundlePath itself when it is a regular executable file. False (out "") when there is none.
bool LLaunchApplicationGetProgram(const char* bundlePath, char* out, unsigned long size);
