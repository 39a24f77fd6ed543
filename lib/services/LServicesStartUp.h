// The command-line modes of start-up that belong to the services and end the process before any
// window exists.
#pragma once

// argv as main has it (argv[0] the program). "-call_launchctl_script PATH": replays the deferred
// launchd operations when PATH exists; "-crashhandler" as the only argument: the crash-handler
// process. True with exitCode (0) when a mode ran; false for every other command line.
bool LServicesRunStartUpMode(int argc, const char* const* argv, int& exitCode);
