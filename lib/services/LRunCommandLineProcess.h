// Running a system tool to completion.
#pragma once

// Runs argv[0] (an absolute path) with argv and waits for it. True when it exited normally
// with status 0.
bool RunCommandLineProcess(const char* const* argv);

// The same with input written to its standard input (null: an empty input) and its standard
// output discarded when discardOutput is set.
bool RunCommandLineProcessWithInput(const char* const* argv, const char* input, bool discardOutput);
