// Opening a local file or folder with the application the desktop assigns to it: xdg-open (found
// on PATH) started with the path as its one argument, never through a shell, collected when it
// ends. Nothing waits for the application.
#pragma once

// True when xdg-open was started for path. Only absolute paths are handed over (so a name can
// never be read as an option).
bool LPlatformOpenWithDefaultApplication(const char* path);

// The first executable PATH entry named name (out: size bytes); false (out "") when none.
bool LPlatformFindInPath(const char* name, char* out, unsigned long size);
