// The one enumeration of stored sites: labels under FTPAccounts/, the servers of each label, the
// numbered records of each server, every level in the store's walk order (compared without regard
// to case, ties by bytes; record numbers compared as text). The site manager's rows, the export
// list and the site menus all use this order, and a menu position maps back to a record by it.
#pragma once

#include <vector>

#include "foundation/LSettings.h"

struct LFtpSiteEntry {
    char label[LSETTINGS_VALUE_SIZE];
    char server[LSETTINGS_VALUE_SIZE];  // the server's key component
    char number[LSETTINGS_VALUE_SIZE];  // the record's key component
    char userName[LSETTINGS_VALUE_SIZE];
    char recordPath[LSETTINGS_VALUE_SIZE];
};

// Every record of the store, in enumeration order.
void LFtpSiteListAll(std::vector<LFtpSiteEntry>& out);
// The records of one label (compared exactly), in enumeration order.
void LFtpSiteListLabel(const char* label, std::vector<LFtpSiteEntry>& out);

// MainDialogCore::NumSites: the number of distinct labels under FTPAccounts/.
int LFtpSiteCount();

// Site menus: connect (base 6000) and site properties (base 5000).
enum {
    LSITEMENU_CONNECT_BASE = 6000,
    LSITEMENU_PROPERTIES_BASE = 5000,
    LSITEMENU_NEW_SITE_OFFSET = 998,  // "New Site ..." is base + 998
    LSITEMENU_MAX_RECORDS = 997,      // records 1 to 997 are base + 1 to base + 997
};

struct LSiteMenuItem {
    int id;  // 0 for a separator
    char text[LSETTINGS_VALUE_SIZE];
    bool checked;
    bool isDefault;
};

// CreateSiteMenu's items: the k-th record (k = 1 ... 997) as base + k with "label / user", checked
// when it is the current site; then a separator (when there are site items) and "New Site ..." as
// base + 998, the default item when there are no site items. Records beyond the 997th are not
// listed, so no id meets "New Site ..." or leaves the menu's range.
void LSiteMenuItems(int base, std::vector<LSiteMenuItem>& out);

// The record behind a site menu id of that base; false for "New Site ...", ids outside base + 1 ...
// base + 997 and ids whose record does not exist.
bool LSiteMenuRecord(int base, int id, LFtpSiteEntry& out);
