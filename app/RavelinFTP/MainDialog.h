// MainDialog: the FTP client's main window. For now a placeholder: an empty window with the
// standard menus of the main window base.
#pragma once

#include "gui/LMainWindow.h"

class MainDialog : public LMainWindow {
public:
    MainDialog() {}
    void InitDialog() override;
    void CmSettings() override {}
};
