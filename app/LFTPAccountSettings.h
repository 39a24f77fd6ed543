// LFTPAccountSettings: one site record in memory, as the connect path loads and saves it.
//
// A record lives at FTPAccounts/<label>/<server>/<n>/ (LFtpAccountStore.h). Flags read as on when
// their text is not empty and does not begin with "0"; UseRecentRemote and UseRecentLocal read as
// on unless their text begins with "0", so a missing value is on. The password is only ever
// written enciphered (the store's password fields); a clear value of an earlier version is read.
#pragma once

#include "foundation/LSettings.h"

// Keys that name the site being connected or connected.
#define LFTP_SETTINGS_SECTION "Settings"
#define LFTP_CURRENT_LABEL "Current"
#define LFTP_CURRENT_SERVER "CurrentServer"
#define LFTP_CURRENT_USER "CurrentUser"

class LFTPAccountSettings {
public:
    char label[LSETTINGS_VALUE_SIZE];
    char requestedLabel[LSETTINGS_VALUE_SIZE];
    char server[LSETTINGS_VALUE_SIZE];
    char userName[LSETTINGS_VALUE_SIZE];
    char password[LSETTINGS_VALUE_SIZE];
    char directory[LSETTINGS_VALUE_SIZE];       // remote start folder
    char localDirectory[LSETTINGS_VALUE_SIZE];  // local start folder
    char recentRemoteDirectory[LSETTINGS_VALUE_SIZE];
    char recentLocalDirectory[LSETTINGS_VALUE_SIZE];
    bool rememberPassword;
    bool secure;       // TLS; explicit unless implicitTLS
    bool implicitTLS;  // meaningful only with secure
    bool sftp;         // stored and carried only
    bool useRecentRemote;
    bool useRecentLocal;

    explicit LFTPAccountSettings(const char* label);
    LFTPAccountSettings(const char* label, const char* user);

    // Fills the record from the store: the record of Settings/CurrentUser under
    // FTPAccounts/<requested label>/<Settings/CurrentServer>/, defaults when there is none.
    // False only for an empty requested label.
    bool Load();
    // Writes the record of userName under FTPAccounts/<label>/<server>/: the one GetUserKey finds,
    // else a new one under the lowest free number. False when label or server cannot name a
    // record, or a write failed.
    bool Save();

    // Both act on the current site's record (Settings/Current, CurrentServer, CurrentUser), and only
    // when it exists. Empty folders are not written.
    static void StoreRecentDirectories(const char* local, const char* remote);
    static void UpdateUploadCount(long n);
    static void UpdateDownloadCount(long n);
};

// The flag reading rules.
bool LFtpAccountFlagOn(const char* text);           // not empty, not beginning with "0"
bool LFtpAccountFlagOnByDefault(const char* text);  // not beginning with "0"

// out (260 bytes) = the path of the current site's record, when Settings/Current, CurrentServer and
// CurrentUser are all set and that user's record exists; otherwise false and out "".
bool LFtpAccountCurrentRecordPath(char* out);
