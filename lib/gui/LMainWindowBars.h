// The main window's toolbar and status bar parts, for as long as LToolBar and LStatusBar do not
// exist: the few operations the main window base calls on them. When those classes land they
// become LMainWindow's second and third bases in place of these two (the names the base calls
// are theirs: GetToolBarHeight, IsToolBarVisible, ShowToolBar, GetToolBarItemBounds, the share
// menu, StatusBarInit, StatusBarLayout), and this file goes. Main thread only.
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

class LMainWindowStatusBarPart {
public:
    LMainWindowStatusBarPart() {}
    virtual ~LMainWindowStatusBarPart() {}
    // Adds the status bar (control 800) to the content view: nothing until the status bar exists.
    void StatusBarInit(LWindow& window, NSView* contentView) {}
    // Places the bar at the bottom of a w x h client area and takes its height from h.
    void StatusBarLayout(LWindow& window, int w, int& h) {}
};
