// The main window's toolbar part until the main window has toolbar items (the FTP client's main
// window sets them): the state kept under "ToolBarState/<name>" and the few operations the main
// window base calls. It gives way to LToolBar as LMainWindow's base then. Main thread only.
#pragma once

#include "gui/LGuiGeometry.h"
#include "gui/LGuiObjCTypes.h"

class LWindow;
class LPopupMenu;

class LMainWindowToolBarPart {
public:
    LMainWindowToolBarPart() {}
    virtual ~LMainWindowToolBarPart() {}
    // The name its state is kept under ("ToolBarState/<name>").
    char szToolBarName[64] = {0};
    // Visible as stored under "ToolBarState/<name>" ("1" when nothing is stored).
    void LoadToolBarState();
    bool IsToolBarVisible() const { return bToolBarVisible; }
    void ShowToolBar(LWindow& window, bool show);
    // The toolbar's overlap with the content view in pixels: none without a toolbar.
    int GetToolBarHeight(const LWindow& window) const;
    // Pixels of the content view; false (no toolbar, no item) here.
    bool GetToolBarItemBounds(const LWindow& window, int id, LRectangle& out) const;
    // The share menu the toolbar fills; null without a toolbar.
    LPopupMenu* GetShareMenu() { return nullptr; }
    bool bToolBarVisible = true;
};
