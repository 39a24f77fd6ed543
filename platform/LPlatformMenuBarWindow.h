// The in-window menu bar in one window only.
//
// GNUstep's in-window menu style hands the main menu to every window it shows, dialogs and
// panels included, each getting a bar that takes the room of its top rows. Once installed, the
// main menu goes only to the window named here (none until one is named); other menus and
// removing a bar pass as before. Main thread.
#pragma once

#ifdef __OBJC__
@class NSWindow;
#else
typedef struct objc_object NSWindow;
#endif

#ifdef __cplusplus
extern "C" {
#endif
void LPlatformMenuBarWindowInstall(void);
// The window that carries the main menu's bar (nil: none).
void LPlatformMenuBarWindowSet(NSWindow* window);
#ifdef __cplusplus
}
#endif
