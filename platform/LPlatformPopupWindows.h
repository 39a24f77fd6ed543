// Menus and other pop-up windows above every window, whatever the window manager does.
//
// GNUstep maps its menu windows as ordinary managed windows; a window manager that keeps a new
// window which takes no focus below the active one (focus-stealing prevention) then hides a
// context menu or a submenu under the window that opened it. Once installed, every borderless
// window at a submenu or pop-up-menu level is made override-redirect before it is first shown,
// as X11 menus are: the server keeps it on top, unmanaged. Main thread.
#pragma once

#ifdef __cplusplus
extern "C"
#endif
    void
    LPlatformPopupWindowsInstall(void);
