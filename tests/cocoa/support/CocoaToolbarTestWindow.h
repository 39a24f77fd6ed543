// A window with a toolbar for the toolbar tests: records the commands it gets, the first
// responder at each command and the toolbar height each layout saw.
#pragma once

#import <AppKit/AppKit.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/LResizable.h"
#include "gui/LToolBar.h"
#include "gui/LWindow.h"

class ToolbarTestWindow final : public LWindow, public LToolBar, public LResizable {
public:
    ~ToolbarTestWindow() override;
    // Makes, registers for layouts and shows the AppKit window of w x h pixels.
    bool Create(int w, int h);
    void Command(int id, int code) override;
    void EnableControls() override { enables++; }
    bool LayoutControls(int w, int h) override;

    std::vector<std::pair<int, int>> commands;
    std::vector<std::string> responders;  // class of the first responder at each command
    std::vector<int> layoutToolbarHeights;
    int enables = 0;
};

// xdotool in one run (the buttons track the mouse in loops of their own, so a press and its
// release must not wait for the test): a click at (x, y), or a press at (x, y) released at
// (x2, y2) after passing (mx, my) when given.
bool ToolbarTestClick(int x, int y);
bool ToolbarTestDrag(int x, int y, int mx, int my, int x2, int y2);
// The screen point of a view's point (flipped views: from their top left).
void ToolbarTestPoint(NSView* view, double x, double y, int& sx, int& sy);
