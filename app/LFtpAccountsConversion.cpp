/*
 * Brings older site records to the numbered layout in four passes over one list of labels. The
 * first joins domains to user names and numbers the records, the second moves fields lying
 * directly under a label into record "0", the third gives "0" to a label's first record, and the
 * last deletes stray sections. The order matters, because a record "0" made by an earlier pass
 * stops the copying of the second. The passes share no state but the store itself.
 */
#include "LFtpAccountsConversion.h"

#include <string.h>

#include <string>
#include <vector>

#include "LFTPAccountSettings.h"
#include "LFtpAccountStore.h"
#include "foundation/LSettingsRecord.h"

namespace {

typedef std::vector<std::string> Names;

std::string Flag(bool on)
{
    return on ? "1" : "0";
}

// Domain records: UserName becomes "domain/user" and the Domain field goes, so that a second run
// does not prefix it again. Records keyed by anything but a number move to the lowest free number.
void NumberServerRecords(const char* serverPath)
{
    Names names;
    // The names are collected before the loop, since the loop renames records at the very level
    // they were read from.
    LFtpAccountSubRecords(serverPath, names);
    for (const std::string& name : names) {
        LUserSettingsRecord record;
        if (!record.SetKeyPath(serverPath, name.c_str()))
            continue;
        char domain[LSETTINGS_VALUE_SIZE], user[LSETTINGS_VALUE_SIZE];
        if (record.GetString("Domain", "", domain) && domain[0]) {
            record.GetString("UserName", "", user);
            std::string joined = std::string(domain) + "/" + user;
            // Domain goes only once the joined name is stored. "corp" and "ann" become "corp/ann";
            // a joined name too long for a value leaves both fields as they were.
            if (joined.size() < LSETTINGS_VALUE_SIZE && record.SetString("UserName", joined.c_str()))
                record.DeleteField("Domain");
        }
        if (!LFtpAccountIsRecordNumber(name.c_str())) {
            char number[LSETTINGS_VALUE_SIZE];
            // The number is looked up afresh for each record, so it takes account of the records
            // moved before it.
            if (LFtpAccountFreeNumber(serverPath, number))
                record.SetPrimaryKey(number);
        }
    }
}

// The oldest layout: a site's fields directly under its label.
void CopyLabelFields(const char* label, const char* labelPath)
{
    // Once the fields have been moved this list is empty, which makes a later run return at once.
    Names fields;
    LFtpAccountFields(labelPath, fields);
    if (fields.empty())
        return;
    LUserSettingsRecord old(labelPath);
    char server[LSETTINGS_VALUE_SIZE], targetPath[LSETTINGS_VALUE_SIZE];
    old.GetString("Server", "", server);
    // Without a server that can name a record, or with record "0" already there, the fields stay.
    if (!LFtpAccountRecordPath(targetPath, label, server, "0") || LFtpAccountPathExists(targetPath))
        return;

    char value[LSETTINGS_VALUE_SIZE];
    old.GetString("RemP", "", value);
    bool remember = LFtpAccountFlagOn(value);
    // Stays empty unless RemP is on, so a password that was not to be remembered is not carried
    // over.
    char password[LSETTINGS_VALUE_SIZE] = "";
    if (remember)
        old.GetPassword("Password", "", password);

    LUserSettingsRecord target(targetPath);
    bool ok = true;
    for (const std::string& field : fields) {
        const char* name = field.c_str();
        // Neither password field may be copied as plain text; the value read above is written by
        // SetPassword after the loop.
        if (strcmp(name, "Password") == 0 || strcmp(name, "__Password") == 0)
            continue;
        old.GetString(name, "", value);
        std::string v = value;
        // Flags are brought to "1" or "0" by the reading rule: "yes" becomes "1", "0abc" and an
        // empty text become "0".
        if (strcmp(name, "RemP") == 0 || strcmp(name, "UseExplicitSSL") == 0 ||
            strcmp(name, "UseImplicitSSL") == 0 || strcmp(name, "UseSFTP") == 0)
            v = Flag(LFtpAccountFlagOn(value));
        else if (strcmp(name, "UseRecentRemote") == 0 || strcmp(name, "UseRecentLocal") == 0)
            v = "0";
        // The write stands before "&& ok", so it is still made after an earlier failure while ok
        // keeps that failure.
        ok = target.SetString(name, v.c_str()) && ok;
    }
    if (!old.TestFieldExists("RemP"))
        ok = target.SetString("RemP", "0") && ok;
    if (!old.TestFieldExists("Directory"))
        ok = target.SetString("Directory", "/") && ok;
    // A missing UseRecentRemote or UseRecentLocal would read as on, so "0" is written out for
    // both.
    if (!old.TestFieldExists("UseRecentRemote"))
        ok = target.SetString("UseRecentRemote", "0") && ok;
    if (!old.TestFieldExists("UseRecentLocal"))
        ok = target.SetString("UseRecentLocal", "0") && ok;
    ok = target.SetPassword("Password", password) && ok;
    memset(password, 0, sizeof(password));
    if (!ok) {
        // Keep the originals and take back the half copy, so that the next run starts afresh.
        target.DeleteRecord();
        return;
    }
    // The originals are deleted only here, after every write to the target has succeeded.
    for (const std::string& field : fields)
        old.DeleteField(field.c_str());
    // Reading a clear password enciphers it in place, under a field the list above did not hold.
    old.DeleteField("Password");
    old.DeleteField("__Password");
}

// The first record of the label's first server becomes "0".
void NumberFirstRecord(const char* label, const char* labelPath)
{
    Names servers, records;
    LFtpAccountSubRecords(labelPath, servers);
    if (servers.empty())
        return;
    char serverPath[LSETTINGS_VALUE_SIZE];
    if (!LFtpAccountServerPath(serverPath, label, servers[0].c_str()))
        return;
    LFtpAccountSubRecords(serverPath, records);
    // In text order "0" comes before the other record numbers, so a different number in first
    // place means "0" is free. Records 2 and 5 become 0 and 5.
    if (records.empty() || records[0] == "0")
        return;
    LUserSettingsRecord record;
    if (record.SetKeyPath(serverPath, records[0].c_str()))
        record.SetPrimaryKey("0");
}

}  // namespace

void LFtpAccountsConvertOlderLayouts()
{
    Names labels;
    LFtpAccountSubRecords(LFTPACCOUNTS_PATH, labels);
    // A label holding nothing but plain fields is in this list too, because keys lie under its
    // path; the copying pass depends on that.
    for (const std::string& label : labels) {
        char labelPath[LSETTINGS_VALUE_SIZE];
        if (!LFtpAccountLabelPath(labelPath, label.c_str()))
            continue;
        Names servers;
        LFtpAccountSubRecords(labelPath, servers);
        for (const std::string& server : servers) {
            char serverPath[LSETTINGS_VALUE_SIZE];
            if (LFtpAccountServerPath(serverPath, label.c_str(), server.c_str()))
                NumberServerRecords(serverPath);
        }
    }
    for (const std::string& label : labels) {
        char labelPath[LSETTINGS_VALUE_SIZE];
        if (LFtpAccountLabelPath(labelPath, label.c_str()))
            CopyLabelFields(label.c_str(), labelPath);
    }
    // This must follow the copying: a record "2" moved to "0" beforehand would occupy the target
    // path and leave the label's fields uncopied.
    for (const std::string& label : labels) {
        char labelPath[LSETTINGS_VALUE_SIZE];
        if (LFtpAccountLabelPath(labelPath, label.c_str()))
            NumberFirstRecord(label.c_str(), labelPath);
    }
    for (const std::string& label : labels) {
        char labelPath[LSETTINGS_VALUE_SIZE];
        if (!LFtpAccountLabelPath(labelPath, label.c_str()))
            continue;
        // labelPath already ends in '/', so the two texts added give "<label>/0/" and "<label>//".
        LUserSettingDeleteSection((std::string(labelPath) + "0/").c_str());
        LUserSettingDeleteSection((std::string(labelPath) + "/").c_str());
    }
}
