// Menus and other pop-up windows above every window, whatever the window manager does.
//
// GNUstep maps its menu windows as ordinary managed windows; a window manager that keeps a new
// window which takes no focus below the active one (focus-stealing prevention) then hides a
// context menu or a submenu under the window that opened it. Once installed, every borderless
// window at a menu level (submenus, pop-up menus, tips) that is shown is asked to be kept above
// (_NET_WM_STATE_ABOVE) and raised. Main thread.
#pragma once

#ifdef __cplusplus
extern "C"
#endif
void LPlatformPopupWindowsInstall(void);
