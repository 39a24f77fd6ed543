#import <AppKit/AppKit.h>

#include "gui/LMainWindow.h"

#include <string.h>

#import "cocoa/LCocoaToolbarImpl.h"
#include "foundation/LSettings.h"

void LMainWindow::LoadToolBarState()
{
    char value[260];
    LUserSettingGetString("ToolBarState", "Main", "1", value);
    bToolBarVisible = !(value[0] == '0' && value[1] == 0);
}

bool LMainWindow::IsToolBarVisible() const { return nativeToolbar ? IsToolBarShown() : bToolBarVisible; }

void LMainWindow::SetToolBarVisible(bool show)
{
    bToolBarVisible = show;
    if (nativeToolbar) ShowToolBar(show);
}

int LMainWindow::GetToolBarHeight() const { return contentView ? LToolBar::GetToolBarHeight(contentView) : 0; }

bool LMainWindow::GetToolBarItemBounds(int id, LRectangle& out) const
{
    LToolBar::GetToolBarItemBounds(id, out);
    return out.right > out.left && out.bottom > out.top;
}
