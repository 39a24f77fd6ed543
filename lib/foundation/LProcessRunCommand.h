// Running a program as a child process whose exit code is awaited on a detached runner thread,
// while the job keeps waiting through its interface (and so stays stoppable).
#pragma once

#include "foundation/LProcessInterface.h"
#include "foundation/LSignalObject.h"
#include "foundation/LStringListTemplate.h"
#include "foundation/LStringLongTemplate.h"

// One run, shared by the waiting job and the runner thread. The runner thread owns it: it raises
// done when the program has ended, then waits for release and frees the record. The job reads
// result and exitCode only after done and touches nothing after raising release.
struct ProcessRunData {
    LStringLongTemplate<char> program;  // program path
    LStringListTemplate<char> argv;     // argument vector, argv[0] included
    LSignalObject done;
    LSignalObject release;
    int result = 1;     // 1 while nothing has run, then 0 ran / 2 could not be started or waited for
    int exitCode = -1;  // the exit status (0 to 255) when the program ended normally
};

// Runs program with argv (null-terminated, argv[0] included; null: { program }). Standard input
// is an empty pipe that is closed at once. Returns 0 when the program ran and ended within
// timeoutMs (exitCode = its exit status: 0 is success; -1 when it was ended by a signal), 1 when
// the job was stopped, 2 on time-out or when it cannot be run (exitCode -1). A stop or time-out
// leaves the program running; it is collected when it ends. timeoutMs 0: starts it and returns 0
// at once (exitCode -1).
LProcessResult ProcessRunCommandLineProcessWithExitCode(LProcessInterface& job, const char* program,
                                                        const char* const* argv, unsigned timeoutMs, int& exitCode);

// The same with the command as a list whose first entry is the program path.
LProcessResult ProcessRunCommandLineProcessWithExitCode(LProcessInterface& job, const LStringListTemplate<char>& command,
                                                        unsigned timeoutMs, int& exitCode);
