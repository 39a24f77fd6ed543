// The toolbar's share button and its menu commands: 9303 pops the share menu under the item,
// 9310, 9311, 9316 and 9320 open the share pages of the main window's share address.
#pragma once

class LMainWindow;

class LToolBarShareLinkBarOrButton {
public:
    // True when id was a share command.
    static bool HandleCommand(LMainWindow& window, int id);
};
