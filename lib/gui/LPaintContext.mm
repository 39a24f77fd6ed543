#import <AppKit/AppKit.h>

#include "gui/LMacWindow.h"
#include "gui/LPaintContext.h"

namespace {
const double kSystemFontSize = 13;  // the platform's system font size, in points
}

LPlatformFont LPaintContextDefaultFont() {
  LPlatformFont f;
  f.pixelSize = kSystemFontSize;
  return f;
}

LPaintContext::LPaintContext() : font(LPaintContextDefaultFont()), secondFont(LPaintContextDefaultFont()) {}

void LPaintContext::GetClientAreaDimensions(int& w, int& h) const {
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
