#import <AppKit/AppKit.h>

#include "gui/LMainWindowBars.h"

#include <string.h>

#include "foundation/LSettings.h"
#include "gui/LWindow.h"

void LMainWindowToolBarPart::LoadToolBarState()
{
    char value[260];
    LUserSettingGetString("ToolBarState", szToolBarName, "1", value);
    bToolBarVisible = !(value[0] == '0' && value[1] == 0);
}

void LMainWindowToolBarPart::ShowToolBar(LWindow& window, bool show)
{
    bToolBarVisible = show;
    NSToolbar* toolbar = window.cocoaWindow ? [window.cocoaWindow toolbar] : nil;
    if (toolbar) [toolbar setVisible:show];
}

int LMainWindowToolBarPart::GetToolBarHeight(const LWindow& window) const { return window.GetToolBarHeightPixels(); }

bool LMainWindowToolBarPart::GetToolBarItemBounds(const LWindow&, int, LRectangle& out) const
{
    out = LRectangle{0, 0, 0, 0};
    return false;
}
