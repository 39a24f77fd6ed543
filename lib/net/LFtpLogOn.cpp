// Log-on: connect (directly, or to the proxy of the settings), TLS at once for implicit TLS,
// greeting, AUTH TLS for explicit TLS, the proxy's own dialect, then USER and PASS.
#include "net/LFtpLogOn.h"

#include "foundation/LLog.h"
#include "foundation/LSettingPassword.h"
#include "foundation/LSettings.h"
#include "net/LIPAddress.h"

#include <cstdio>
#include <cstring>

namespace {

// The host and port that messages name.
struct FtpLogOnWhere {
    char host[260];
    int port;
};

const char kFtpProxySection[] = "Settings";
const char kFtpUserLoginFailed[] = "User login failed. Check that you have the correct username and password.";

// Handshake of the control connection in slices, so that a stop is seen within 200 ms.
int FtpSecureControl(LProcessInterface& job, LFileTransferProtocol& p)
{
    if (!p.control.InitSSL())
        return 2;
    // Taken once before the loop, so the slices share the kLFtpLogOnHandshakeMs limit instead of
    // each starting it anew.
    unsigned long long start = LSocketNow();
    for (;;) {
        if (p.control.Handshake(kLSocketSlice))
            return 0;
        if (p.control.GetTLSFailure() != kLTLSFailureTimedOut)
            return 2;  // a failure, not the end of a slice
        if (job.IsToStop()) {
            // A handshake broken off halfway leaves nothing that could carry commands, so a stop
            // closes the connection here. The failures return 2 without closing it.
            p.CloseConnection();
            return 1;
        }
        if (LSocketTimeLeft(start, kLFtpLogOnHandshakeMs) == 0)
            return 2;
    }
}

int FtpLogOnConnect(LProcessInterface& job, LFileTransferProtocol& p, const FtpLogOnWhere& where)
{
    LIPAddressMultiHomedWithPort address;
    address.port = (uint16_t)where.port;
    // Without a positive port no lookup is made and ProcessConnect gets an empty address list.
    if (where.port > 0)
        address.addresses.Resolve(where.host);
    int res = ProcessConnect(job, p.control, where.host, address, 60000);
    if (res != 0)
        LOGERRORF("Failed to connect to server %s on port %d. Check that you have the correct server "
                  "address and port.",
                  where.host, where.port);
    return res;
}

void FtpLogNotSecured(const FtpLogOnWhere& where)
{
    LOGERRORF("Connection to server %s on port %d could not be secured using SSL/TLS.", where.host,
              where.port);
}

void FtpLogBadReply(const FtpLogOnWhere& where)
{
    LOGERRORF("The server %s on port %d returned a bad reply. Check that you have the correct server "
              "address and port.",
              where.host, where.port);
}

// Secures the control connection; a failure other than a stop is logged and gives 2.
int FtpSecureControlOrLog(LProcessInterface& job, LFileTransferProtocol& p, const FtpLogOnWhere& where)
{
    int res = FtpSecureControl(job, p);
    if (res == 1)
        return 1;
    if (res != 0) {
        FtpLogNotSecured(where);
        return 2;
    }
    return 0;
}

// Reads the server's greeting into reply. A reply that is no FTP reply is logged as a bad reply,
// a missing one with noReplyFormat (host, port).
int FtpReadGreeting(LProcessInterface& job, LFileTransferProtocol& p, const FtpLogOnWhere& where, LFtpReply& reply,
                    const char* noReplyFormat)
{
    // A result of 0 means only that a reply arrived. Its code is judged by the caller: the direct
    // log-on accepts any success, the proxy log-on only 220.
    int res = ProcessFtpReadCommandReply(job, p, reply, 60000, false);
    if (res == 1 || res == 0)
        return res;
    // The failure kind tells an unreadable reply from a missing one. noReplyFormat is used as a
    // printf format, so it must take a string and then an int.
    if (reply.failure == kLFtpReplyProtocolError)
        FtpLogBadReply(where);
    else
        LOGERRORF(noReplyFormat, where.host, where.port);
    return res;
}

// PASS: 0, 1 or 2; a 4xx or 5xx answer is a refusal.
int FtpSendPassword(LProcessInterface& job, LFileTransferProtocol& p, const char* command, bool* refused)
{
    // Starts at 0 so that a lost connection is not taken for a refusal: refused is set only when
    // the result is 2 and the code lies from 400 to 599.
    uint16_t code = 0;
    int res = ProcessFtpSendAndWaitForReplyNoTrace(job, p, command, &code);
    if (res == 2 && code >= 400 && code < 600 && refused)
        *refused = true;
    return res == 1 ? 1 : (res == 0 ? 0 : 2);
}

// USER and, unless the server is content with the name, PASS. A 4xx or 5xx answer to either
// sets refused.
int FtpUserLogOn(LProcessInterface& job, LFileTransferProtocol& p, const FtpLogOnWhere& where, const char* user,
                 const char* password, bool* refused)
{
    char command[260];
    int res = LFtpFormatCommand(command, sizeof command, "USER %s\r\n", user ? user : "")
                  ? ProcessFtpSendCommand(job, p, command, 20000)
                  : 2;
    if (res == 1)
        return 1;
    if (res != 0) {
        LOGERRORF("Sending username to server %s on port %d failed. Check your connection.", where.host,
                  where.port);
        return 2;
    }
    LFtpReply reply;
    res = ProcessFtpReadCommandReply(job, p, reply, 60000, false);
    if (res == 1)
        return 1;
    if (res != 0) {
        LOGERRORF("No reply from server %s on port %d. Check your connection.", where.host, where.port);
        return res;
    }
    // 230 in answer to USER completes the log-on, and the password is not sent at all.
    if (reply.code == 230)
        return 0;
    // Set before the 530 branch returns, so both refusal branches below report through refused,
    // which may be null.
    if (reply.code >= 400 && refused)
        *refused = true;
    if (reply.code == 530) {
        gLLog.LogWithoutEmailing(kFtpUserLoginFailed, LLOG_LEVEL_ERROR);
        return 2;
    }
    if (reply.code >= 400) {  // the server refused the name: no password for it
        LOGERRORF("Reply Gave Unexpected Response: %u", (unsigned)reply.code);
        return 2;
    }
    // Reached with any code below 400 except 230; 331 is the usual one.
    if (!LFtpFormatCommand(command, sizeof command, "PASS %s\r\n", password ? password : ""))
        return 2;
    return FtpSendPassword(job, p, command, refused);
}

int FtpDirectLogOn(LProcessInterface& job, LFileTransferProtocol& p, const char* server, const char* user,
                   const char* password, bool useTLS, bool implicitTLS, bool* refused)
{
    FtpLogOnWhere where;
    GetErrorReportAddressAndPort(server, useTLS, implicitTLS, where.host, where.port);
    int res = FtpLogOnConnect(job, p, where);
    if (res != 0)
        return res;
    // With implicit TLS the greeting itself arrives encrypted, and the server waits for the
    // handshake before sending it. This step must therefore come before the greeting is read.
    if (useTLS && implicitTLS) {
        res = FtpSecureControlOrLog(job, p, where);
        if (res != 0)
            return res;
    }
    LFtpReply reply;
    res = FtpReadGreeting(job, p, where, reply,
                          "No reply from the server %s on port %d. Check that you have the correct server "
                          "address and port.");
    if (res != 0)
        return res;
    if (!reply.IsSuccess()) {
        FtpLogBadReply(where);
        return 2;
    }
    // AUTH TLS goes out after the greeting and before USER, so that the name and password travel
    // encrypted.
    if (useTLS && !implicitTLS) {
        res = ProcessFtpSendCommand(job, p, "AUTH TLS\r\n", 20000);
        if (res == 0)
            res = ProcessFtpReadCommandReply(job, p, reply, 60000, false);
        if (res == 1)
            return 1;
        if (res != 0) {
            LOGERRORF("Explicit SSL/TLS failed with server %s on port %d, try using Implicit SSL/TLS or "
                      "standard FTP.",
                      where.host, where.port);
            return 2;
        }
        // 234 is the one code that lets the handshake begin. Any other ends the log-on with 2:
        // there is no fallback to a plain log-on, which would send the password in the clear.
        if (reply.code != 234) {
            LOGWARNF("The server %s on port %d does not support explicit SSL/TLS, try using Implicit "
                     "SSL/TLS or standard FTP.",
                     where.host, where.port);
            return 2;
        }
        res = FtpSecureControlOrLog(job, p, where);
        if (res != 0)
            return res;
    }
    return FtpUserLogOn(job, p, where, user, password, refused);
}

// One command of the proxy dialogue; the texts name what failed.
int FtpProxyCommand(LProcessInterface& job, LFileTransferProtocol& p, const FtpLogOnWhere& where, const char* command,
                    LFtpReply& reply, const char* sendFailed, const char* noReply)
{
    // Judges only the transport: 0 means that a reply came, even a 5xx, and the caller must look
    // at reply.code. Both texts are printf formats that take the host and the port.
    int res = ProcessFtpSendCommand(job, p, command, 20000);
    if (res == 1)
        return 1;
    if (res != 0) {
        LOGERRORF(sendFailed, where.host, where.port);
        return 2;
    }
    res = ProcessFtpReadCommandReply(job, p, reply, 60000, false);
    if (res == 1)
        return 1;
    if (res != 0) {
        LOGERRORF(noReply, where.host, where.port);
        return res;
    }
    return 0;
}

// Talks to the proxy first and then through it to the server. The connection, TLS and the messages
// concern the proxy; server is only sent as text inside a command and is not looked up here. Two
// of the types first log on to the proxy with its own name and password. Then one command names
// the target, and the answer to it decides whether the user's name is still to be sent or only the
// password.
int FtpProxyLogOn(LProcessInterface& job, LFileTransferProtocol& p, const char* proxyHost,
                  const char* proxyUser, const char* proxyPassword, LFtpProxyType type, const char* server,
                  const char* user, const char* password, bool useTLS, bool implicitTLS, bool* refused)
{
    FtpLogOnWhere where;
    GetErrorReportAddressAndPort(proxyHost, useTLS, implicitTLS, where.host, where.port);
    int res = FtpLogOnConnect(job, p, where);
    if (res != 0)
        return res;
    if (useTLS && implicitTLS) {
        res = FtpSecureControlOrLog(job, p, where);
        if (res != 0)
            return res;
    }
    if (useTLS && !implicitTLS) {  // AUTH TLS is not negotiated with a proxy
        LOGERRORF("Explicit SSL/TLS failed with server %s on port %d, try using Implicit SSL/TLS or "
                  "standard FTP.",
                  where.host, where.port);
        return 2;
    }
    LFtpReply reply;
    res = FtpReadGreeting(job, p, where, reply,
                          "Failed to get a reply from the server %s on port %d. Check that you have the "
                          "correct server address and port.");
    if (res != 0)
        return res;
    if (reply.code != 220) {
        FtpLogBadReply(where);
        return 2;
    }
    // LNetGetFtpProxySettings passes the stored type on unchecked, so it is tested here before any
    // name or password is sent. The test relies on these two constants being the lowest and
    // highest accepted values.
    if (type < kLFtpProxySite || type > kLFtpProxyLogOnUserAtHost)
        return 2;
    char command[260];
    if (type == kLFtpProxySite || type == kLFtpProxyLogOnUserAtHost) {
        if (!LFtpFormatCommand(command, sizeof command, "USER %s\r\n", proxyUser))
            return 2;
        res = FtpProxyCommand(job, p, where, command, reply,
                              "Failed to send username to server %s on port %d. Check your connection.",
                              "No reply from server %s on port %d for username. Check your connection.");
        if (res != 0)
            return res;
        // A proxy that answers 230 to the name needs no password. PASS overwrites reply, so the
        // test for 230 below judges the last answer: 230 at once passes, and so does 331 followed
        // by 230.
        if (reply.code == 331) {
            if (!LFtpFormatCommand(command, sizeof command, "PASS %s\r\n", proxyPassword))
                return 2;
            res = FtpProxyCommand(job, p, where, command, reply,
                                  "Failed to send password to server %s on port %d. Check your connection.",
                                  "No reply from server %s on port %d for password. Check your connection.");
            if (res != 0)
                return res;
        }
        if (reply.code != 230) {
            LOGERRORF("%s", kFtpUserLoginFailed);
            return 2;
        }
    }
    // server goes out as given, port included: user "me" and server "host:2121" make "USER
    // me@host:2121", the form for a type that is neither SITE nor OPEN.
    bool made = type == kLFtpProxySite   ? LFtpFormatCommand(command, sizeof command, "SITE %s\r\n", server)
                : type == kLFtpProxyOpen ? LFtpFormatCommand(command, sizeof command, "OPEN %s\r\n", server)
                                         : LFtpFormatCommand(command, sizeof command, "USER %s@%s\r\n", user, server);
    if (!made)
        return 2;
    res = FtpProxyCommand(job, p, where, command, reply,
                          "Failed to send SITE command to server %s on port %d. Check your connection.",
                          "No reply from server %s on port %d. Check your connection.");
    if (res != 0)
        return res;
    // 220 is treated as the target's own greeting passed on by the proxy, so the full USER and
    // PASS dialogue follows. 331 asks for the password at once, so USER is left out and only PASS
    // is sent.
    if (reply.code == 220)
        return FtpUserLogOn(job, p, where, user, password, refused);
    if (reply.code == 331) {
        if (!LFtpFormatCommand(command, sizeof command, "PASS %s\r\n", password))
            return 2;
        return FtpSendPassword(job, p, command, refused);
    }
    LOGERRORF("Unknown response from server %s on port %d.", where.host, where.port);
    return 2;
}

}  // namespace

int ProcessFtpLogOnServer(LProcessInterface& job, LFileTransferProtocol& p, const char* server,
                          const char* user, const char* password, bool useTLS, bool implicitTLS, bool* refused)
{
    if (refused)
        *refused = false;
    // Drops any earlier session and then what was recorded about it: flags, transfer type and data
    // protection learnt from one server must not steer the commands sent to the next.
    p.CloseConnection();
    p.flags = 0;
    p.transferType = 0;
    p.dataProtected = false;
    p.lastFailure = kLFtpReplyOK;
    // Null texts become "" before the branch, because the proxy dialogue puts them into commands
    // without the null checks that FtpUserLogOn makes.
    if (!server)
        server = "";
    if (!user)
        user = "";
    if (!password)
        password = "";
    char proxyHost[260], proxyUser[260], proxyPassword[260];
    LFtpProxyType type = kLFtpProxyNone;
    LNetGetFtpProxySettings(proxyHost, proxyUser, proxyPassword, type);
    int res = type != kLFtpProxyNone
                  ? FtpProxyLogOn(job, p, proxyHost, proxyUser, proxyPassword, type, server, user, password,
                                  useTLS, implicitTLS, refused)
                  : FtpDirectLogOn(job, p, server, user, password, useTLS, implicitTLS, refused);
    memset(proxyPassword, 0, sizeof proxyPassword);
    // Flags set during an attempt that failed or was stopped do not outlive it. The connection
    // itself is not closed at this point.
    if (res != 0)
        p.flags = 0;
    return res;
}

void LNetGetFtpProxySettings(char* host, char* user, char* password, LFtpProxyType& type)
{
    LUserSettingGetString(kFtpProxySection, "ProxyHost", "", host);
    LUserSettingGetString(kFtpProxySection, "ProxyUsername", "", user);
    LUserSettingGetPassword(kFtpProxySection, "ProxyPassword", "", password);
    // Any integer is accepted here. A value outside the known types still selects the proxy path,
    // and FtpProxyLogOn turns it down after the greeting at the latest.
    type = LUserSettingGet<int>(kFtpProxySection, "FtpProxyType", 0);
}

bool LNetSetFtpProxySettings(const char* host, const char* user, const char* password, LFtpProxyType type)
{
    char number[32];
    snprintf(number, sizeof number, "%d", type);
    bool ok = LUserSettingSetString(kFtpProxySection, "ProxyHost", host ? host : "");
    // The call stands before "&& ok" so that each value is stored even when an earlier one failed;
    // with ok first, the rest would be skipped. The result is true only when all four were stored,
    // and after false the settings may hold a mix of old and new values.
    ok = LUserSettingSetString(kFtpProxySection, "ProxyUsername", user ? user : "") && ok;
    ok = LUserSettingSetPassword(kFtpProxySection, "ProxyPassword", password ? password : "") && ok;
    ok = LUserSettingSetString(kFtpProxySection, "FtpProxyType", number) && ok;
    return ok;
}

void GetErrorReportAddressAndPort(const char* server, bool useTLS, bool implicitTLS, char* host, int& port)
{
    // Port 990 needs both flags; implicitTLS alone keeps 21. A port in server wins over the
    // default: "host:2121" gives 2121, while "host" gives 21 or 990. Despite the name, the result
    // is also the address that the log-on connects to.
    uint16_t defaultPort = (useTLS && implicitTLS) ? 990 : 21;
    port = SplitPortFromAddr(server ? server : "", host, defaultPort);
}
