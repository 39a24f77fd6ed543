#import "LPlatformWindowStyle.h"

#import <GNUstepGUI/GSDisplayServer.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern "C" void LPlatformWindowStyleLinked(void) {}

namespace {

// The window manager's hints of the Motif convention: which functions the frame offers.
enum : unsigned long {
    kHintsFunctions = 1,
    kFuncResize = 2,
    kFuncMove = 4,
    kFuncMinimize = 8,
    kFuncMaximize = 16,
    kFuncClose = 32,
};

void SetWindowManagerFunctions(Display* display, Window window, NSUInteger style)
{
    Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    unsigned long hints[5] = {0, 0, 0, 0, 0};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, atom, 0, 5, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (format == 32)
            for (unsigned long i = 0; i < count && i < 5; i++)
                hints[i] = ((unsigned long*)data)[i];
        XFree(data);
    }
    unsigned long functions = kFuncMove;
    if (style & NSResizableWindowMask) functions |= kFuncResize | kFuncMaximize;
    if (style & NSMiniaturizableWindowMask) functions |= kFuncMinimize;
    if (style & NSClosableWindowMask) functions |= kFuncClose;
    hints[0] |= kHintsFunctions;
    hints[1] = functions;
    XChangeProperty(display, window, atom, atom, 32, PropModeReplace, (unsigned char*)hints, 5);
    XFlush(display);
}

// The window manager's close request stays a request: without WM_DELETE_WINDOW among the
// protocols (this platform drops it for a window without a close button) a window manager that
// still shows a close button kills the whole program when it is clicked. The request then reaches
// the window, which ignores it when it is not closable.
void KeepDeleteWindowProtocol(Display* display, Window window)
{
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count)) count = 0;
    for (int i = 0; i < count; i++)
        if (protocols[i] == deleteWindow) {
            XFree(protocols);
            return;
        }
    Atom kept[16];
    int n = 0;
    for (int i = 0; i < count && n < 15; i++)
        kept[n++] = protocols[i];
    kept[n++] = deleteWindow;
    if (protocols) XFree(protocols);
    XSetWMProtocols(display, window, kept, n);
}

}  // namespace

@implementation NSWindow (LPlatformWindowStyle)

- (void)lpSetStyleMask:(NSUInteger)styleMask
{
    _styleMask = styleMask;
    int number = (int)[self windowNumber];
    GSDisplayServer* server = GSServerForWindow(self);
    if (!server || number <= 0) return;
    [server stylewindow:(unsigned int) styleMask:number];
    Display* display = (Display*)[server serverDevice];
    Window window = (Window)(uintptr_t)[server windowDevice:number];
    if (display && window) {
        SetWindowManagerFunctions(display, window, styleMask);
        KeepDeleteWindowProtocol(display, window);
        XFlush(display);
    }
}

- (void)lpKeepCloseRequest
{
    int number = (int)[self windowNumber];
    GSDisplayServer* server = GSServerForWindow(self);
    if (!server || number <= 0) return;
    Display* display = (Display*)[server serverDevice];
    Window window = (Window)(uintptr_t)[server windowDevice:number];
    if (!display || !window) return;
    KeepDeleteWindowProtocol(display, window);
    XFlush(display);
}

@end
