// Finding this program's newest crash report in ~/Library/Logs/DiagnosticReports, and the
// crash-handler process that waits for it.
#pragma once

#include <time.h>

// True with outPath (260 bytes) = this program's newest report. Among the files whose names
// begin with "RavelinFTP" (at most 1,000), the newest time of any of them decides: a ".ips"
// name's date after its first '-', else the first Date/Time: line. A file is this program's
// when its Process:, Path:, Identifier: and Version: lines say so; when the newest time is not
// one of this program's reports, none is found.
bool LMacGetLatestCrashReport(char* outPath);
// The same with the executable path to compare Path: lines with, and the time found.
bool LMacGetLatestCrashReportFor(const char* executablePath, char* outPath, time_t& outTime);

// The crash-handler process's wait for this crash's report: up to uPolls looks, uPollMs apart,
// for a report made at most 10 s before the start. Injectable for tests.
struct LCrashHandlerWait {
    static unsigned uPolls;   // 12
    static unsigned uPollMs;  // 5000
};

// Waits for a fresh report (outPath "" when none came). True when one was found.
bool LDebugCrashHandlerFindFreshReport(char* outPath);
