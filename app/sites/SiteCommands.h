// The main window's site commands that open the property sheet: the site menus' items (5000 and
// up, "New Site ..." at 5998) and the site manager's pop-up menu (command 3000).
#pragma once

#include "gui/LGuiObjCTypes.h"

class LWindow;

// MainDialogCore::CmManageSiteProperties. 5998: the sheet for a new site over the main window;
// true when a site was added, which becomes the current site (the caller then connects with
// CmConnect(true)). 5001 to 5997: the sheet for that menu's record, with no parent; false.
bool SiteCmManageSiteProperties(NSView* mainWindowView, int command);

// MainDialogCore::EvShowSiteManagerContextMenu: the site menu (base 5000) at the mouse; a choice
// reaches window's Command, which passes it to SiteCmManageSiteProperties.
void SiteShowSiteManagerContextMenu(LWindow& window);
