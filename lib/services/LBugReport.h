// The bug report: the maker's bug page opened with a description of the machine, and after a
// crash the upload of this program's newest crash report.
#pragma once

#include <string>

#ifdef __OBJC__
@class NSView;
#else
class NSView;  // mangled as the Objective-C class, so .cpp and .mm callers meet
#endif

// Opens a web address; the default runs xdg-open with the address as its only argument.
extern void (*pfnLBugReportOpenWebPage)(const char* address);

// The fault record "id=..&th=..&cs=.." from section "RDF", empty when "Time" is 0 or missing;
// out 260 bytes, cut at 259.
void LRDFaultGetLatest(char* out);

// The bug page's address with the encoded machine data (dumpName null: no dump).
std::string LDebugBugReportURL(const char* dumpName);

class LProcessInterface;

// Uploads the report as the form part "file" named dumpName to the crash-upload address (https
// only), as job (stoppable; without one it cannot be stopped). True when the server answered
// 2xx; the report is then deleted, else kept.
bool LDebugUploadCrashReport(const char* reportPath, const char* dumpName, LProcessInterface& job);
bool LDebugUploadCrashReport(const char* reportPath, const char* dumpName);
// The same in the modal progress window "Uploading Crash Dump File" over view (nil: no owner).
bool LDebugUploadCrashReportInProgressWindow(const char* reportPath, const char* dumpName, NSView* view);
// What the bug report uploads with; the progress window unless replaced (tests without a display).
extern bool (*pfnLDebugUploadCrashDump)(const char* reportPath, const char* dumpName, NSView* view);

// Opens the bug page; when crashed and a report is found, names the dump
// "Mac_RavelinFTP_<UTC date>-<UTC time>-<4 digits>.crash", puts it in the page's data and
// uploads the report.
void LDebugHangDetectorBugReport(bool crashed, NSView* view);

// The "-crashhandler" process: waits for this crash's report, asks ("Report Bug" or "No"), and on "Report Bug" runs
// the bug report (crashed only when a fresh report was found).
void LDebugCrashHandlerBugReport();
