// The framework handler classes the back end calls, for as long as their own headers do not
// exist yet. Each block is replaced by the framework's header as soon as that header exists
// (the __has_include guards), so no class is ever defined twice. Only what the back end calls
// is here: virtual operations in the framework's order, defaults doing nothing.
// Objective-C++ only.
#pragma once

#import <AppKit/AppKit.h>
#include <stdint.h>

#include "gui/LWindow.h"

#include "gui/LKey.h"
#include "gui/LKeyHandler.h"
#include "gui/LMouseHandler.h"

#include "gui/LDragDrop.h"

#if __has_include("gui/LMainWindow.h")
// Its header includes the painted controls, which include this file: the back end's sources that
// call the main window include gui/LMainWindow.h themselves.
class LMainWindow;
#else
class LMainWindow {
public:
    virtual ~LMainWindow() {}
    virtual void EvClipboardChanged() {}
};
#endif

#include "gui/LPaintControl.h"
#include "gui/LPaintBackground.h"

#include "gui/LScrollView.h"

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

#include "gui/LEmbeddedWindow.h"

#if __has_include("gui/LCoolButtonContainer.h")
#include "gui/LCoolButtonContainer.h"
#else
// Draws a button of its own (the button's tag, the current context, the dirty rectangle).
class LCoolButtonContainer {
public:
    virtual ~LCoolButtonContainer() {}
    virtual void EvCoolButtonCustomDraw(int, NSGraphicsContext*, NSRect) {}
};
#endif

#if __has_include("gui/LGuiBrush.h")
#include "gui/LGuiBrush.h"
#else
// A colour as three 16-bit channels whose high byte is the 8-bit value, and with an alpha.
struct LGuiColorRef {
    uint16_t red = 0, green = 0, blue = 0;
};
struct LGuiColorAlpha {
    LGuiColorRef rgb;
    uint8_t alpha = 255;
};
class LGuiBrush {
public:
    LGuiColorAlpha colour;
};
#endif

#if __has_include("gui/LDecimalInputControlNotify.h")
#include "gui/LDecimalInputControlNotify.h"
#else
// Told of an up-down box's Return key and of every value set.
class LDecimalInputControlNotify {
public:
    virtual ~LDecimalInputControlNotify() {}
    virtual void EvEnter() {}
    virtual void EvValueChanged() {}
};
#endif
