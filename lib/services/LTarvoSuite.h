// The program-suite window of the maker's other products.
// Interim: the services issues replace this file; nothing is shown yet.
#pragma once

#include "gui/LGuiObjCTypes.h"

class LTarvoSuiteDialog {
public:
    // The tab the window opens at by default (empty here).
    static const char* szDefaultTabName;
};

// Counts the use and opens the window at tab. Interim: records the call only.
void LTarvoSuiteLaunch(NSView* view, const char* tab);
