// LMacWindow: the bubble tip that points at one of the window's controls.
#import <AppKit/AppKit.h>

#import "cocoa/LCocoaTooltipImpl.h"
#include "foundation/LCFString.h"
#include "gui/LMacWindow.h"

// The guard that opens every tip operation: a content view in a window, not being destroyed.
static bool LMacWindowTipsUsable(const LMacWindow* w) {
  return w->contentView && [w->contentView window] && !w->IsClosing();
}

void LMacWindow::BubbleTipShow(BubbleTip& tip, int cid, const char* text, int, const char*) {
  if (!LMacWindowTipsUsable(this)) return;
  if (!tip.tipView) tip.tipView = [[LCocoaTooltipImpl alloc] initWithText:@"" bubbleTipShape:YES];
  BubbleTipHide(tip);
  NSView* control = GetControlHandle(cid);
  if (!control) return;
  tip.control = control;
  BubbleTipSetText(tip, text);
  BubbleTipMove(tip);
}

void LMacWindow::BubbleTipSetText(BubbleTip& tip, const char* text) {
  if (!LMacWindowTipsUsable(this)) return;
  if (!tip.tipView) tip.tipView = [[LCocoaTooltipImpl alloc] initWithText:@"" bubbleTipShape:YES];
  [tip.tipView setParentWindow:[contentView window]];
  [tip.tipView setText:LMacNSStringFromString(text)];
}

void LMacWindow::BubbleTipMove(BubbleTip& tip) {
  if (!LMacWindowTipsUsable(this) || !tip.tipView || !tip.control) return;
  if (IsWindowVisible()) {
    [tip.tipView moveToControl:tip.control];
    [tip.tipView show];
  } else {
    BubbleTipHide(tip);
  }
}

void LMacWindow::BubbleTipHide(BubbleTip& tip) {
  tip.control = nullptr;
  [tip.tipView hide];
}
