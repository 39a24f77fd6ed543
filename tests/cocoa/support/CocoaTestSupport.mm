#import "CocoaTestSupport.h"

#include "support/GuiTestSupport.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

void CocoaTestEnsureApp()
{
    static bool made = false;
    if (made) return;
    made = true;
    [NSApplication sharedApplication];
    [NSApp finishLaunching];
}

void CocoaTestPump(double seconds)
{
    CocoaTestPumpUntil([] { return false; }, seconds);
}

bool CocoaTestPumpUntil(const std::function<bool()>& done, double timeout)
{
    NSDate* until = [NSDate dateWithTimeIntervalSinceNow:timeout];
    while (true) {
        if (done()) return true;
        if ([until timeIntervalSinceNow] <= 0) return done();
        @autoreleasepool {
            NSEvent* e = [NSApp nextEventMatchingMask:NSAnyEventMask
                                            untilDate:[NSDate dateWithTimeIntervalSinceNow:0.01]
                                               inMode:NSDefaultRunLoopMode
                                              dequeue:YES];
            if (e) [NSApp sendEvent:e];
        }
    }
}

bool CocoaTestRun(const char* const* argv, double timeout)
{
    pid_t pid = GuiSpawn(argv);
    if (pid < 0) return false;
    int status = -1;
    if (!CocoaTestPumpUntil([&] { return GuiPollProcess(pid, status); }, timeout)) {
        GuiWaitProcess(pid, 0);
        return false;
    }
    return status == 0;
}

void CocoaTestViewScreenPoint(NSView* view, NSPoint inView, int& x, int& y)
{
    NSWindow* w = [view window];
    NSPoint inWindow = [view convertPoint:inView toView:nil];
    NSPoint screen = [w convertBaseToScreen:inWindow];
    NSRect screenFrame = [[w screen] frame];
    x = (int)screen.x;
    y = (int)(screenFrame.size.height - screen.y);
}

bool CocoaTestMouseMove(int x, int y)
{
    std::string sx = std::to_string(x), sy = std::to_string(y);
    const char* argv[] = {"xdotool", "mousemove", "--sync", sx.c_str(), sy.c_str(), nullptr};
    return CocoaTestRun(argv);
}

bool CocoaTestMouseDown()
{
    const char* argv[] = {"xdotool", "mousedown", "1", nullptr};
    return CocoaTestRun(argv);
}

bool CocoaTestMouseUp()
{
    const char* argv[] = {"xdotool", "mouseup", "1", nullptr};
    return CocoaTestRun(argv);
}

bool CocoaTestScreenshot(const char* name)
{
    [NSApp updateWindows];
    CocoaTestPump(0.1);
    return TakeScreenshot(name);
}
