/*
 * Opens the bug page with machine data in its address and, after a crash, uploads the crash
 * report. The crash handler looks for a fresh report, asks the user and passes on to
 * LDebugHangDetectorBugReport, which makes up the dump name, opens the page and then starts the
 * upload under that same name. Opening the page and uploading go through replaceable function
 * pointers.
 */
#include "services/LBugReport.h"

#include <stdio.h>
#include <string.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include "LPlatformOSVersion.h"
#include "foundation/LProcessSpawn.h"
#include "foundation/LSettings.h"
#include "foundation/LSystemMemory.h"
#include "net/LHTTPPostFileAsFormData.h"
#include "services/LCrashReportFinder.h"
#include "services/LMachineData.h"
#include "services/LServicesEndpoints.h"
#include "services/LServicesAlerts.h"

namespace {

void OpenWithXdgOpen(const char* address)
{
    const char* argv[] = {"/usr/bin/xdg-open", address, nullptr};
    pid_t pid;
    if (LProcessSpawn(pid, argv[0], argv, -1, -1)) {
        int status;
        // Waiting collects the ended child, so no zombie stays behind.
        LProcessWaitChild(pid, status);
    }
}

std::string Setting(const char* section, const char* name)
{
    char value[260];
    LUserSettingGetString(section, name, "", value);
    return value;
}

}  // namespace

void (*pfnLBugReportOpenWebPage)(const char* address) = OpenWithXdgOpen;

void LRDFaultGetLatest(char* out)
{
    out[0] = 0;
    std::string t = Setting("RDF", "Time");
    if (t.empty() || t == "0") return;
    std::string text = "id=" + LDebugPercentEncode(Setting("RDF", "ID"), 259) +
                       "&th=" + LDebugPercentEncode(Setting("RDF", "Thread"), 259);
    text += "&cs=" + LDebugPercentEncode(text, 259);
    snprintf(out, 260, "%s", text.substr(0, 259).c_str());
}

std::string LDebugBugReportURL(const char* dumpName)
{
    std::string data;
    // The shift by 20 divides by 1048576, so a size of 268435456 is reported as 256.
    LDebugGetMachineDataForCrashReport(data, dumpName, (int)(LMemoryGetFreeHeapSize() >> 20),
                                       (int)(LMemoryGetLargestFreeRegionSize() >> 20));
    char rdf[260];
    LRDFaultGetLatest(rdf);
    unsigned char major, minor, patch;
    LGetOSVersion(major, minor, patch);
    char head[128];
    // The minor number is padded to two digits: 14 and 2 give Mac1402.
    snprintf(head, sizeof head, "&xi=AbTermOrHang-Mac%d%02d&iid=", major, minor);
    return "https://" + std::string(LServicesEndpoints::szSecondWebHost) +
           "/software/bug.html?software=RavelinFTP&version=5.00" + head + LDebugPercentEncode(Setting("Software", "IID"), 259) +
           "&data=" + LDebugPercentEncode(data, 8192) + "&rdf=" + rdf;
}

bool (*pfnLDebugUploadCrashDump)(const char*, const char*, NSView*) = LDebugUploadCrashReportInProgressWindow;

bool LDebugUploadCrashReport(const char* reportPath, const char* dumpName)
{
    LProcessInterfaceVoid job;
    return LDebugUploadCrashReport(reportPath, dumpName, job);
}

bool LDebugUploadCrashReport(const char* reportPath, const char* dumpName, LProcessInterface& job)
{
    if (strncmp(LServicesEndpoints::szCrashUploadURL, "https://", 8) != 0) return false;
    int status = 0;
    int result = ProcessHTTPPostFileAsFormData(job, LServicesEndpoints::szCrashUploadURL, reportPath, dumpName,
                                               "application/octet-stream", status, 60000);
    // A finished transfer answered with 302 or 500 counts as failed too, and the report stays on
    // disk.
    if (result != 0 || status < 200 || status > 299) return false;
    unlink(reportPath);
    return true;
}

void LDebugHangDetectorBugReport(bool crashed, NSView* view)
{
    char report[260] = "";
    char dump[96] = "";
    // dump stays empty unless a report is found; the empty name later gives the page a null and
    // skips the upload.
    if (crashed && LMacGetLatestCrashReport(report)) {
        time_t now = time(nullptr);
        struct tm t;
        gmtime_r(&now, &t);
        unsigned short random = 0;
        // When too few random bytes arrive, the process id stands in. The remainder keeps four
        // digits: 54321 gives 4321, and 42 is printed as 0042.
        if (getrandom(&random, sizeof random, 0) != (ssize_t)sizeof random) random = (unsigned short)getpid();
        snprintf(dump, sizeof dump, "Mac_%s_%.4d-%.2d-%.2d-%.2d-%.2d-%.2d-%04d.crash", "RavelinFTP", t.tm_year + 1900,
                 t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, random % 10000);
    }
    // The address is a temporary string, so its pointer is valid only until this call returns.
    pfnLBugReportOpenWebPage(LDebugBugReportURL(dump[0] ? dump : nullptr).c_str());
    if (dump[0]) pfnLDebugUploadCrashDump(report, dump, view);
}

void LDebugCrashHandlerBugReport()
{
    char report[260];
    // Only the yes or no goes on, as the crashed flag; the report's path is looked up again there.
    bool fresh = LDebugCrashHandlerFindFreshReport(report);
    if (LServicesAskTopMost(nullptr, kLAbnormalTerminationReportText, kLAbnormalTerminationTitle, "Report Bug", "No"))
        LDebugHangDetectorBugReport(fresh, nullptr);
}
