#import <AppKit/AppKit.h>

#include "gui/LMacWindow.h"
#include "gui/LPaintContext.h"

LPlatformFont LPaintContextDefaultFont()
{
    static const double systemSize = [] {
        double s = [NSFont systemFontSize];  // read once: every pass builds a context
        return s > 0 ? s : 12.0;
    }();
    LPlatformFont f;
    f.pixelSize = systemSize;
    return f;
}

LPaintContext::LPaintContext() : font(LPaintContextDefaultFont()), secondFont(LPaintContextDefaultFont()) {}

void LPaintContext::GetClientAreaDimensions(int& w, int& h) const
{
    if (view == nil) {
        w = (int)rect.width;
        h = (int)rect.height;
        return;
    }
    NSSize size = [view bounds].size;
    w = (int)size.width;
    h = (int)size.height;
    double scale = LMacWindow::GetBackingScaleFactor(view);
    if (scale > 1) {
        w = (int)(w * scale);
        h = (int)(h * scale);
    }
}
