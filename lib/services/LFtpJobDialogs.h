// The FTP jobs run in the modal progress window: connect and log on, and download one file.
// The network library knows nothing of windows; the binding lives here.
#pragma once

#include "gui/LProgressDialog.h"
#include "net/LFtpJobs.h"

typedef LProcessDialog<LProcessSecureFtpConnect> LProcessDialogSecureFtpConnect;
typedef LProcessDialog<LProcessSecureFtpDownloadFile> LProcessDialogSecureFtpDownloadFile;

extern template class LProcessDialog<LProcessSecureFtpConnect>;
extern template class LProcessDialog<LProcessSecureFtpDownloadFile>;
