// Event pumping for Objective-C++ GUI tests: runs NSApp's event queue (and with it the run
// loop, its timers and performs) while a test waits for something, and waits for helper
// programs (xdotool) without blocking the events they cause.
#pragma once

#import <AppKit/AppKit.h>

#include <sys/types.h>

#include <functional>
#include <string>

#include "GuiTestSupport.h"
#include "LPlatformMainQueue.h"

// Takes and sends events in mode for about ms milliseconds.
inline void GuiPumpEvents(unsigned ms, NSString* mode = NSDefaultRunLoopMode)
{
    uint64_t due = LPlatformMonotonicMilliseconds() + ms;
    do {
        @autoreleasepool {
            NSEvent* e = [NSApp nextEventMatchingMask:NSAnyEventMask
                                            untilDate:[NSDate dateWithTimeIntervalSinceNow:0.01]
                                               inMode:mode
                                              dequeue:YES];
            if (e) [NSApp sendEvent:e];
        }
    } while (LPlatformMonotonicMilliseconds() < due);
}

// Pumps until done() or ms milliseconds; returns done().
inline bool GuiPumpUntil(const std::function<bool()>& done, unsigned ms, NSString* mode = NSDefaultRunLoopMode)
{
    uint64_t due = LPlatformMonotonicMilliseconds() + ms;
    while (!done() && LPlatformMonotonicMilliseconds() < due)
        GuiPumpEvents(10, mode);
    return done();
}

// Pumps until pid ended (at most ms); its exit status, -1 on time-out (killed) or failure.
inline int GuiWaitProcessPumping(pid_t pid, unsigned ms = 20000)
{
    if (pid <= 0) return -1;
    int status = -1;
    bool ended = false;
    GuiPumpUntil([&] { return ended || (ended = GuiPollProcess(pid, status)); }, ms);
    if (!ended) return GuiWaitProcess(pid, 0);
    return status;
}

// The centre of a view in X screen coordinates (origin at the top left of the screen).
inline NSPoint GuiScreenCentre(NSView* view)
{
    NSRect r = [[view window] convertRectToScreen:[view convertRect:[view bounds] toView:nil]];
    NSRect screen = [[NSScreen mainScreen] frame];
    return NSMakePoint(NSMidX(r), screen.size.height - NSMidY(r));
}

// A real click at the view's centre; true when xdotool ran. Events are pumped meanwhile.
inline bool GuiClickView(NSView* view, int button = 1)
{
    NSPoint p = GuiScreenCentre(view);
    return GuiWaitProcessPumping(GuiStartClick((int)p.x, (int)p.y, button)) == 0;
}

// Asks the window manager to activate window (xdotool windowactivate), as a user would by
// clicking it; the helper's pid (from GuiSpawn), -1 when it could not start.
inline pid_t GuiStartActivateWindow(NSWindow* window)
{
    std::string id = std::to_string((unsigned long)(uintptr_t)[window windowRef]);
    const char* argv[] = {"xdotool", "windowactivate", id.c_str(), nullptr};
    return GuiSpawn(argv);
}

// Pumps until window is the key window and holds the X keyboard focus, so that keys typed
// with xdotool reach it; at most ms. The window manager may hand the focus over late, or keep it
// on the window closed last: after 2 s the window is activated once, as a user would click it.
inline bool GuiWaitKeyFocus(NSWindow* window, unsigned ms = 10000)
{
    auto focused = [&] { return [window isKeyWindow] && GuiXInputFocus() == (unsigned long)(uintptr_t)[window windowRef]; };
    unsigned first = ms < 2000 ? ms : 2000;
    if (GuiPumpUntil(focused, first)) return true;
    if (first == ms) return false;
    GuiWaitProcessPumping(GuiStartActivateWindow(window));
    return GuiPumpUntil(focused, ms - first);
}

// Which window holds the X keyboard focus, for a failure message.
inline std::string GuiDescribeXFocus()
{
    unsigned long focus = GuiXInputFocus();
    char text[64];
    snprintf(text, sizeof text, "X focus 0x%lx", focus);
    std::string out = text;
    for (NSWindow* w in [NSApp windows]) {
        if ([w windowNumber] == 0 || (unsigned long)(uintptr_t)[w windowRef] != focus) continue;
        out += std::string(": ") + [NSStringFromClass([w class]) UTF8String] + " \"" + [[w title] UTF8String] + "\"" +
               ([w isVisible] ? " visible" : " hidden");
    }
    return out;
}

// A real key press to the focused window; true when xdotool ran.
inline bool GuiPressKey(const char* key) { return GuiWaitProcessPumping(GuiStartKey(key)) == 0; }
