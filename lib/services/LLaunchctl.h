// Running the launchd control tool (the build's absolute path) with an argument vector.
#pragma once

// Runs launchctl with the arguments after the program (null-terminated) and waits for it.
// True when it exited with status 0.
bool LLaunchctlRun(const char* const* args);
