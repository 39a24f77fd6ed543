// Helpers for GUI tests (run under tests/support/with-xvfb): programs started from an argument
// vector, screenshots into the build's test-artifacts folder, and xdotool input.
// Plain C++; the event pump that Objective-C++ tests need while input arrives is in
// GuiEventPump.h.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts argv[0] (searched in PATH) with argv; nullptr-terminated. -1 when it cannot start.
// Its exit status is known even when something else in the process reaps it.
pid_t GuiSpawn(const char* const* argv);

// Whether the helper pid (from GuiSpawn) has ended, with its exit status (-1 when it was ended
// by a signal or is not a helper); it is then collected. Does not block.
bool GuiPollProcess(pid_t pid, int& status);

// Waits for pid (from GuiSpawn); its exit status, or -1 when it did not end within timeoutMs (it is then
// killed) or did not exit normally.
int GuiWaitProcess(pid_t pid, unsigned timeoutMs);

// GuiSpawn then GuiWaitProcess.
int GuiRun(const char* const* argv, unsigned timeoutMs = 30000);
// GuiRun with the helper's standard output in output (what it wrote before it ended or was killed).
int GuiRunOutput(const char* const* argv, std::string& output, unsigned timeoutMs = 30000);

// RAVELIN_BINARY_DIR/test-artifacts/<name>.png, creating the folder. name may hold letters,
// digits, '-', '_' and '.' only (else an empty string).
std::string GuiArtifactPath(const char* name);

// Writes a screenshot of the whole X screen (import -window root png:path) to
// GuiArtifactPath(name). True when the PNG was written.
bool TakeScreenshot(const char* name);

// xdotool argument vectors for a real pointer click and a key press. The click moves, waits,
// presses and releases with pauses (a "click" right after a move has hung xdotool).
// x, y are X screen coordinates (origin at the top left). button: 1 left, 3 right.
// key: an X key name as xdotool takes it ("Escape", "ctrl+a").
pid_t GuiStartClick(int x, int y, int button = 1);
pid_t GuiStartKey(const char* key);

// The X window that holds the keyboard focus (where xdotool's keys go); 0 when none or no display.
unsigned long GuiXInputFocus();
// The managed X windows from bottom to top, as the window manager stacks them.
std::vector<unsigned long> GuiXStackingOrder();
// True when the window manager manages the X window xid (it set WM_STATE to normal on it):
// only then does a click on the window give it the keyboard.
bool GuiXWindowManaged(unsigned long xid);
// Where the X server has the top left corner of window xid now, in root (screen) coordinates;
// false when there is no such window or no display.
bool GuiXWindowOrigin(unsigned long xid, int& x, int& y);
