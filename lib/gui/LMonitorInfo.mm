#include "gui/LMonitorInfo.h"

#import <AppKit/AppKit.h>

#include "gui/LScreenList.h"

bool LMonitorInfo::GetMonitorRect(int index, LRectangle& out)
{
    LScreenInfo screens[kLScreenListMax];
    int n = LScreenListCurrent(screens, kLScreenListMax);
    out = LScreenMonitorRect(screens, n, index);
    return out.Width() > 0 && out.Height() > 0;
}

bool LMonitorInfo::GetMonitorRect(NSView* view, LRectangle& out)
{
    out = LRectangle{};
    LScreenInfo screens[kLScreenListMax];
    int n = LScreenListCurrent(screens, kLScreenListMax);
    NSScreen* screen = view ? [[view window] screen] : nil;
    if (!screen) screen = [NSScreen mainScreen];
    int index = LScreenListIndexOf(screen);
    if (index < 0) index = 0;
    out = LScreenWorkArea(screens, n, index);
    return out.Width() > 0 && out.Height() > 0;
}
