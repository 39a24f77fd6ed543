// The framework handler classes the back end calls, for as long as their own headers do not
// exist yet. Each block is replaced by the framework's header as soon as that header exists
// (the __has_include guards), so no class is ever defined twice. Only what the back end calls
// is here: virtual operations in the framework's order, defaults doing nothing.
// Objective-C++ only.
#pragma once

#import <AppKit/AppKit.h>
#include <stdint.h>

#include "gui/LWindow.h"

#if __has_include("gui/LKey.h")
#include "gui/LKey.h"
#else
// A key: a UTF-16 character (bits 0-15) or a virtual key code (bits 24-31), with Command
// 0x10000, Shift 0x20000, Option 0x80000, Control 0x100000; Caps Lock in bit 32.
struct LKey {
  static constexpr uint64_t kCommand = 0x10000, kShift = 0x20000, kOption = 0x80000, kControl = 0x100000;
  static constexpr uint64_t kModifierMask = kCommand | kShift | kOption | kControl;
  uint64_t key = 0;
  LKey() {}
  explicit LKey(uint64_t k) : key(k) {}
  bool HasCommand() const { return (key & kCommand) != 0; }
  // The character the key types (upper-case character keys lower-cased unless Shift or Caps Lock).
  uint16_t GetCharUCS2() const {
    uint16_t c = (uint16_t)(key & 0xFFFF);
    bool upper = (key & kShift) || (key >> 32) != 0;
    if (!upper && c >= 'A' && c <= 'Z') c = (uint16_t)(c - 'A' + 'a');
    return c;
  }
};
// The framework's key value of a key event: the character in upper case, the modifier bits.
inline LKey LKeyFromRawKeyEvent(NSEvent* event) {
  uint64_t k = 0;
  NSString* chars = [event charactersIgnoringModifiers];
  if ([chars length] > 0) {
    unichar c = [chars characterAtIndex:0];
    if (c >= 'a' && c <= 'z') c = (unichar)(c - 'a' + 'A');
    k = c;
  }
  NSUInteger m = [event modifierFlags];
  if (m & NSCommandKeyMask) k |= LKey::kCommand;
  if (m & NSShiftKeyMask) k |= LKey::kShift;
  if (m & NSAlternateKeyMask) k |= LKey::kOption;
  if (m & NSControlKeyMask) k |= LKey::kControl;
  if (m & NSAlphaShiftKeyMask) k |= (uint64_t)1 << 32;
  return LKey(k);
}
#endif

#if __has_include("gui/LKeyHandler.h")
#include "gui/LKeyHandler.h"
#else
class LKeyHandler {
 public:
  virtual bool EvChar(char) { return false; }
  virtual bool EvKeyDown(LKey) { return false; }
  virtual bool EvKeyRepeat(LKey) { return false; }
  virtual bool EvKeyUp(LKey) { return false; }
  bool EvKeyFlagsChanged(NSEvent*) { return false; }
  static inline LKey KeyDown;
};
#endif

#if __has_include("gui/LMouseHandler.h")
#include "gui/LMouseHandler.h"
#else
// Positions handed to the virtual operations are pixels relative to the view's top left.
class LMouseHandler {
 public:
  virtual ~LMouseHandler() {}
  virtual void EvMouseIn() {}
  virtual void EvMouseOut() {}
  virtual void EvLButtonDown(int, int) {}
  virtual void EvDoubleClick(int, int) {}
  virtual void EvLButtonUp(int, int) {}
  virtual void EvRButtonUp(int, int) {}
  virtual void EvRButtonDown(int, int) {}
  virtual void EvMouseMove(int, int) {}
  virtual void EvMouseHover(int, int) {}
  virtual void EvMouseWheel(int, int, int) {}
  virtual void EvMouseHWheel(int, int, int) {}

  void EvMouseDown(NSEvent* e) {
    int x, y;
    Position(e, x, y);
    if ([e modifierFlags] & NSControlKeyMask) EvRButtonDown(x, y);
    else if ([e clickCount] == 2) EvDoubleClick(x, y);
    else EvLButtonDown(x, y);
  }
  void EvMouseUp(NSEvent* e) {
    int x, y;
    Position(e, x, y);
    if ([e modifierFlags] & NSControlKeyMask) EvRButtonUp(x, y);
    else EvLButtonUp(x, y);
  }
  void EvRightMouseDown(NSEvent* e) { int x, y; Position(e, x, y); EvRButtonDown(x, y); }
  void EvRightMouseUp(NSEvent* e) { int x, y; Position(e, x, y); EvRButtonUp(x, y); }
  void EvMouseMoved(NSEvent* e) { int x, y; Position(e, x, y); EvMouseMove(x, y); }
  void EvMouseWheel(NSEvent* e) {
    int x, y;
    Position(e, x, y);
    double dy = [e deltaY], dx = [e deltaX];
    if (dy != 0) EvMouseWheel(x, y, (int)(dy > 0 ? ceil(dy) : floor(dy)) * 8);
    else if (dx != 0) EvMouseHWheel(x, y, (int)(dx > 0 ? ceil(dx) : floor(dx)) * 8);
  }
  // Detaches from the view (the view's setMouseHandler: NULL) and forgets window and view.
  void MouseHandlerDestroy();

  LWindow* pWindow = nullptr;
  NSView* view = nullptr;
  id eventMonitor = nil;

 private:
  void Position(NSEvent* e, int& x, int& y) {
    NSPoint p = NSZeroPoint;
    if (view && e && [e window] == [view window]) p = [view convertPoint:[e locationInWindow] fromView:nil];
    else if (view && [view window]) p = [view convertPoint:[[view window] mouseLocationOutsideOfEventStream] fromView:nil];
    double s = view ? LMacWindow::GetBackingScaleFactor(view) : 1.0;
    x = (int)floor(p.x * s);
    y = (int)floor(p.y * s);
  }
};
#endif

#include "gui/LDragDrop.h"

#if __has_include("gui/LMainWindow.h")
#include "gui/LMainWindow.h"
#else
class LMainWindow {
 public:
  virtual ~LMainWindow() {}
  virtual void EvClipboardChanged() {}
};
#endif

#include "gui/LPaintControl.h"
#include "gui/LPaintBackground.h"

#if __has_include("gui/LScrollView.h")
#include "gui/LScrollView.h"
#else
class LScrollView {
 public:
  virtual void MoveScrollViewPixels(int, int, int, int) {}
  virtual void UpdateScroll() {}
  LWindow* pWindow = nullptr;
  NSScrollView* scrollView = nullptr;
  NSView* documentView = nullptr;
};
#endif

#if __has_include("gui/LResizable.h")
#include "gui/LResizable.h"
#else
class LResizable {
 public:
  virtual void EvWindowDidResize(NSWindow*, NSRect) {}
  virtual BOOL EvWindowShouldZoom(NSWindow*, NSRect) { return YES; }
  virtual void EvWindowWillMiniaturize(NSWindow*) {}
  bool RelayoutControls(LWindow&) { return false; }
  LWindow* pWindow = nullptr;
};
#endif

#if __has_include("gui/LEmbeddedWindow.h")
#include "gui/LEmbeddedWindow.h"
#else
class LEmbeddedWindow : public LWindow {};
#endif
