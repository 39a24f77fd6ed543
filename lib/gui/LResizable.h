// LResizable: the resize handler mix-in of resizable top-level windows.
//
// The owner sets pWindow and the minimum size once its AppKit window exists, registers the
// object with the window controller ([LMacWindowManager setResizableHandler:]) and clears the
// registration when the window is destroyed. The controller forwards resize, zoom, miniaturise
// and backing-scale events here. Command ids below 1 mean "none". Main thread only.
#pragma once

#include "gui/LGuiGeometry.h"
#include "gui/LGuiObjCTypes.h"

#ifdef __OBJC__
#import <Foundation/NSGeometry.h>
#endif

class LWindow;

class LResizable {
public:
    LResizable() {}
    virtual ~LResizable() {}

    // Virtual operations, in this order (after the two destructor entries).
    // Lays the owner's controls out in a client area of width x height pixels.
    virtual bool LayoutControls(int width, int height) = 0;
    virtual void EvBoundsChanged() {}
    virtual void GetMinSizePixels(int& w, int& h)
    {
        w = minWidth;
        h = minHeight;
    }

    // Once the window is initialised and valid: constrains and pixel-aligns its frame to its
    // screen and calls LayoutControls with the client size. False (nothing done) otherwise.
    bool RelayoutControls(LWindow& window);
    // The same for pWindow; false when there is none.
    bool RelayoutControls();

    // After a resize of its own live window: the sizing event (when sizingEventId >= 0), then a
    // relayout when the pixel size changed, then a redraw. previousFrame in points.
    void EvWindowDidResize(NSWindow* window, LRectReal previousFrame);
    // Sends the restore command when zoomed, else the maximise command, and answers false; true
    // (the platform zooms) when that command is below 1 or the window is not its own live one.
    bool EvWindowShouldZoom(NSWindow* window, LRectReal frame);
    void EvWindowWillMiniaturize(NSWindow* window);

#ifdef __OBJC__
    void EvWindowDidResize(NSWindow* window, NSRect previousFrame)
    {
        EvWindowDidResize(window, LRectReal{previousFrame.origin.x, previousFrame.origin.y, previousFrame.size.width,
                                            previousFrame.size.height});
    }
    bool EvWindowShouldZoom(NSWindow* window, NSRect frame)
    {
        return EvWindowShouldZoom(window, LRectReal{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height});
    }
#endif

    // Fields.
    LWindow* pWindow = nullptr;
    int lastLayoutWidth = 0;
    int lastLayoutHeight = 0;
    int sizingEventId = -1;
    int maximizeCommand = -1;
    int restoreCommand = -1;
    int minimizeCommand = -1;
    int minWidth = 0;
    int minHeight = 0;
};

// The edge or corner that a resize from previous to current (points, y up) moved:
// 1 left, 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right,
// 0 none of these.
int LResizeEdgeCode(const LRectReal& previous, const LRectReal& current);
