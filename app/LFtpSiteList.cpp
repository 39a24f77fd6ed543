/*
 * Flattens the three levels of the site store into one list of records and builds the site menus
 * from it. AppendLabel does the walk for a single label, and ListAll repeats it over the labels up
 * to a bound. LSiteMenuItems turns list positions into menu ids and LSiteMenuRecord turns an id
 * back into a record by walking again. The two agree only while the store has not changed in
 * between, since no list is kept.
 */
#include "LFtpSiteList.h"

#include <string.h>
#include <strings.h>

#include <string>

#include "LFTPAccountSettings.h"
#include "LFtpAccountStore.h"
#include "foundation/LSettingsRecord.h"
#include "foundation/LUnicode.h"

namespace {

// The records of one label, appended in enumeration order. maxCount bounds the whole list.
void AppendLabel(const std::string& label, std::vector<LFtpSiteEntry>& out, size_t maxCount)
{
    char labelPath[LSETTINGS_VALUE_SIZE];
    if (!LFtpAccountLabelPath(labelPath, label.c_str()))
        return;
    std::vector<std::string> servers, numbers;
    LFtpAccountSubRecords(labelPath, servers);
    for (const std::string& server : servers) {
        char serverPath[LSETTINGS_VALUE_SIZE];
        if (!LFtpAccountServerPath(serverPath, label.c_str(), server.c_str()))
            continue;
        LFtpAccountSubRecords(serverPath, numbers);
        for (const std::string& number : numbers) {
            // The bound is tested before each record and counts those that earlier labels put into
            // out.
            if (out.size() >= maxCount)
                return;
            LFtpSiteEntry entry;
            if (!LFtpAccountRecordPath(entry.recordPath, label.c_str(), server.c_str(), number.c_str()))
                continue;
            // Label, server and number are parts of the path just built in a buffer of the same
            // size, so each fits its own field.
            strcpy(entry.label, label.c_str());
            strcpy(entry.server, server.c_str());
            strcpy(entry.number, number.c_str());
            LUserSettingsRecord(entry.recordPath).GetString("UserName", "", entry.userName);
            out.push_back(entry);
        }
    }
}

void ListAll(std::vector<LFtpSiteEntry>& out, size_t maxCount)
{
    out.clear();
    std::vector<std::string> labels;
    LFtpAccountSubRecords(LFTPACCOUNTS_PATH, labels);
    for (const std::string& label : labels) {
        if (out.size() >= maxCount)
            return;
        AppendLabel(label, out, maxCount);
    }
}

}  // namespace

void LFtpSiteListAll(std::vector<LFtpSiteEntry>& out)
{
    // The largest size_t serves as "no bound".
    ListAll(out, (size_t)-1);
}

void LFtpSiteListLabel(const char* label, std::vector<LFtpSiteEntry>& out)
{
    out.clear();
    // A null label becomes "", which the path builder refuses, so the list stays empty.
    AppendLabel(label ? label : "", out, (size_t)-1);
}

int LFtpSiteCount()
{
    std::vector<std::string> labels;
    LFtpAccountSubRecords(LFTPACCOUNTS_PATH, labels);
    // Labels are counted, not records: a label with three records counts once.
    return (int)labels.size();
}

void LSiteMenuItems(int base, std::vector<LSiteMenuItem>& out)
{
    out.clear();
    std::vector<LFtpSiteEntry> sites;
    ListAll(sites, LSITEMENU_MAX_RECORDS);

    char current[3][LSETTINGS_VALUE_SIZE];
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_LABEL, "", current[0]);
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_SERVER, "", current[1]);
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_USER, "", current[2]);
    // The comparison is passed in, so that the same three fields can be tested first exactly and
    // then without regard to case.
    auto matches = [&](const LFtpSiteEntry& e, int (*compare)(const char*, const char*)) {
        return compare(e.label, current[0]) == 0 && compare(e.server, current[1]) == 0 &&
               compare(e.userName, current[2]) == 0;
    };
    // The current site is the record equal to it exactly; only when none is, records equal to it
    // without regard to case. Two labels differing only in case are two sites, and only one of
    // them is connected.
    bool exact = false;
    for (const LFtpSiteEntry& e : sites)
        exact = exact || matches(e, strcmp);

    for (size_t k = 0; k < sites.size(); k++) {
        LSiteMenuItem item;
        // Ids start at base + 1: with base 6000 the first record is 6001 and the 997th is 6997,
        // just below "New Site ..." at 6998.
        item.id = base + (int)k + 1;
        std::string text = std::string(sites[k].label) + " / " + sites[k].userName;
        utf8strlcpy(item.text, text.c_str(), sizeof(item.text));
        // With no current label stored, nothing is checked. Several items can be checked at once
        // when records share label, server and user.
        item.checked = current[0][0] && matches(sites[k], exact ? strcmp : strcasecmp);
        item.isDefault = false;
        out.push_back(item);
    }
    if (!sites.empty()) {
        LSiteMenuItem separator = {0, "", false, false};
        out.push_back(separator);
    }
    LSiteMenuItem newSite = {base + LSITEMENU_NEW_SITE_OFFSET, "New Site ...", false, sites.empty()};
    out.push_back(newSite);
}

bool LSiteMenuRecord(int base, int id, LFtpSiteEntry& out)
{
    int k = id - base;
    // This refuses "New Site ..." as well: 6998 - 6000 is 998, one above the limit.
    if (k < 1 || k > LSITEMENU_MAX_RECORDS)
        return false;
    std::vector<LFtpSiteEntry> sites;
    // Reading stops at k records, so the wanted one is the last of them. Id 6003 gives k = 3 and
    // sites[2]; a shorter list means there is no such record.
    ListAll(sites, (size_t)k);
    if (sites.size() < (size_t)k)
        return false;
    out = sites[k - 1];
    return true;
}
