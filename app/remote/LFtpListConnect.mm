// The remote pane's connection: connect with its fallbacks, disconnect, the connection check and
// the silent reconnect.
#import <Foundation/Foundation.h>

#include "LFtpList.h"

#include <string.h>
#include <strings.h>

#include "LFTPAccountSettings.h"
#include "LFtpAccountStore.h"
#include "LProcessSecureFtpChangeDirectory.h"
#include "UserLoginDlg.h"
#include "foundation/LLog.h"
#include "foundation/LSettings.h"
#include "gui/LAlert.h"
#include "gui/LWindow.h"
#include "net/LFtpLogOn.h"
#include "services/LFtpJobDialogs.h"

const char kLFtpAnonymousPassword[] = "guest@example.com";

namespace {

void CopyConnectText(char* out, const char* text)
{
    snprintf(out, 260, "%s", text ? text : "");
}

// The control of the main window the anonymous tip points at (the local pane's Apply Filter).
const int kAnonymousTipControl = 108;

}  // namespace

int LFtpListConnectOnce(LFtpList& pane, const char* server, const char* user, const char* password, bool secure,
                        bool implicitTLS, bool showProgress, bool& refused)
{
    // A silent reconnect passes the last values themselves.
    if (server != LFtpList::szLastServer)
        CopyConnectText(LFtpList::szLastServer, server);
    if (user != LFtpList::szLastUsername)
        CopyConnectText(LFtpList::szLastUsername, user);
    if (password != LFtpList::szLastPassword)
        CopyConnectText(LFtpList::szLastPassword, password);
    LFtpList::bLastSecure = secure;
    LFtpList::bLastImplicitSSL = implicitTLS;
    LProcessSecureFtpConnect record;
    record.protocol = &pane.ftp;
    record.server = server;
    record.user = user;
    record.password = password;
    record.useTLS = secure;
    record.implicitTLS = implicitTLS;
    int result = 2;
    if (showProgress) {
        LProcessDialogSecureFtpConnect dialog("FTP Connect", record);
        dialog.Open(pane.window ? pane.window->contentView : nil);
        result = dialog.iResult;
    } else {
        result = Process(pane, record);
    }
    refused = record.logOnRefused;
    return result;
}

bool LFtpList::ConnectOnce(const char* server, const char* user, const char* password, bool secure,
                           bool implicitTLS, bool showProgress, bool& refused)
{
    return LFtpListConnectOnce(*this, server, user, password, secure, implicitTLS, showProgress, refused) == 0;
}

bool LFtpList::CmConnect(const char* server, const char* user, const char* password, const char* folder,
                         bool secure, bool implicitTLS, bool showProgress)
{
    CmDisconnect_();
    if (!server || !server[0])
        return false;
    if (!user)
        user = "";
    char pass[260];
    CopyConnectText(pass, password);
    bool typed = false;
    for (;;) {
        LOGF("Connecting to server: %s.", server);
        bool refused = false;
        int res = LFtpListConnectOnce(*this, server, user, pass, secure, implicitTLS, showProgress, refused);
        if (res == 0)
            break;
        // A look-up, connect or certificate failure ends here with the job's own alert; only a
        // refused log-on is worth another password.
        if (res == 1 || !refused) {
            memset(pass, 0, sizeof pass);
            return false;
        }
        if (!strcasecmp(user, "anonymous") && !pass[0]) {
            res = LFtpListConnectOnce(*this, server, user, kLFtpAnonymousPassword, secure, implicitTLS, showProgress,
                                      refused);
            if (res == 0)
                break;
            if (res == 1)
                return false;
            if (window)
                window->BubbleTipShow(window->bubbleTip, kAnonymousTipControl,
                                      "The server either needs a password for, or does not allow, anonymous login.",
                                      0, "Anonymous login failed.");
        }
        char proxyHost[260], proxyUser[260], proxyPassword[260];
        LFtpProxyType proxy = kLFtpProxyNone;
        LNetGetFtpProxySettings(proxyHost, proxyUser, proxyPassword, proxy);
        memset(proxyPassword, 0, sizeof proxyPassword);
        if (proxy != kLFtpProxyNone) {
            LAlert alert(window ? window->contentView : nil,
                         "Please check your proxy settings in the options or turn them off to connect directly.",
                         "Proxy Failure");
            alert.alertStyle = 2;
            alert._Run();
            memset(pass, 0, sizeof pass);
            return false;
        }
        if (!OpenUserLoginDlg(window ? window->contentView : nil, server, user, pass)) {
            bRetryAllowed = false;
            memset(pass, 0, sizeof pass);
            return false;
        }
        typed = true;
    }
    // The typed password is kept only now that it logged on.
    if (typed)
        SaveTypedPassword(pass);
    memset(pass, 0, sizeof pass);
    @autoreleasepool {
        [[NSRunLoop currentRunLoop] runUntilDate:[NSDate dateWithTimeIntervalSinceNow:0.1]];
    }
    CopyConnectText(szServer, server);
    LOG("Connected OK.");
    bConnected = true;
    CopyConnectText(szCurrentDirectory, folder && folder[0] ? folder : "/");
    CopyConnectText(szLastDirectory, szCurrentDirectory);
    if (!EvDirectoryChanged()) {
        CopyConnectText(szCurrentDirectory, "/");
        CopyConnectText(szLastDirectory, "/");
        EvDirectoryChanged();
    }
    return true;
}

void LFtpList::SaveTypedPassword(const char* typedPassword)
{
    char label[LSETTINGS_VALUE_SIZE], server[LSETTINGS_VALUE_SIZE], user[LSETTINGS_VALUE_SIZE];
    char number[LSETTINGS_VALUE_SIZE];
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_LABEL, "", label);
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_SERVER, "", server);
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_USER, "", user);
    if (!label[0] || !GetUserKey(label, server, user, number))
        return;  // a quick connection that was not saved
    LFTPAccountSettings site(label, user);
    if (!site.Load() || !site.rememberPassword)
        return;
    CopyConnectText(site.password, typedPassword);
    site.Save();
    memset(site.password, 0, sizeof site.password);
}

bool LFtpList::ReconnectSilently()
{
    if (!szLastServer[0])
        return false;
    LOGF("Connecting to server: %s.", szLastServer);
    bool refused = false;
    // No listing here: the caller changes to its folder next.
    if (!ConnectOnce(szLastServer, szLastUsername, szLastPassword, bLastSecure, bLastImplicitSSL, false, refused))
        return false;
    LOG("Connected OK.");
    bConnected = true;
    return true;
}

void LFtpList::CmDisconnect_()
{
    if (!ftp.IsOpen())
        return;
    LOG("Disconnected from server.");
    ProcessFtpSendAndWaitForReply(*this, ftp, "QUIT\r\n");
    ftp.CloseConnection();
}

void LFtpList::CmDisconnect()
{
    if (!window)
        return;
    if (bEditing) {
        window->LVSetSel(listId, window->LVGetCurSel(listId), false);
        bEditing = false;
    }
    CmDisconnect_();
    bConnected = false;
    window->LVClear(listId);
    rows.Clear();
    ClearRecentFileList();
}

void LFtpList::EvCheckConnection()
{
    bQuiet = true;
    LProcessSecureFtpChangeDirectory job;
    job.protocol = &ftp;
    CopyConnectText(job.folder, szCurrentDirectory);
    if (!ftp.IsOpen() || Process(*this, job) != 0) {
        bConnected = false;
        LOGERROR("The server has timed out the connection.");
    }
    bQuiet = false;
}
