#import <AppKit/AppKit.h>

#include "gui/LResizableDialog.h"

#include <stdio.h>

#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LMacWindowManager.h"
#include "gui/LCommandCodes.h"
#include "gui/LStatusBar.h"

namespace {

int Cells(float cell, int count) { return (int)(count * cell + 0.5f); }

}  // namespace

LResizableDialog::~LResizableDialog() {}

bool LResizableDialog::Open(NSView* parentView, const char* name, int widthCells, int heightCells, int minWidthCells,
                            int minHeightCells, int, int)
{
    if (contentView && IsWindowValid()) {
        ShowWindow(true);
        return false;
    }
    unsigned long style = NSTitledWindowMask | NSClosableWindowMask | NSResizableWindowMask;
    // The character cell is known once the window exists: create it small, then size it.
    if (!CreateCocoaWindow(1, 1, style, bPanel, nil)) return false;
    int w = Cells(charWidthPixels, widthCells), h = Cells(charHeightPixels, heightCells);
    double s = GetBackingScaleFactor();
    [cocoaWindow setContentSize:NSMakeSize(w / s, h / s)];
    if ([contentView respondsToSelector:@selector(setKeyHandler:)])
        [(LCocoaViewBase*)contentView setKeyHandler:static_cast<LKeyHandler*>(this)];
    snprintf(section, sizeof section, "%s", name ? name : "");
    minWidth = Cells(charWidthPixels, minWidthCells);
    minHeight = Cells(charHeightPixels, minHeightCells);
    if (GetWindowFromView(contentView) == this) {
        LResizable::pWindow = this;
        [windowManager setResizableHandler:this];
        MinimumSizeSet(minWidth, minHeight);
    }
    if (section[0]) WindowSizeSettingsRestore(section, w, h, minWidth, minHeight, false);
    return RunModal(LDialogParentOf(parentView), kLCocoaDialogCenterScreen);
}

void LResizableDialog::Close() { LMacKeyDialog<LDialog>::Close(bPanel ? kCmdOk : kCmdCancel); }

bool LResizableDialog::LayoutControls(int w, int h)
{
    LStatusBar::StatusBarLayout(contentView, w, h);
    LayoutControls(0, GetToolBarHeightPixels(), w, h);
    return true;
}

void LResizableDialog::LayoutControls(int x, int y, int w, int h) { LDialog::LayoutControls(x, y, w, h); }

void LResizableDialog::DestroyDialog()
{
    if (!contentView) return;
    if (section[0]) WindowSizeSettingsStore(section);
    [windowManager setResizableHandler:nullptr];
    LResizable::pWindow = nullptr;
    if ([contentView respondsToSelector:@selector(setKeyHandler:)]) [(LCocoaViewBase*)contentView setKeyHandler:nullptr];
}
