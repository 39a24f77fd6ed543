#include "SiteCommands.h"

#include <string.h>

#include <vector>

#include "CreateSiteMenu.h"
#include "LFTPAccountSettings.h"
#include "LFtpSiteList.h"
#include "SitePropertiesDlg.h"
#include "foundation/LSettings.h"
#include "gui/LPopupMenu.h"
#include "gui/LWindow.h"

bool SiteCmManageSiteProperties(NSView* mainWindowView, int command)
{
    if (command == LSITEMENU_PROPERTIES_BASE + LSITEMENU_NEW_SITE_OFFSET) {
        const char* label = SitePropertiesDlg(mainWindowView, "", "", "");
        if (!label)
            return false;
        // The new site's record: the only one of its label.
        std::vector<LFtpSiteEntry> records;
        LFtpSiteListLabel(label, records);
        if (records.empty())
            return false;
        char server[LSETTINGS_VALUE_SIZE];
        LSharedSettingsRecord(records[0].recordPath).GetString("Server", "", server);
        LUserSettingSetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_LABEL, records[0].label);
        LUserSettingSetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_SERVER, server);
        LUserSettingSetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_USER, records[0].userName);
        return true;
    }
    LFtpSiteEntry site;
    if (LSiteMenuRecord(LSITEMENU_PROPERTIES_BASE, command, site))
        SitePropertiesDlgForRecord(nullptr, site);
    return false;
}

void SiteShowSiteManagerContextMenu(LWindow& window)
{
    LPopupMenu menu;
    menu.Create(&window, "");
    CreateSiteMenu(menu, LSITEMENU_PROPERTIES_BASE);
    window.DisplayPopupMenu(menu, false);
}
