#include "gui/LScreenList.h"

#import <AppKit/AppKit.h>

namespace {

LRectReal FromNSRect(NSRect r) { return LRectReal{r.origin.x, r.origin.y, r.size.width, r.size.height}; }

}  // namespace

double LScreenScale(NSScreen* screen)
{
    if (!screen) screen = [NSScreen mainScreen];
    double s = screen ? [screen backingScaleFactor] : 1.0;
    return s < 1.0 ? 1.0 : s;
}

int LScreenListCurrent(LScreenInfo* out, int max)
{
    NSArray* screens = [NSScreen screens];
    int n = 0;
    for (NSScreen* screen in screens) {
        if (n >= max) break;
        out[n].frame = FromNSRect([screen frame]);
        out[n].visibleFrame = FromNSRect([screen visibleFrame]);
        out[n].scale = LScreenScale(screen);
        out[n].mirrors = false;  // X11 screens of one display are never reported as mirrors
        n++;
    }
    return n;
}

int LScreenListIndexOf(NSScreen* screen)
{
    if (!screen) return -1;
    NSArray* screens = [NSScreen screens];
    NSUInteger i = [screens indexOfObjectIdenticalTo:screen];
    if (i == NSNotFound) {
        // GNUstep may hand out distinct objects for one screen: match by number.
        int number = [screen screenNumber];
        for (NSUInteger k = 0; k < [screens count]; k++)
            if ([[screens objectAtIndex:k] screenNumber] == number) return static_cast<int>(k);
        return -1;
    }
    return static_cast<int>(i);
}

NSScreen* LScreenListAt(int index)
{
    NSArray* screens = [NSScreen screens];
    if (index < 0 || static_cast<NSUInteger>(index) >= [screens count]) return nil;
    return [screens objectAtIndex:index];
}
