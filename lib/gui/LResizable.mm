#include "gui/LResizable.h"
#include "gui/LGuiObjCHelpers.h"

#import <AppKit/AppKit.h>

#include "gui/LIOSEventHandler.h"
#include "gui/LScreenGeometry.h"
#include "gui/LScreenList.h"
#include "gui/LWindow.h"
#include "gui/LWindowRegistry.h"

namespace {

bool OwnLiveWindow(const LWindow* window, NSWindow* nsWindow)
{
    return window && LWindowRegistryContains(window) && window->IsWindowValid() &&
           (!nsWindow || window->cocoaWindow == nsWindow);
}

}  // namespace

bool LResizable::RelayoutControls() { return pWindow ? RelayoutControls(*pWindow) : false; }

bool LResizable::RelayoutControls(LWindow& window)
{
    if (!LWindowRegistryContains(&window) || !window.IsReadyToCallLayoutControls() || !window.IsWindowValid())
        return false;
    NSWindow* ns = window.cocoaWindow;
    if (ns) {
        NSScreen* screen = [ns screen];
        if (!screen) screen = [NSScreen mainScreen];
        NSRect frame = [ns frame];
        NSRect constrained = screen ? [ns constrainFrameRect:frame toScreen:screen] : frame;
        LRectReal aligned = LRectAlignInward(LGuiRectFromNS(constrained), LScreenScale(screen));
        if (!NSEqualRects(LGuiRectToNS(aligned), frame)) [ns setFrame:LGuiRectToNS(aligned) display:YES];
    }
    int w = 0, h = 0;
    window.GetClientSize(w, h);
    window.bNotLayingOut = false;
    bool result = LayoutControls(w, h);
    if (LWindowRegistryContains(&window)) window.bNotLayingOut = true;
    return result;
}

void LResizable::EvWindowDidResize(NSWindow* window, LRectReal previousFrame)
{
    if (!OwnLiveWindow(pWindow, window) || !window) return;
    LWindow* owner = pWindow;
    if (sizingEventId >= 0) {
        if ([[NSScreen screens] count] == 0 || ![window screen]) return;
        LRectReal frame = LGuiRectFromNS([window frame]);
        int edge = LResizeEdgeCode(previousFrame, frame);
        LScreenInfo screens[kLScreenListMax];
        int n = LScreenListCurrent(screens, kLScreenListMax);
        int index = LScreenListIndexOf([window screen]);
        LRectangle rect = LRectangleFromReal(LScreenPointsToPixels(screens, n, frame, index < 0 ? 0 : index));
        LIOSEventHandler::Send(owner->contentView, sizingEventId, edge, reinterpret_cast<long>(&rect));
        if (!OwnLiveWindow(owner, window)) return;
        LRectReal back = LScreenPixelsToPoints(screens, n,
                                               LRectReal{double(rect.left), double(rect.top), double(rect.Width()),
                                                         double(rect.Height())},
                                               nullptr);
        if (!back.IsEmpty() && !NSEqualRects(LGuiRectToNS(back), [window frame])) [window setFrame:LGuiRectToNS(back) display:YES];
    }
    int w = 0, h = 0;
    owner->GetWindowSize(w, h);
    if (w != lastLayoutWidth || h != lastLayoutHeight) {
        lastLayoutWidth = w;
        lastLayoutHeight = h;
        RelayoutControls(*owner);
    }
    if (OwnLiveWindow(owner, window)) owner->RedrawWindow();
}

bool LResizable::EvWindowShouldZoom(NSWindow* window, LRectReal)
{
    if (!OwnLiveWindow(pWindow, window)) return false;
    int command = [window isZoomed] ? restoreCommand : maximizeCommand;
    if (command < 1) return true;
    pWindow->SendCommand(command);
    return false;
}

void LResizable::EvWindowWillMiniaturize(NSWindow* window)
{
    if (!OwnLiveWindow(pWindow, window) || !window || minimizeCommand < 1) return;
    pWindow->SendCommand(minimizeCommand);
}
