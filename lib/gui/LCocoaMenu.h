// LCocoaMenu: a menu of the framework, a retained NSMenu bound to its window and a key table.
//
// Items carry their command id as tag; choosing one sends that command to the menu's window
// (LCocoaMenuImpl handleItemClick:). An item whose command has a row in the menu's key table
// shows that shortcut. Main thread only.
#pragma once

#include <stddef.h>

#include "gui/LGuiObjCTypes.h"
#include "gui/LKey.h"

class LWindow;
#ifdef __OBJC__
@class NSMenu, NSImage;
#else
class NSMenu;
class NSImage;
#endif

class LCocoaMenu {
public:
    LCocoaMenu() {}
    ~LCocoaMenu();
    LCocoaMenu(const LCocoaMenu&) = delete;
    LCocoaMenu& operator=(const LCocoaMenu&) = delete;

    // An empty menu with the title, bound to window (which may be null).
    void Create(LWindow* window, const char* title);
    // Adopts menu (retained); the previous one is released.
    void Assign(NSMenu* menu);
    // Releases the menu (the pointer stays, as a name only).
    void Release();

    void AppendMenuItem(int id, const char* text);
    // key.value 0: as AppendMenuItem.
    void AppendMenuItemWithShortcut(int id, const char* text, LKey key);
    void AppendMenuSeparator();
    void EnableMenuItem(int id, bool enable);
    void CheckMenuItem(int id, bool check);
    void SetDefaultMenuItem(int id);
    // The submenu of the item at index; null when it has none.
    NSMenu* GetMenuByIndex(size_t index);
    // This menu or a submenu by its title (prepared as a menu caption); "Help" on the main menu
    // is the application's help menu. Null when none.
    NSMenu* GetMenuByCaption(const char* caption);

    // Fields, in order.
    unsigned char bFlag = 0;  // set by callers of context menus
    NSMenu* pMenu = nullptr;  // retained
    LWindow* pWindow = nullptr;
    const LKeyToCommandMap* pKeys = nullptr;
    size_t keyCount = 0;
};
