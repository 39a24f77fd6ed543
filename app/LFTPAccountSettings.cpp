/*
 * Loads and saves the settings record of one account, and updates single fields of the current
 * site's record. A record is addressed by label, server and a number that GetUserKey finds for the
 * user. Load takes server and user from the stored current site, while Save takes them from the
 * object's own members. The updates of recent directories and counters ignore the object's fields
 * and do nothing when there is no current record.
 */
#include "LFTPAccountSettings.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "LFtpAccountStore.h"
#include "foundation/LSettingsRecord.h"
#include "foundation/LUnicode.h"

namespace {

void Copy(char* out, const char* text)
{
    utf8strlcpy(out, text ? text : "", LSETTINGS_VALUE_SIZE);
}

// Leaves requestedLabel alone, so Load can reset the object and still know which label to read.
void Clear(LFTPAccountSettings& s)
{
    s.label[0] = s.server[0] = s.userName[0] = s.password[0] = 0;
    s.directory[0] = s.localDirectory[0] = s.recentRemoteDirectory[0] = s.recentLocalDirectory[0] = 0;
    s.rememberPassword = s.secure = s.implicitTLS = s.sftp = s.useRecentRemote = s.useRecentLocal = false;
}

bool SetFlag(LUserSettingsRecord& record, const char* field, bool on)
{
    return record.SetString(field, on ? "1" : "0");
}

void AddToCounter(const char* field, long n)
{
    char path[LSETTINGS_VALUE_SIZE];
    if (!LFtpAccountCurrentRecordPath(path))
        return;
    LUserSettingsRecord record(path);
    char text[LSETTINGS_VALUE_SIZE];
    record.GetString(field, "0", text);
    // A missing counter reads as "0", and text that does not start with a number also parses as 0.
    // A stored "12" with n = 3 is written back as "15".
    long long count = strtoll(text, nullptr, 10);
    char value[32];
    snprintf(value, sizeof(value), "%lld", count + n);
    record.SetString(field, value);
}

}  // namespace

bool LFtpAccountFlagOn(const char* text)
{
    // Only the first character decides: "01" is off, "yes" is on, and an empty text is off.
    return text && text[0] && text[0] != '0';
}

bool LFtpAccountFlagOnByDefault(const char* text)
{
    // Differs from LFtpAccountFlagOn for null and empty text, which count as on here.
    return !text || text[0] != '0';
}

LFTPAccountSettings::LFTPAccountSettings(const char* label_)
{
    Clear(*this);
    // Only the request is noted; label stays empty until Load copies it.
    Copy(requestedLabel, label_);
}

LFTPAccountSettings::LFTPAccountSettings(const char* label_, const char* user)
{
    Clear(*this);
    Copy(requestedLabel, label_);
    Copy(userName, user);
}

bool LFTPAccountSettings::Load()
{
    if (!requestedLabel[0])
        return false;
    char currentServer[LSETTINGS_VALUE_SIZE], currentUser[LSETTINGS_VALUE_SIZE];
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_SERVER, "", currentServer);
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_USER, "", currentUser);
    // Also wipes a user name given to the constructor; the lookup below goes by the stored current
    // user.
    Clear(*this);
    Copy(label, requestedLabel);

    char number[LSETTINGS_VALUE_SIZE], path[LSETTINGS_VALUE_SIZE];
    LUserSettingsRecord record;
    // The record is bound only when the user has a number and the path can be built; otherwise it
    // stays invalid and the defaults apply.
    if (GetUserKey(requestedLabel, currentServer, currentUser, number) &&
        LFtpAccountRecordPath(path, requestedLabel, currentServer, number))
        record.SetKeyPath(path);
    // With no record every field reads its default.
    char flag[LSETTINGS_VALUE_SIZE];
    auto get = [&](const char* field, const char* defaultValue, char* out) {
        if (record.IsValid())
            record.GetString(field, defaultValue, out);
        else
            Copy(out, defaultValue);
    };
    get("Server", "", server);
    get("UserName", "", userName);
    // Without a record the password stays empty from Clear.
    if (record.IsValid())
        record.GetPassword("Password", "", password);
    get("Directory", "/", directory);
    get("LocalDirectory", "/", localDirectory);
    get("RecentRemoteDirectory", "/", recentRemoteDirectory);
    get("RecentLocalDirectory", "/", recentLocalDirectory);
    get("RemP", "", flag);
    rememberPassword = LFtpAccountFlagOn(flag);
    get("UseExplicitSSL", "", flag);
    bool explicitTLS = LFtpAccountFlagOn(flag);
    get("UseImplicitSSL", "", flag);
    implicitTLS = LFtpAccountFlagOn(flag);
    // Either flag makes the connection secure, and implicitTLS tells which kind. If both are
    // stored as "1", implicit wins when the account is saved again.
    secure = explicitTLS || implicitTLS;
    get("UseSFTP", "", flag);
    sftp = LFtpAccountFlagOn(flag);
    get("UseRecentRemote", "", flag);
    // A field that was never stored reads as "" and so turns this on, unlike the flags above.
    useRecentRemote = LFtpAccountFlagOnByDefault(flag);
    get("UseRecentLocal", "", flag);
    useRecentLocal = LFtpAccountFlagOnByDefault(flag);
    // True says that a label was given, not that an account was found: without a record the object
    // holds the defaults.
    return true;
}

bool LFTPAccountSettings::Save()
{
    char serverPath[LSETTINGS_VALUE_SIZE], number[LSETTINGS_VALUE_SIZE];
    if (!LFtpAccountServerPath(serverPath, label, server))
        return false;
    // A known user keeps its number, so its record is overwritten; an unknown one gets a free
    // number, and Save fails if there is none.
    if (!GetUserKey(label, server, userName, number) && !LFtpAccountFreeNumber(serverPath, number))
        return false;
    LUserSettingsRecord record;
    if (!record.SetKeyPath(serverPath, number))
        return false;
    // Each write stands before "&& ok", so one failure is remembered without skipping the later
    // fields.
    bool ok = record.SetString("Server", server);
    ok = record.SetString("UserName", userName) && ok;
    // Writing "" when the password is not to be remembered also replaces one stored earlier.
    ok = record.SetPassword("Password", rememberPassword ? password : "") && ok;
    ok = SetFlag(record, "RemP", rememberPassword) && ok;
    // At most one of the two flags is written as "1". With secure off both become "0", even if
    // implicitTLS is still true.
    ok = SetFlag(record, "UseExplicitSSL", secure && !implicitTLS) && ok;
    ok = SetFlag(record, "UseImplicitSSL", secure && implicitTLS) && ok;
    ok = SetFlag(record, "UseSFTP", sftp) && ok;
    ok = SetFlag(record, "UseRecentRemote", useRecentRemote) && ok;
    ok = record.SetString("Directory", directory) && ok;
    ok = record.SetString("RecentRemoteDirectory", recentRemoteDirectory) && ok;
    ok = SetFlag(record, "UseRecentLocal", useRecentLocal) && ok;
    ok = record.SetString("LocalDirectory", localDirectory) && ok;
    ok = record.SetString("RecentLocalDirectory", recentLocalDirectory) && ok;
    return ok;
}

bool LFtpAccountCurrentRecordPath(char* out)
{
    out[0] = 0;
    char label[LSETTINGS_VALUE_SIZE], server[LSETTINGS_VALUE_SIZE], user[LSETTINGS_VALUE_SIZE];
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_LABEL, "", label);
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_SERVER, "", server);
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_USER, "", user);
    // An empty user is refused here, whereas LBookmarksCurrentRecord passes one on to GetUserKey.
    if (!label[0] || !server[0] || !user[0])
        return false;
    char number[LSETTINGS_VALUE_SIZE];
    if (!GetUserKey(label, server, user, number))
        return false;
    return LFtpAccountRecordPath(out, label, server, number);
}

void LFTPAccountSettings::StoreRecentDirectories(const char* local, const char* remote)
{
    char path[LSETTINGS_VALUE_SIZE];
    if (!LFtpAccountCurrentRecordPath(path))
        return;
    LUserSettingsRecord record(path);
    // A null or empty directory leaves the stored one as it is, so a caller can update just one
    // side.
    if (local && local[0])
        record.SetString("RecentLocalDirectory", local);
    if (remote && remote[0])
        record.SetString("RecentRemoteDirectory", remote);
}

// Counts for the current site, whatever account this object describes; without a current record
// the amount is dropped.
void LFTPAccountSettings::UpdateUploadCount(long n)
{
    AddToCounter("UploadCount", n);
}

void LFTPAccountSettings::UpdateDownloadCount(long n)
{
    AddToCounter("DownloadCount", n);
}
