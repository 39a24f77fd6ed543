// Running a program and collecting its standard output.
#pragma once

#include <sys/types.h>

#include "foundation/LStringLongTemplate.h"

// Starts program with argv (see LProcessSpawn.h) as a child whose standard output feeds readFd
// and whose standard input comes from writeFd (both passed in as -1). The parent's ends are
// close-on-exec; the child's ends are closed here. False when a pipe or the child cannot be
// made: pid -1 and both descriptors -1. The caller closes the descriptors and collects the child.
bool OpenPipe(pid_t& pid, int& readFd, int& writeFd, const char* program, const char* const* argv);

// out = everything the program writes to its standard output. Its standard input is closed at
// once (it reads end of file). The output is read as it comes until end of file, then the child
// is collected. When the output has not ended, or the child has not ended after it, within
// timeoutMs (monotonic clock), the child is killed and collected, and out keeps what arrived.
// True when the program ran and ended within the time; out is '' when it cannot be started.
bool LRunCommandAndGetOutputAsString(LStringLongTemplate<char>& out, const char* program, const char* const* argv,
                                     unsigned timeoutMs = 10000);
