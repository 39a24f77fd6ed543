// The toolbar's share button and its menu commands.
// Interim: until the share bar of the services issues only 9303 (the share menu) is taken.
#pragma once

class LMainWindow;

class LToolBarShareLinkBarOrButton {
public:
    // 9303 pops the share menu under its item; true when handled.
    static bool HandleCommand(LMainWindow& window, int id);
};
