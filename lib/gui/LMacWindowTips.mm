// LMacWindow: the bubble tip that points at one of the window's controls.
#import <AppKit/AppKit.h>

#include <stdio.h>

#include <string>

#import "cocoa/LCocoaFrameworkStandIns.h"
#import "cocoa/LCocoaTooltipImpl.h"
#include "foundation/LUnicode.h"
#include "foundation/LCFString.h"
#include "gui/LMacWindow.h"
#include "gui/LModalAnswerer.h"

// The guard that opens every tip operation: a content view in a window, not being destroyed.
static bool LMacWindowTipsUsable(const LMacWindow* w)
{
    return w->contentView && [w->contentView window] && !w->IsClosing();
}

void LMacWindow::BubbleTipShow(BubbleTip& tip, int cid, const char* text, int, const char* title)
{
    if (!LMacWindowTipsUsable(this)) return;
    if (!tip.tipView) tip.tipView = [[LCocoaTooltipImpl alloc] initWithText:@"" bubbleTipShape:YES];
    BubbleTipHide(tip);
    NSView* control = GetControlHandle(cid);
    if (!control) return;
    tip.control = control;
    if (LModalAnswerer* answerer = LModalAnswerer::Current()) {
        LModalAnswerer::Question q;
        q.kind = "bubble tip";
        q.caption = title ? title : "";
        q.text = text ? text : "";
        q.ownerSet = true;
        answerer->log.push_back(q);
    }
    // A title is the tip's first line.
    std::string shown = title && title[0] ? std::string(title) + "\n" + (text ? text : "") : (text ? text : "");
    BubbleTipSetText(tip, shown.c_str());
    BubbleTipMove(tip);
}

void LMacWindow::BubbleTipSetText(BubbleTip& tip, const char* text)
{
    if (!LMacWindowTipsUsable(this)) return;
    if (!tip.tipView) tip.tipView = [[LCocoaTooltipImpl alloc] initWithText:@"" bubbleTipShape:YES];
    [tip.tipView setParentWindow:[contentView window]];
    [tip.tipView setText:LMacNSStringFromString(text)];
}

void LMacWindow::BubbleTipMove(BubbleTip& tip)
{
    if (!LMacWindowTipsUsable(this) || !tip.tipView || !tip.control) return;
    if (IsWindowVisible()) {
        [tip.tipView moveToControl:tip.control];
        [tip.tipView show];
    } else {
        BubbleTipHide(tip);
    }
}

void LMacWindow::BubbleTipHide(BubbleTip& tip)
{
    tip.control = nullptr;
    [tip.tipView hide];
}

static void LMacWindowMakeTrackable(LMacWindow::TrackableTip& tip)
{
    if (!tip.tipView) tip.tipView = [[LCocoaTooltipImpl alloc] initWithText:@"" bubbleTipShape:NO];
}

void LMacWindow::TrackableTipShow(TrackableTip& tip, NSView*, const char* text, int x, int y, const char*)
{
    if (!LMacWindowTipsUsable(this)) return;
    LMacWindowMakeTrackable(tip);
    TrackableTipSetText(tip, text);
    TrackableTipMove(tip, x, y);
}

void LMacWindow::TrackableTipShowDialog(TrackableTip& tip, int, const char* text, int x, int y, const char*)
{
    if (!LMacWindowTipsUsable(this)) return;
    LPoint p{x, y};
    ClientToScreen(contentView, &p);
    TrackableTipShow(tip, contentView, text, p.x, p.y, nullptr);
}

void LMacWindow::TrackableTipSetText(TrackableTip& tip, const char* text)
{
    if (!LMacWindowTipsUsable(this)) return;
    LMacWindowMakeTrackable(tip);
    [tip.tipView setParentWindow:[contentView window]];
    [tip.tipView setText:LMacNSStringFromString(text)];
}

void LMacWindow::TrackableTipMove(TrackableTip& tip, int x, int y)
{
    if (!LMacWindowTipsUsable(this) || !tip.tipView) return;
    [tip.tipView setParentWindow:[contentView window]];
    if (IsWindowVisible()) {
        [tip.tipView moveToScreenPixel:NSMakePoint(x, y)];
        [tip.tipView show];
    } else {
        [tip.tipView hide];
    }
}

void LMacWindow::TrackableTipHide(TrackableTip& tip) { [tip.tipView hide]; }

void LMacWindow::TrackableTipRelease(TrackableTip& tip)
{
    [tip.tipView hide];
    [tip.tipView release];
    tip.tipView = nullptr;
}

// ---- Tool tips on controls ----

LMacWindow::LToolTip::~LToolTip() { [object release]; }

void LMacWindow::AddTools(LToolTip& tip, const ToolListItem* items, size_t count, const LKeyToCommandMap* keys,
                          size_t keyCount)
{
    for (size_t i = 0; items && i < count; i++)
        UpdateTool(tip, items[i].id, items[i].text, nullptr, keys, keyCount);
}

void LMacWindow::UpdateTool(LToolTip&, int cid, const char* text, const LRectangle*, const LKeyToCommandMap* keys,
                            size_t keyCount)
{
    NSView* view = GetControlHandle(cid);
    if (!view) return;
    char tipText[260];
    utf8strlcpy(tipText, text ? text : "", sizeof tipText);
    for (size_t i = 0; keys && i < keyCount; i++) {
        if (keys[i].command != cid) continue;
        char shortcut[260];
        keys[i].key.GetDescription(shortcut);
        char joined[600];
        snprintf(joined, sizeof joined, "%s (%s)", text ? text : "", shortcut);
        utf8strlcpy(tipText, joined, sizeof tipText);
        break;
    }
    [view setToolTip:LMacNSStringFromString(tipText)];
}
