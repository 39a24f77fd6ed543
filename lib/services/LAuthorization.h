// Running a program as administrator after the system's authorization prompt.
#pragma once

#include "foundation/LProcessInterface.h"

class LAuthorization {
public:
    LAuthorization() = default;   // no rights held
    ~LAuthorization() = default;  // nothing is kept between runs here

    // Splits text into words (LCommandLineArgumentStringExpander): the program, then its arguments.
    LProcessResult RunCommandWithPrivilege(LProcessInterface& job, const char* text, bool wait, const char* prompt,
                                           int& outStatus);
    // program must be an absolute path: it is never looked up, since a PATH entry the user can
    // write would run as administrator. argv: null-terminated, without the program. 0 ran (status
    // its exit code when waited for, else -1), 1 the user cancelled, 2 failed. The agent shows its
    // own text: prompt is not shown on this platform.
    LProcessResult RunCommandWithPrivilege(LProcessInterface& job, const char* program, const char* const* argv,
                                           bool wait, const char* prompt, int& outStatus);
};

// The text form without a prompt.
LProcessResult LRunCommandWithPrivilege(LProcessInterface& job, const char* text, bool wait);
