// The crash report's upload in a modal progress window.
#include "gui/LProgressDialog.h"
#include "services/LBugReport.h"

bool LDebugUploadCrashReportInProgressWindow(const char* reportPath, const char* dumpName, NSView* view)
{
    LProcessDialogRunInterface window("Uploading Crash Dump File", view);
    window.SetStatus("Uploading crash dump file", 0);
    bool uploaded = LDebugUploadCrashReport(reportPath, dumpName, window);
    window.Close();
    return uploaded;
}
