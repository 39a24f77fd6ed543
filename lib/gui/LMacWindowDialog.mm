// LMacWindow: the application-modal run of a dialog and its OK/Cancel/Help row.
#include "gui/LMacWindow.h"

#import <AppKit/AppKit.h>

#import "LPlatformWindowStyle.h"
#import "cocoa/LMacWindowManager.h"
#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "gui/LMainMenu.h"
#include "gui/LWindow.h"

namespace {

int RoundCell(double v) { return (int)(v + 0.5); }

}  // namespace

bool LMacWindow::RunModal(LWindow* parent, LCocoaDialogCenterMode mode)
{
    SetParent(parent);
    [cocoaWindow setLevel:NSModalPanelWindowLevel];
    InitCommon(mode, true);
    NSWindow* parentNS = (parent && parent->IsWindowValid()) ? parent->cocoaWindow : nil;
    if (parentNS && cocoaWindow) {
        // Only a hidden owner is shown: showing raises it, and over X a visible owner then covered
        // this window (a disabled owner is the usual case: its own modal child is open).
        if (!parent->IsWindowVisible()) {
            parent->ShowWindow(true);
            [cocoaWindow makeKeyAndOrderFront:nil];
        }
        [parentNS addChildWindow:cocoaWindow ordered:NSWindowAbove];
    }
    [windowManager setCloseWindowByEsc:YES];

    NSInteger code = kCmdCancel;
    // InitDialog may have closed the window already: then there is nothing to run.
    if (IsWindowValid()) {
        bModalRunning = true;
        LMainMenu::DisableMenus();
        code = [NSApp runModalForWindow:cocoaWindow];
        LMainMenu::EnableMenus();
        bModalRunning = false;
        bModalEnding = false;
    }
    if (parentNS && cocoaWindow && [cocoaWindow parentWindow] == parentNS) [parentNS removeChildWindow:cocoaWindow];
    if (contentView) DestroyCommon();
    return code == kCmdOk;
}

void LMacWindow::AddOkCancel(const char* text)
{
    LButtonFlags flags;
    flags.textPlacement = 1;
    AddButton(kCmdOk, text, flags);
    _SetButtonStyleOk(kCmdOk);
    AddButton(kCmdCancel, "Cancel", flags);
    _SetButtonStyleCancel(kCmdCancel);
}

void LMacWindow::AddOkCancelHelp()
{
    AddOkCancel("OK");
    LButtonFlags flags;
    flags.textPlacement = 1;
    AddButton(kCmdHelp, "", flags);
}

void LMacWindow::LayoutOkCancelHelp(int x, int y, int w, int h)
{
    double cw = charWidthPixels, ch = charHeightPixels, scale = GetBackingScaleFactor();
    int top = y + h - RoundCell(0.94 * ch) - RoundCell(1.23 * ch);
    int bh = RoundCell(1.23 * ch);
    int margin = RoundCell(2 * cw);
    int minButton = (int)(96 * scale);
    if (GetControlHandle(9501)) MoveControlPixels(9501, margin, top - RoundCell(ch), w - 2 * margin, RoundCell(2 * scale));
    if (GetControlHandle(kCmdHelp)) MoveControlPixels(kCmdHelp, x + margin > margin ? x + margin : margin, top, bh, bh);
    int right = w - margin;
    if (GetControlHandle(kCmdOk)) {
        int w1 = MeasureButtonWidthPixels(kCmdOk);
        if (w1 < minButton) w1 = minButton;
        MoveControlPixels(kCmdOk, right - w1, top, w1, bh);
        right -= w1 + RoundCell(1.25 * cw);
    }
    if (GetControlHandle(kCmdCancel)) {
        int w2 = MeasureButtonWidthPixels(kCmdCancel);
        if (w2 < minButton) w2 = minButton;
        MoveControlPixels(kCmdCancel, right - w2, top, w2, bh);
    }
}

void LMacWindow::SetClosable(bool closable)
{
    if (!cocoaWindow) return;
    NSUInteger style = [cocoaWindow styleMask];
    style = closable ? (style | NSClosableWindowMask) : (style & ~(NSUInteger)NSClosableWindowMask);
    [cocoaWindow lpSetStyleMask:style];
}
