// What a transfer job needs of the connection it runs on: the remembered log-on values for the
// silent reconnects, the remote list's transfer state, and the process-wide standby state.
// The remote list fills these from its own fields; a job without a list (a null owner) runs
// on the connection and the values given here.
#pragma once

#include "foundation/LProcessInterface.h"

class LFileTransferProtocol;
class LFtpList;
class ChildInterface;

// Set by the power-suspend command, cleared by the resume command.
extern bool gbFtpPowerSuspendStandBy;
// The ChildInterface of the file now in transfer; null between files.
extern ChildInterface* gpFtpCurrentInterface;
// True while the synchronisation runs its prepared queues.
extern bool gbSynchronizing;

// The values a silent reconnect logs on with. The password is wiped when the record ends.
struct LFtpTransferSession {
    char server[260] = {};  // "host" or "host:port"
    char user[260] = {};
    char password[260] = {};
    char folder[260] = {};  // the folder sent with CWD after a log-on; empty: none
    bool useTLS = false;
    bool implicitTLS = false;

    LFtpTransferSession() = default;
    LFtpTransferSession(const LFtpTransferSession&) = delete;
    LFtpTransferSession& operator=(const LFtpTransferSession&) = delete;
    ~LFtpTransferSession();

    // False when a text does not fit (nothing is cut).
    bool Set(const char* server, const char* user, const char* password, const char* folder, bool useTLS,
             bool implicitTLS);
};

// The remote list's state for one transfer command.
struct LFtpTransferState {
    char remoteBase[260] = {};  // the current remote folder when the command started
    char localBase[260] = {};
    bool overwrite = false;  // the stored answer to the overwrite question
    bool forAll = false;     // "Do this for all"
};

// Logs on again with the remembered values, without a window, and enters the remembered folder.
// The job's stop request is honoured (1). 0 logged on, 1 stopped, 2 failed.
int LFtpTransferReconnect(LProcessInterface& job, LFileTransferProtocol& protocol, const LFtpTransferSession& session);

// CWD path, three tries; a try after a lost connection logs on again first. The last failure logs
// "Cannot change directory: %s". 0, 1 or 2.
int LFtpTransferChangeFolder(LProcessInterface& job, LFileTransferProtocol& protocol,
                             const LFtpTransferSession& session, const char* path);

// After the computer woke: the control connection closed, the job's IsToStop asked until the
// standby flag clears, "Reconnecting to Server..." on line 1 with an indeterminate bar, up to 11
// log-ons 500 ms apart, then CWD of the remembered folder. 0, 1 or 2.
int LFtpTransferLogOnAfterStandby(LProcessInterface& job, LFileTransferProtocol& protocol,
                                  const LFtpTransferSession& session);
