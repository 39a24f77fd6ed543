// Crash capture on signals. SIGSEGV, SIGBUS, SIGILL and SIGFPE run a handler on the thread's
// alternate stack that writes a crash report, starts the crash-handler process and lets the
// process die of its signal.
//
// Install prepares everything the handler needs (it only makes async-signal-safe calls): the
// executable path (/proc/self/exe), the argument vector { exe, "-crashhandler" }, the report
// folder (home + "/Library/Logs/DiagnosticReports", made 0700) and the local UTC offset.
// The report "<processName>_<YYYY-MM-DD-HHMMSS>.crash" (0600) holds the lines
//   Process:  <processName> [<pid>]
//   Path:  <exe>
//   Identifier:  <identifier>
//   Version:  <version>
//   Date/Time:  <YYYY-MM-DD HH:MM:SS> <+HHMM>  (local time)
//   Signal:  <name> (<number>)
//   Fault Address:  0x<hex>
//   Crashed Thread:  <thread id>
// The crash-handler process starts by _Fork and execve with no signals blocked; the handler
// does not wait for it. The signal's default action is then restored and the signal raised.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Installs the handlers and gives the calling thread its alternate stack. Call it once on the
// main thread before other threads start. The texts are copied. False when nothing was
// installed (the path or folder could not be prepared).
bool LPlatformCrashCaptureInstall(const char* processName, const char* identifier, const char* version);

// Gives the calling thread an alternate signal stack (once per thread; released when the thread
// ends), so that a stack overflow still reaches the handler. Every thread the program starts
// calls it first. Nothing before the capture is installed.
void LPlatformCrashCaptureThreadStart(void);

#ifdef __cplusplus
}
#endif
