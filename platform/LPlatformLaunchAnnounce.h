// Launch announcements: the launcher tells, once a program was executed, which bundle it
// launched; observers registered here hear it on the launcher's thread.
#pragma once

typedef void (*LPlatformLaunchObserver)(void* context, const char* bundlePath);

void LPlatformLaunchObserverAdd(LPlatformLaunchObserver observer, void* context);
// After this returns the observer is not running and is not called again.
void LPlatformLaunchObserverRemove(LPlatformLaunchObserver observer, void* context);
void LPlatformLaunchAnnounce(const char* bundlePath);
