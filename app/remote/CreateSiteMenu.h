// The site menus: the connect pop-up menu (base 6000) and the site manager's (base 5000) filled
// with the stored sites, "label / user", the current one checked, then "New Site ...".
#pragma once

class LCocoaMenu;

// Appends the items to menu (already created).
void CreateSiteMenu(LCocoaMenu& menu, int base);
