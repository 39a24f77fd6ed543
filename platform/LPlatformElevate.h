// Running a program with administrator rights through the system's authorization agent
// (pkexec <absolute program> args...). No password is ever read or passed on, and nothing
// weaker is tried when the agent is missing or refuses.
#pragma once

// The elevator program: the build's setting (RAVELIN_PKEXEC) unless replaced (tests).
const char* LPlatformElevatorPath();
// Replaces the elevator program for this process; null or "" restores the build's setting.
void LPlatformElevatorSetPath(const char* path);

// Runs program (an absolute path, never looked up) with args (null-terminated, without
// argv[0]; null: none) as administrator. Returns 0 when it ran, 1 when the user dismissed the
// authorization dialog, 2 when it could not run (a relative program, no elevator, no agent or
// no right). With wait the program's standard output is copied to this process's standard
// output in pieces of up to 260 bytes and status is its exit code; without wait status is -1
// and the run is collected when it ends.
int LPlatformElevatedRun(const char* program, const char* const* args, bool wait, int& status);
