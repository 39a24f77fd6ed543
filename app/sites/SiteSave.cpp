/*
 * Checks what was typed for a site's server and label, and writes the site as a record in the
 * settings store. A record's path runs from label to server to number, so a new label, server or
 * user gives the record a new place, while other edits leave it where it is. LSiteParseServer and
 * LSiteChooseLabel turn typed text into a server and a label; LSiteSaveRecord takes both as given
 * and builds the path from them. Nodes emptied by a move are then removed from the bottom up.
 */
#include "SiteSave.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include "LFtpAccountStore.h"
#include "LPreferencesStore.h"
#include "ScrubIpOrHostName.h"
#include "foundation/LSettingsRecord.h"
#include "foundation/LSettingsStoreAccess.h"
#include "foundation/LStringHelpers.h"

namespace {

// Null becomes an empty text and a longer one is cut; out must have room for LSETTINGS_VALUE_SIZE
// bytes.
void SiteSaveCopy(char* out, const char* text) { snprintf(out, LSETTINGS_VALUE_SIZE, "%s", text ? text : ""); }

bool StartsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

// out = path without its last component ("a/b/c/" gives "a/b/"); false at the top.
bool ParentPath(const char* path, char* out)
{
    size_t n = strlen(path);
    if (n && path[n - 1] == '/')
        --n;
    while (n && path[n - 1] != '/')
        --n;
    // A single component such as "a/" leaves n at 0: it has no parent, and out stays untouched.
    if (!n || n >= LSETTINGS_VALUE_SIZE)
        return false;
    memcpy(out, path, n);
    out[n] = 0;
    return true;
}

// The record at path (a '/'-ended record path) has no sub-record left.
bool Empty(const char* path)
{
    std::vector<std::string> names;
    LFtpAccountSubRecords(path, names);
    return names.empty();
}

bool SaveFlag(LUserSettingsRecord& record, const char* field, bool on) { return record.SetString(field, on ? "1" : "0"); }

}  // namespace

void StripAddressOfProtocolAndPort(char* text)
{
    if (const char* scheme = strstr(text, "://"))
        memmove(text, scheme + 3, strlen(scheme + 3) + 1);
    if (char* colon = strrchr(text, ':'))
        *colon = 0;
}

LSiteServerResult LSiteParseServer(const char* typed, const char* port, char* stripped, char* server,
                                   char* addressPath)
{
    SiteSaveCopy(stripped, typed);
    LStringTrimWhiteSpace(stripped);
    server[0] = addressPath[0] = 0;
    if (!stripped[0])
        return kLSiteServerEmpty;
    StripAddressOfProtocolAndPort(stripped);
    char host[LSETTINGS_VALUE_SIZE];
    SiteSaveCopy(host, stripped);
    if (char* slash = strchr(host, '/')) {
        SiteSaveCopy(addressPath, slash);
        LStringTrimWhiteSpace(addressPath);
        *slash = 0;
    }
    char portText[LSETTINGS_VALUE_SIZE];
    SiteSaveCopy(portText, port);
    LStringTrimWhiteSpace(portText);
    // snprintf returns the length it needed, so a server and port that do not fit together are
    // refused instead of cut.
    if (portText[0] && snprintf(server, LSETTINGS_VALUE_SIZE, "%s:%s", host, portText) >= LSETTINGS_VALUE_SIZE)
        return kLSiteServerBad;
    if (!portText[0])
        SiteSaveCopy(server, host);
    if (!ScrubIpOrHostName(server)) {
        server[0] = 0;
        return kLSiteServerBad;
    }
    return kLSiteServerOk;
}

bool LSiteLabelExists(const char* label)
{
    std::vector<std::string> labels;
    LFtpAccountSubRecords(LFTPACCOUNTS_PATH, labels);
    for (const std::string& name : labels)
        if (strcasecmp(name.c_str(), label) == 0)
            return true;
    return false;
}

LSiteLabelResult LSiteChooseLabel(const char* typed, const char* oldLabel, char* out)
{
    SiteSaveCopy(out, typed);
    LStringTrimWhiteSpace(out);
    if (!out[0])
        SiteSaveCopy(out, oldLabel);
    // The label becomes one component of the record path, where a '/' would split it in two.
    if (strchr(out, '/') || strchr(out, '\\'))
        return kLSiteLabelSlash;
    // The site's own label is exempt whatever its case, so saving under the same name, or changing
    // "home" to "Home", is no duplicate.
    if (out[0] && strcasecmp(out, oldLabel ? oldLabel : "") != 0 && LSiteLabelExists(out))
        return kLSiteLabelExists;
    // Entered only when both the typed and the old label are empty. With Site1 and Site2 taken, n
    // reaches 3, and filling out with "Site3" ends the loop.
    for (int n = 1; !out[0]; ++n) {
        char name[32];
        snprintf(name, sizeof name, "Site%d", n);
        if (!LSiteLabelExists(name))
            SiteSaveCopy(out, name);
    }
    return kLSiteLabelOk;
}

// Removes the server node of the record at path when it holds no record, then the label node
// when it holds no server.
void LSitePruneEmptyNodes(const char* recordPath)
{
    char server[LSETTINGS_VALUE_SIZE], label[LSETTINGS_VALUE_SIZE];
    if (!ParentPath(recordPath, server) || !ParentPath(server, label))
        return;
    if (!Empty(server))
        return;
    // The server node goes first, because the label counts as occupied while it exists.
    LUserSettingsRecord(server).DeleteRecord();
    // For a record path without a label level, this parent is the accounts root itself, which must
    // stay.
    if (strcmp(label, LFTPACCOUNTS_PATH) != 0 && Empty(label))
        LUserSettingsRecord(label).DeleteRecord();
}

LSiteSaveInput::~LSiteSaveInput() { memset(password, 0, sizeof password); }

bool LSiteSaveRecord(const LSiteSaveInput& in, char* outPath)
{
    outPath[0] = 0;
    char serverPath[LSETTINGS_VALUE_SIZE], number[LSETTINGS_VALUE_SIZE], target[LSETTINGS_VALUE_SIZE];
    if (!LFtpAccountServerPath(serverPath, in.label, in.server))
        return false;
    LPreferencesStore* store = _LSettingsGetStore(kLSettingsCurrentUser);
    if (!store)
        return false;
    // A named record that no longer exists is treated as a new site.
    const bool hadRecord = in.recordPath[0] && LFtpAccountPathExists(in.recordPath);
    char oldUser[LSETTINGS_VALUE_SIZE] = {};
    if (hadRecord)
        LUserSettingsRecord(in.recordPath).GetString("UserName", oldUser);
    bool inPlace = false;
    if (hadRecord && StartsWith(in.recordPath, serverPath) && strcmp(oldUser, in.userName) == 0) {
        // Same label, server and user: the record keeps its number.
        const char* rest = in.recordPath + strlen(serverPath);
        // The rest must be a single component: "3/" passes because its first slash is also its
        // last character, while a deeper path such as "3/x/" does not.
        inPlace = strchr(rest, '/') == rest + strlen(rest) - 1;
    }
    if (inPlace) {
        SiteSaveCopy(target, in.recordPath);
    } else {
        // Another record of this user at the new place gives way to the edited one; else the
        // lowest free number.
        if (!GetUserKey(in.label, in.server, in.userName, number) && !LFtpAccountFreeNumber(serverPath, number))
            return false;
        if (!LFtpAccountRecordPath(target, in.label, in.server, number))
            return false;
        if (hadRecord) {
            // The target is emptied before the move, so fields of the replaced record do not mix
            // with the edited one's.
            if (LFtpAccountPathExists(target) && !LUserSettingsRecord(target).DeleteRecord())
                return false;
            if (!store->MoveKeysWithPrefix(in.recordPath, target, number))
                return false;
            // Only after the move can the old server and label nodes turn out to be empty.
            LSitePruneEmptyNodes(in.recordPath);
        }
    }
    LUserSettingsRecord record(target);
    if (!record.IsValid())
        return false;
    bool ok = record.SetString("Server", in.server);
    // The call stands before "&& ok", so the remaining fields are still written after one has
    // failed.
    ok = record.SetString("UserName", in.userName) && ok;
    // Without Remember Password an empty text is stored, which replaces a password saved earlier.
    ok = record.SetPassword("Password", in.rememberPassword ? in.password : "") && ok;
    ok = SaveFlag(record, "UseRecentRemote", in.useRecentRemote) && ok;
    ok = record.SetString("Directory", in.directory) && ok;
    ok = SaveFlag(record, "UseRecentLocal", in.useRecentLocal) && ok;
    ok = record.SetString("LocalDirectory", in.localDirectory) && ok;
    // Filled in only when missing, so saving a site again keeps the recent folder it already has.
    if (!record.TestFieldExists("RecentLocalDirectory"))
        ok = record.SetString("RecentLocalDirectory", in.localDirectory) && ok;
    // The one kind is spread over three flags, of which at most one is "1"; writing all three
    // clears the flag of the former kind.
    ok = SaveFlag(record, "UseExplicitSSL", in.kind == kLSiteKindExplicitTLS) && ok;
    ok = SaveFlag(record, "UseImplicitSSL", in.kind == kLSiteKindImplicitTLS) && ok;
    ok = SaveFlag(record, "UseSFTP", in.kind == kLSiteKindSFTP) && ok;
    ok = SaveFlag(record, "RemP", in.rememberPassword) && ok;
    for (const char* list : {"LocalBookmarks", "RemoteBookmarks"}) {
        char path[LSETTINGS_VALUE_SIZE];
        if (snprintf(path, sizeof path, "%s%s/", target, list) >= (int)sizeof path ||
            !_LSettingMakeParentKeyPath(kLSettingsCurrentUser, path))
            ok = false;
    }
    // Set even when a field failed: false with a path means a partly written record, false with an
    // empty path means that the save stopped earlier.
    SiteSaveCopy(outPath, target);
    return ok;
}
