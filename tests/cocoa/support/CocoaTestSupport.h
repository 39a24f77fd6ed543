// Helpers for the back end's display tests: the application object, run-loop pumping,
// xdotool input and screenshots into <build>/test-artifacts/.
#pragma once

#import <AppKit/AppKit.h>

#include <functional>

// Makes the shared application once (needs DISPLAY).
void CocoaTestEnsureApp();
// Runs the event loop (default mode) for about seconds.
void CocoaTestPump(double seconds);
// Runs the event loop until done() answers true or timeout seconds passed; the last answer.
bool CocoaTestPumpUntil(const std::function<bool()>& done, double timeout);
// Runs an argument vector (null-terminated) while pumping events; true on exit status 0.
bool CocoaTestRun(const char* const* argv, double timeout = 10);
// The centre of a view in X screen coordinates (origin top left of the screen).
void CocoaTestViewScreenPoint(NSView* view, NSPoint inView, int& x, int& y);
// xdotool: move the pointer, press / release button 1.
bool CocoaTestMouseMove(int x, int y);
bool CocoaTestMouseDown();
bool CocoaTestMouseUp();
// Writes a PNG of the whole screen to <build>/test-artifacts/<name>.png (TakeScreenshot of
// tests/support) after the windows were drawn; true when written.
bool CocoaTestScreenshot(const char* name);

// A base that makes the application before the members of a test fixture are built (window
// objects ask for the screen when constructed).
struct CocoaAppFirst {
    CocoaAppFirst() { CocoaTestEnsureApp(); }
};
