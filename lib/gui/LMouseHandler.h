// LMouseHandler: the mouse interface of a window, and LMouseClickRegions, which turns clicks
// on registered control rectangles into commands.
//
// The view (or, when the window's content view carries kHandleMouseEventsDirectly, a local
// event monitor) calls the Ev...(NSEvent*) entry points; they call the virtual operations in
// client pixels of the handler's view. Main thread only.
#pragma once

#include "gui/LGuiObjCTypes.h"
#include "gui/LMacWindow.h"

class LWindow;

class LMouseHandler {
public:
    virtual ~LMouseHandler();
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

    // Attaches to the window's content view (through the view, or a local monitor when the view
    // carries kHandleMouseEventsDirectly); no content view leaves the handler detached.
    void MouseHandlerInit(LWindow& window);
    // Removes the monitor, tells the view to forget the handler, clears window and view.
    void MouseHandlerDestroy();

    // Called by the view; each answers 0. Control-click is the right button; a click count of
    // exactly 2 a double click. Events at invalid positions are dropped.
    int EvMouseDown(NSEvent* event);
    int EvMouseUp(NSEvent* event);
    int EvRightMouseDown(NSEvent* event);
    int EvRightMouseUp(NSEvent* event);
    int EvMouseMoved(NSEvent* event);
    int EvMouseWheel(NSEvent* event);

    // The event's position in client pixels of the handler's view (for the content view y
    // includes the toolbar height, and a point above the view is not valid). False when not
    // attached or not valid.
    bool MousePositionGet(NSEvent* event, int& x, int& y);

    LWindow* pWindow = nullptr;
    NSView* view = nullptr;
    id eventMonitor = nullptr;

private:
    void MonitorEvent(NSEvent* event);
};

// The wheel delta passed on: d rounded away from zero, times 8 for line deltas.
int LMouseWheelDelta(double d, bool precise);
// The same rounded to the nearest integer (the monitor's form).
int LMouseWheelDeltaNearest(double d, bool precise);

class LMouseClickRegions : public LMouseHandler {
public:
    struct Region {
        Region* next;
        int controlId;
        int x, y, width, height;  // client pixels
        int clickCommand;
        int hoverCommand;
    };

    ~LMouseClickRegions() override;

    // Posts its commands to window and attaches to it (MouseHandlerInit).
    void RegionsInit(LWindow& window);

    // The control's rectangle (read once) as a region at the head of the list.
    void AddMouseClickControl(int controlId, int clickCommand, int hoverCommand);
    // The same with a rectangle given in client pixels.
    void AddMouseClickRegion(int controlId, int x, int y, int w, int h, int clickCommand, int hoverCommand);

    void EvLButtonDown(int x, int y) override;
    void EvMouseMove(int x, int y) override;

    // The region under a point, newest first; null when none.
    const Region* RegionAt(int x, int y) const;

    Region* pRegions = nullptr;
    LWindow* pCommandWindow = nullptr;  // whose commands are posted
    bool bHandCursor = false;
    int iHoverId = 0;
    LMacWindow::TrackableTip trackableTip;  // shown by the region's owner; hidden and released here

private:
    void ReadCurrentPosition(int& x, int& y);
};

// Hides the trackable tip of click regions (nothing while no tip was made).
void LMouseClickRegionsHideTip(LMouseClickRegions& regions);
// Releases it.
void LMouseClickRegionsReleaseTip(LMouseClickRegions& regions);
