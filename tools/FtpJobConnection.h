// The connection options of ftpjob's remote verbs, the job interface they run under, and the
// log-on.
//
//   --host HOST  --port N  --user NAME  --tls none|explicit|implicit  --ca FILE  --log-dir DIR
//   --proxy-host HOST[:PORT]  --proxy-user NAME  --proxy-type 0..4
//   --progress (get and put only; the one option without a value)
//
// The site password comes from RAVELIN_FTP_PASSWORD and the proxy password from
// RAVELIN_FTP_PROXY_PASSWORD, never from the command line (where every user of the machine could
// read it). Without proxy options the stored proxy settings apply, as in the application; with
// any of them ftpjob uses a private settings store for the run, so the stored settings are never
// changed.
#pragma once

#include "foundation/LProcessInterface.h"
#include "foundation/LLog.h"
#include "net/LFileTransferProtocol.h"

#include <string>

struct FtpJobOptions {
    std::string host;
    int port = 0;  // 0: the default of the TLS mode
    std::string user = "anonymous";
    bool useTLS = false;
    bool implicitTLS = false;
    std::string ca;
    std::string logDir;
    bool proxyGiven = false;
    std::string proxyHost, proxyUser;
    int proxyType = 0;
    bool progress = false;  // --progress: status and progress lines on standard error
};

// True for the options that take no value (so the value-less scan of the command line can
// step over them).
bool FtpJobIsFlagOption(const char* name);

// Reads the options (count entries at options). False with the reason on standard error.
// --progress is refused unless the verb takesProgress.
bool FtpJobParseOptions(int count, char** options, FtpJobOptions& out, const char* verb,
                        bool takesProgress = false);

// Stops on SIGINT or SIGTERM; keeps the last error text; shows nothing else.
class FtpJobConsoleJob : public LProcessInterfaceVoid {
public:
    FtpJobConsoleJob();
    bool IsToStop() override;
    void SetError(const char* text) override;
    const std::string& Error() const { return error; }

private:
    std::string error;
};

// Keeps the last error and warning lines of the log, for the message of a failed log-on.
class FtpJobLogCapture : public LLogWindow {
public:
    FtpJobLogCapture() { LogWindowRegister(); }
    ~FtpJobLogCapture() override { LogWindowUnregister(); }
    void DisplayStatus(const char* timeText, const char* text, unsigned char level) override;
    const std::string& LastError() const { return lastError; }
    void ClearLastError() { lastError.clear(); }

private:
    std::string lastError;
};

// Applies --ca, --log-dir and the proxy options, then logs on. 0, 1 or 2; on 2 the reason is
// on standard error.
int FtpJobLogOn(FtpJobConsoleJob& job, const FtpJobOptions& options, LFileTransferProtocol& protocol,
                FtpJobLogCapture& log);

// Prints "ftpjob VERB: text" for a failed (2) or stopped (1) result and returns it.
int FtpJobReport(const char* verb, int result, const std::string& text);
