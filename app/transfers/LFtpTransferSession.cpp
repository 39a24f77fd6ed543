/*
 * Keeps a control connection usable for a transfer job: it logs on again with the stored values
 * and moves between remote folders. LFtpTransferReconnect is a log-on followed by CWD to the
 * stored folder; LFtpTransferChangeFolder calls it when the connection is lost and then sends its
 * own CWD. LFtpTransferLogOnAfterStandby runs its own log-on loop once the standby flag has
 * cleared. The session must be filled by Set first, as an empty server makes LFtpTransferReconnect
 * fail.
 */
#include "LFtpTransferSession.h"

#include <string.h>
#include <unistd.h>

#include "foundation/LLog.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpLogOn.h"

bool gbFtpPowerSuspendStandBy = false;
ChildInterface* gpFtpCurrentInterface = nullptr;
bool gbSynchronizing = false;

namespace {

bool CopyText(char* out, const char* text)
{
    size_t n = text ? strlen(text) : 0;
    if (n > 259) return false;
    memcpy(out, text ? text : "", n);
    out[n] = 0;
    return true;
}

int SendCwd(LProcessInterface& job, LFileTransferProtocol& protocol, const char* path)
{
    char command[600];
    if (!LFtpFormatCommand(command, sizeof command, "CWD %s\r\n", path)) return 2;
    return ProcessFtpSendAndWaitForReply(job, protocol, command);
}

}  // namespace

LFtpTransferSession::~LFtpTransferSession()
{
    // explicit_bzero, because a plain memset of memory about to end may be optimised away.
    explicit_bzero(password, sizeof password);
}

bool LFtpTransferSession::Set(const char* server_, const char* user_, const char* password_, const char* folder_,
                              bool useTLS_, bool implicitTLS_)
{
    useTLS = useTLS_;
    implicitTLS = implicitTLS_;
    // The chain stops at the first text that does not fit, leaving the fields before it already
    // changed.
    return CopyText(server, server_) && CopyText(user, user_) && CopyText(password, password_) &&
           CopyText(folder, folder_);
}

int LFtpTransferReconnect(LProcessInterface& job, LFileTransferProtocol& protocol, const LFtpTransferSession& session)
{
    if (!session.server[0]) return 2;
    int result = ProcessFtpLogOnServer(job, protocol, session.server, session.user, session.password,
                                       session.useTLS, session.implicitTLS);
    if (result != 0) return result;
    if (session.folder[0]) return SendCwd(job, protocol, session.folder);
    return 0;
}

int LFtpTransferChangeFolder(LProcessInterface& job, LFileTransferProtocol& protocol,
                             const LFtpTransferSession& session, const char* path)
{
    int result = 2;
    for (int attempt = 0; attempt < 3; attempt++) {
        if (job.IsToStop()) return 1;
        if (!protocol.IsOpen()) {
            result = LFtpTransferReconnect(job, protocol, session);
            if (result == 1) return 1;
            // A failed log-on uses up one of the three tries.
            if (result != 0) continue;
        }
        result = SendCwd(job, protocol, path);
        // Only a 2 is tried again; 0 and 1 go straight back.
        if (result != 2) return result;
    }
    LOGERRORF("Cannot change directory: %s", path);
    return 2;
}

int LFtpTransferLogOnAfterStandby(LProcessInterface& job, LFileTransferProtocol& protocol,
                                  const LFtpTransferSession& session)
{
    if (protocol.IsOpen()) protocol.CloseConnection();
    while (gbFtpPowerSuspendStandBy) {
        if (job.IsToStop()) return 1;  // also keeps the progress window alive
        usleep(50 * 1000);
    }
    job.SetStatus("Reconnecting to Server...", 1);
    job.SetProgressIndeterminateOn();
    int result = 2;
    // Half a second follows each failed log-on, so 11 failures add about 5.5 seconds of waiting to
    // the log-ons themselves.
    for (int attempt = 0; attempt < 11; attempt++) {
        result = ProcessFtpLogOnServer(job, protocol, session.server, session.user, session.password,
                                       session.useTLS, session.implicitTLS);
        if (result == 0) break;
        usleep(500 * 1000);
    }
    if (result == 0 && session.folder[0]) result = SendCwd(job, protocol, session.folder);
    job.SetProgressIndeterminateOff();
    return result;
}
