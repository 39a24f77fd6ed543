// LResizableDialog: a modal dialog the user can resize, whose placement is kept under a settings
// section. Its resize handler lays the status bar out at the bottom and the dialog's own controls
// in the rest (LayoutControls(x, y, w, h), below the window toolbar when there is one).
#pragma once

#include "gui/LDialog.h"
#include "gui/LKeyHandler.h"
#include "gui/LResizable.h"

class LResizableDialog : public LMacKeyDialog<LDialog>, public LResizable {
public:
    LResizableDialog() {}
    ~LResizableDialog() override;

    // Creates the resizable window of widthCells x heightCells character cells (its saved
    // placement under section when there is one, at least minWidthCells x minHeightCells), and
    // runs it modally over the window bound to parentView; true when closed with 'ok  '. A window
    // that already exists is only shown (false).
    bool Open(NSView* parentView, const char* section, int widthCells, int heightCells, int minWidthCells,
              int minHeightCells, int = 0, int = 0);

    // 'ok  ' for a panel, 'not!' otherwise.
    void Close() override;
    using LMacKeyDialog<LDialog>::Close;
    // The status bar at the bottom, then LayoutControls(0, toolbar height, w, h).
    bool LayoutControls(int w, int h) override;
    void LayoutControls(int x, int y, int w, int h) override;
    // Removes the key and resize handlers and stores the placement under the section.
    void DestroyDialog() override;

    char section[260] = {};
};
