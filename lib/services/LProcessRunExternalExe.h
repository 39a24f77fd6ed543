// Running other programs: the external-run job and the pieces it uses.
#pragma once

#include "foundation/LProcessInterface.h"

// The job record: a command text (a program path, optionally in double quotes, then a blank and
// its argument text) and whether to wait until the program has ended.
struct LProcessRunExternalExeData {
    const char* szCommand = "";
    bool bWait = false;
    unsigned uTimeoutMs = 7200000;  // the longest wait for a program that is not an application
};

// Splits command: a leading double quote runs the program to the next double quote, otherwise
// to the first blank. outProgram and outArguments hold 260 bytes. False for an empty command or
// a lone quote, and for a program or arguments of more than 259 characters (never cut).
bool LSplitExecutableAndArguments(char* outProgram, char* outArguments, const char* command);

// The executable inside an application bundle: the first entry of Contents/MacOS (260 bytes);
// "" when that folder cannot be listed.
void LExpandDotAppToPointToExecutable(char* out, const char* appPath);

// The external-run job: 0 done, 1 stopped by the user, 2 failed (error set).
LProcessResult Process(LProcessInterface& job, const LProcessRunExternalExeData& data);
