#include "LFtpTestReadWrite.h"

#include "gui/LAlert.h"
#include "gui/LProgressDialog.h"
#include "net/LFtpJobs.h"

int LFtpTestReadWrite(NSView* parentView, const char* server, const char* user, const char* password,
                      const char* remoteFolder, bool secure, bool implicit)
{
    ProcessSecureFtpTestReadWrite record;
    record.server = server ? server : "";
    record.user = user ? user : "";
    record.password = password ? password : "";
    record.folder = remoteFolder ? remoteFolder : "";
    record.useTLS = secure;
    record.implicitTLS = secure && implicit;
    LProcessDialog<ProcessSecureFtpTestReadWrite> dialog("FTP Connection Test", record);
    dialog.Open(parentView);
    if (dialog.iResult != 1 && !record.report.IsEmpty()) {
        LAlert alert(parentView, record.report.c_str(), "FTP Connection Test Results");
        alert._Run();
    }
    return dialog.iResult;
}
