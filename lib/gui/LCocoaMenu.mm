#import <AppKit/AppKit.h>

#include "gui/LCocoaMenu.h"

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaMenuImpl.h"
#include "gui/LMainMenu.h"
#include "services/LPrepareForMenuItem.h"

LCocoaMenu::~LCocoaMenu()
{
    [pMenu release];
    pMenu = nullptr;
}

void LCocoaMenu::Create(LWindow* window, const char* title)
{
    NSMenu* menu = [LCocoaMenuImpl createMenu:title llibWindow:window];
    [pMenu release];
    pMenu = menu;
    pWindow = window;
    [LAssociatedData setData:(uintptr_t)window forObject:menu withKey:&kAssociatedParentLWindowKey];
}

void LCocoaMenu::Assign(NSMenu* menu)
{
    [menu retain];
    [pMenu autorelease];
    pMenu = menu;
}

void LCocoaMenu::Release()
{
    // Released once: the destructor must not release it again.
    [pMenu release];
    pMenu = nullptr;
}

void LCocoaMenu::AppendMenuItem(int id, const char* text)
{
    for (size_t i = 0; pKeys != nullptr && i < keyCount; i++)
        if (pKeys[i].command == id) {
            [LCocoaMenuImpl addItem:pMenu command:id title:text shortcut:pKeys[i].key];
            return;
        }
    [LCocoaMenuImpl addItem:pMenu command:id title:text];
}

void LCocoaMenu::AppendMenuItemWithShortcut(int id, const char* text, LKey key)
{
    if (key.value == 0) {
        AppendMenuItem(id, text);
        return;
    }
    [LCocoaMenuImpl addItem:pMenu command:id title:text shortcut:key];
}

void LCocoaMenu::AppendMenuSeparator() { [LCocoaMenuImpl addSeparator:pMenu]; }

void LCocoaMenu::EnableMenuItem(int id, bool enable)
{
    [LCocoaMenuImpl enableItem:pMenu command:id isEnabled:enable ? YES : NO];
}

void LCocoaMenu::CheckMenuItem(int id, bool check)
{
    [LCocoaMenuImpl checkItem:pMenu command:id isEnabled:check ? YES : NO];
}

void LCocoaMenu::SetDefaultMenuItem(int id) { [LCocoaMenuImpl checkItem:pMenu command:id isEnabled:YES]; }

NSMenu* LCocoaMenu::GetMenuByIndex(size_t index)
{
    if (index > 0x7FFFFFFF) return nil;
    return [LCocoaMenuImpl getSubmenu:pMenu atIndex:(int)index];
}

NSMenu* LCocoaMenu::GetMenuByCaption(const char* caption)
{
    if (pMenu == nil) return nil;
    char prepared[260];
    LPrepareForMenuItem(prepared, caption);
    // No help menu of the application on this platform: the main menu's "Help" submenu.
    if (strcmp(prepared, "Help") == 0 && this == &LMainMenu::theMainMenu) {
        NSMenu* help = [LCocoaMenuImpl getSubmenu:pMenu title:"Help"];
        if (help != nil) return help;
    }
    char title[260];
    [LCocoaMenuImpl getTitle:pMenu outputTitle:title];
    if (strcmp(title, prepared) == 0) return pMenu;
    return [LCocoaMenuImpl getSubmenu:pMenu title:prepared];
}
