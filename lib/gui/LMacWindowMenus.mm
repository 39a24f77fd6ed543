#import <AppKit/AppKit.h>

#include "gui/LMacWindow.h"

#import "LPlatformAppKitStandIns.h"
#include "gui/LPopupMenu.h"
#include "gui/LWindow.h"

void LMacWindow::DisplayPopupMenu(LPopupMenu& menu, bool alignRight)
{
    NSPoint p = [NSEvent mouseLocation];
    if (alignRight && menu.pMenu != nil) p.x -= [menu.pMenu lpSize].width;
    // Every window object is an LWindow (which adds nothing to LMacWindow).
    menu.ShowPopupMenu(static_cast<LWindow&>(*this), nil, LMenuPoint{p.x, p.y}, true);
}
