#include "CreateSiteMenu.h"

#include <vector>

#include "LFtpSiteList.h"
#include "gui/LCocoaMenu.h"

void CreateSiteMenu(LCocoaMenu& menu, int base)
{
    std::vector<LSiteMenuItem> items;
    LSiteMenuItems(base, items);
    for (const LSiteMenuItem& item : items) {
        if (item.id == 0) {
            menu.AppendMenuSeparator();
            continue;
        }
        menu.AppendMenuItem(item.id, item.text);
        if (item.checked)
            menu.CheckMenuItem(item.id, true);
        if (item.isDefault)
            menu.SetDefaultMenuItem(item.id);
    }
}
