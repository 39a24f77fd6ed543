// Runs a program by argument vector, never through a shell, and gives its exit status; its
// standard output may be captured. For non-GUI tests: the GUI toolkit reaps children from its
// run loop, so GUI tests use GuiRun (GuiTestSupport.h) instead.
#pragma once

#include "TestClock.h"

#include <string>
#include <vector>

// Runs args (args[0] is searched on PATH) and waits up to timeoutMs for it to end. Its exit
// status; -1 when it could not be started, was ended by a signal or did not end in time (it is
// then killed). output, when given, receives its standard output; otherwise that goes to
// /dev/null. Its standard error stays the test's, so a failure explains itself in the test log.
// input, when given, is what it reads on its standard input (then the end of file); otherwise
// that is the test's.
int TestRunProgram(const std::vector<std::string>& args, std::string* output = nullptr,
                   unsigned timeoutMs = 60000, const std::string* input = nullptr);

// Appends what fd gives to text until its end of file or the monotonic time dueMs
// (TestNowMs); false when the time ran out first.
bool TestReadUntil(int fd, long long dueMs, std::string& text);
