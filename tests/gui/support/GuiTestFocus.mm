#include "gui/support/GuiTestFocus.h"

#import <GNUstepGUI/GSDisplayServer.h>
#include <X11/Xlib.h>

#include <string>

#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"

bool GuiWindowHasInputFocus(NSWindow* window)
{
    GSDisplayServer* server = window ? GSServerForWindow(window) : nil;
    if (!server) return false;
    Display* display = (Display*)[server serverDevice];
    Window xw = (Window)(uintptr_t)[server windowDevice:(int)[window windowNumber]];
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == xw;
}

void GuiActivateWindow(NSWindow* window)
{
    if (window) GuiStartActivateWindow(window);
}
