// LMainMenu: the application's main menu (the menu bar in the main window) and its greying
// while modal windows run. Operations before SetMainMenu act on no menu and do nothing.
#pragma once

#include "gui/LCocoaMenu.h"

class LMainMenu {
public:
    // Retains menu as the main menu, binds it to window (the main window) and installs it.
    static void SetMainMenu(NSMenu* menu, LWindow* window = nullptr);
    // A modal loop starts: the count goes up; at 1 the main menu's items are disabled.
    static void DisableMenus();
    // A modal loop ended: the count goes down; at 0 the items are enabled again.
    static void EnableMenus();

    static void SetMenuTitle(int id, const char* text);
    static void SetMenuShortcut(int id, const LKeyToCommandMap* keys, size_t keyCount);
    static void EnableMenuItem(int id, bool enable);
    static void EnableMenuItemList(const int* ids, bool enable);  // zero-terminated
    static void EnableMenuItemRange(int first, int last, bool enable);
    static void CheckMenuItem(int first, int last, int checked);
    static void CheckMenuRadioItem(int first, int last, int checked);
    static void CheckMenuItem(int id, bool check);
    static void SetMenuItemToolTipText(int id, const char* text);
    static void InsertMenuItem(int id, int beforeId, const char* text);
    static void InsertMenuSeparator(int beforeId, int unused = 0);

    static inline LCocoaMenu& theMainMenu = *new LCocoaMenu;  // lives until the process ends
    static inline unsigned uRefCount = 0;
    static inline int _iChild = 0;  // submenus open while a table is added
};
