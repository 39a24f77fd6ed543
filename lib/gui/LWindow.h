// LWindow: the window object type every caller names. Adds nothing to LMacWindow.
#pragma once

#include "gui/LMacWindow.h"

class LWindow : public LMacWindow {
public:
    LWindow() {}
};
