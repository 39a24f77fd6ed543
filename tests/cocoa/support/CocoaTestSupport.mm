#import "CocoaTestSupport.h"

#include "support/GuiTestSupport.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

void CocoaTestEnsureApp() {
  static bool made = false;
  if (made) return;
  made = true;
  [NSApplication sharedApplication];
  [NSApp finishLaunching];
}

void CocoaTestPump(double seconds) {
  CocoaTestPumpUntil([] { return false; }, seconds);
}

bool CocoaTestPumpUntil(const std::function<bool()>& done, double timeout) {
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

bool CocoaTestRun(const char* const* argv, double timeout) {
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
  int status = 0;
  bool reaped = false;  // the application's own SIGCHLD handling may reap the child first
  bool exited = CocoaTestPumpUntil([&] {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == -1 && errno == ECHILD) reaped = true;
    return r == pid || reaped;
  }, timeout);
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }
  if (reaped) return true;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void CocoaTestViewScreenPoint(NSView* view, NSPoint inView, int& x, int& y) {
  NSWindow* w = [view window];
  NSPoint inWindow = [view convertPoint:inView toView:nil];
  NSPoint screen = [w convertBaseToScreen:inWindow];
  NSRect screenFrame = [[w screen] frame];
  x = (int)screen.x;
  y = (int)(screenFrame.size.height - screen.y);
}

bool CocoaTestMouseMove(int x, int y) {
  std::string sx = std::to_string(x), sy = std::to_string(y);
  const char* argv[] = {"xdotool", "mousemove", "--sync", sx.c_str(), sy.c_str(), nullptr};
  return CocoaTestRun(argv);
}

bool CocoaTestMouseDown() {
  const char* argv[] = {"xdotool", "mousedown", "1", nullptr};
  return CocoaTestRun(argv);
}

bool CocoaTestMouseUp() {
  const char* argv[] = {"xdotool", "mouseup", "1", nullptr};
  return CocoaTestRun(argv);
}

bool CocoaTestScreenshot(const char* name) {
  [NSApp updateWindows];
  CocoaTestPump(0.1);
  return TakeScreenshot(name);
}
