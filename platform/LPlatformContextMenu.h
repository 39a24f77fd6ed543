// Context menus opened while no mouse button is held.
//
// In the in-window menu style, GNUstep's tracking of a context menu ignores the first button
// release it sees, so that the release of the press that opened the menu leaves it up. A menu opened on a release (or by a key) sees no such
// release: the user's later click on an item or outside the menu was then taken as that
// release and ignored, and the menu stayed up. Once installed, every context menu opened while
// the event being handled is no button press or drag counts its first release: a click on an
// item chooses it, a click outside closes it. Main thread.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif
void LPlatformContextMenuInstall(void);
#ifdef __cplusplus
}
#endif
