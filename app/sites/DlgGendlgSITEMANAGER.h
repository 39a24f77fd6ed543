// The generated layouts of the site manager and the site export dialog (960 x 449 points each).
#pragma once

#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "gui/LListViewTypes.h"

// Value 104 is Add Site in one layout and Select All in the other, and both lists are 102, so an
// id has a meaning only within its own dialog.
enum : int {
    kIdSiteList = 102,
    kIdSiteAdd = 104,
    kIdSiteProperties = 105,
    kIdSiteDelete = 106,
    kIdSiteDisconnect = 107,
    kIdSiteExportSelectAll = 104,
    kCmdSiteListSelection = 1001,
    kCmdSiteListRightClick = 10001,
};

template <class D>
void DlgGendlgSITEMANAGER(D& d, int x0, int y0, bool withButtons)
{
    LListFlags list;
    list.singleSelection = true;
    // The four buttons below span exactly this width: 226 + 226 + 227 + 227 plus three gaps of 6
    // make 924.
    d.AddList(kIdSiteList, list, x0 + 18, y0 + 14, 924, 340);
    d.AddPushButton(kIdSiteAdd, "Add Site...", x0 + 18, y0 + 364, 226, 21);
    d.AddPushButton(kIdSiteProperties, "Site Properties...", x0 + 250, y0 + 364, 226, 21);
    d.AddPushButton(kIdSiteDelete, "Delete Site", x0 + 482, y0 + 364, 227, 21);
    d.AddPushButton(kIdSiteDisconnect, "Disconnect Site", x0 + 715, y0 + 364, 227, 21);
    d.AddHLine(kIdButtonRowSeparator, x0 + 18, y0 + 396, 924);
    // Without buttons the layout ends at the separator, and Help, Cancel and Connect are left out.
    if (!withButtons)
        return;
    d.AddHelp(x0 + 18, y0 + 412);
    d.AddCancel(x0 + 728, y0 + 412, 100);
    d.AddOk(x0 + 842, y0 + 412, 100, "Connect");
}

template <class D>
void DlgGendlgSITEEXPORT(D& d, int x0, int y0, bool withButtons)
{
    LListFlags list;
    d.AddList(kIdSiteList, list, x0 + 18, y0 + 14, 924, 340);
    // One button takes the whole width of the list, where the site manager has four.
    d.AddPushButton(kIdSiteExportSelectAll, "Select All", x0 + 18, y0 + 364, 924, 21);
    d.AddHLine(kIdButtonRowSeparator, x0 + 18, y0 + 396, 924);
    if (!withButtons)
        return;
    d.AddHelp(x0 + 18, y0 + 412);
    d.AddCancel(x0 + 728, y0 + 412, 100);
    d.AddOk(x0 + 842, y0 + 412, 100, "Export...");
}
