// The main window's "Launch" items (3100-3103): four of the maker's other programs, each started
// in a progress window titled "Run <build key>", downloaded and installed first when missing.
#pragma once

class LWindow;

namespace MainDialogLaunch {

// The build key (a row of the sibling programs' table) of a Launch item; null for any other id.
const char* BuildKey(int id);
// Runs the item's install-and-launch job over owner (installed-by mark "co"): 0 done, 1 stopped,
// 2 failed; 2 for an id that is no Launch item.
int Launch(LWindow& owner, int id);

}  // namespace MainDialogLaunch
