#import <AppKit/AppKit.h>

#include "gui/LMainMenu.h"

#include "gui/LWindow.h"

#import <GNUstepGUI/GSTheme.h>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaMenuImpl.h"
#include "LPlatformMenuBarWindow.h"

namespace {
NSMenu* Main() { return LMainMenu::theMainMenu.pMenu; }
}  // namespace

void LMainMenu::SetMainMenu(NSMenu* menu, LWindow* window)
{
    theMainMenu.Assign(menu);
    theMainMenu.pWindow = window;
    [LAssociatedData setData:(uintptr_t)window forObject:menu withKey:&kAssociatedParentLWindowKey];
    // GNUstep's in-window menu bar reorganises a new main menu (an application menu first, the
    // plain items moved into it): the bar keeps the items it was given, in their order.
    NSArray* items = [[[menu itemArray] copy] autorelease];
    [NSApp setMainMenu:menu];
    if (![[menu itemArray] isEqualToArray:items]) {
        for (NSMenuItem* item in items)
            [[item menu] removeItem:item];
        while ([menu numberOfItems] > 0)
            [menu removeItemAtIndex:0];
        for (NSMenuItem* item in items)
            [menu addItem:item];
    }
    // The menu bar sits in the main window only; panels and dialogs have none.
    LPlatformMenuBarWindowSet(window != nullptr ? window->cocoaWindow : nil);
    if (window != nullptr && window->cocoaWindow != nil) [[GSTheme theme] setMenu:menu forWindow:window->cocoaWindow];
}

void LMainMenu::DisableMenus()
{
    if (Main() == nil) return;
    if (++uRefCount == 1) [LCocoaMenuImpl enableItems:Main() isEnabled:NO];
}

void LMainMenu::EnableMenus()
{
    if (Main() == nil || uRefCount == 0) return;
    if (--uRefCount == 0) [LCocoaMenuImpl enableItems:Main() isEnabled:YES];
}

void LMainMenu::SetMenuTitle(int id, const char* text)
{
    [LCocoaMenuImpl setItemTitle:Main() command:id title:text];
}

void LMainMenu::SetMenuShortcut(int id, const LKeyToCommandMap* keys, size_t keyCount)
{
    for (size_t i = 0; keys != nullptr && i < keyCount; i++)
        if (keys[i].command == id) {
            [LCocoaMenuImpl setItemShortcut:Main() command:id shortcut:keys[i].key];
            return;
        }
}

void LMainMenu::EnableMenuItem(int id, bool enable)
{
    [LCocoaMenuImpl enableItem:Main() command:id isEnabled:enable ? YES : NO];
}

void LMainMenu::EnableMenuItemList(const int* ids, bool enable)
{
    for (; ids != nullptr && *ids != 0; ids++)
        EnableMenuItem(*ids, enable);
}

void LMainMenu::EnableMenuItemRange(int first, int last, bool enable)
{
    for (long long id = first; id <= last; id++)
        EnableMenuItem((int)id, enable);
}

void LMainMenu::CheckMenuItem(int first, int last, int checked)
{
    for (long long id = first; id <= last; id++)
        [LCocoaMenuImpl checkItem:Main() command:(int)id isEnabled:NO];
    [LCocoaMenuImpl checkItem:Main() command:checked isEnabled:YES];
}

void LMainMenu::CheckMenuRadioItem(int first, int last, int checked) { CheckMenuItem(first, last, checked); }

void LMainMenu::CheckMenuItem(int id, bool check)
{
    [LCocoaMenuImpl checkItem:Main() command:id isEnabled:check ? YES : NO];
}

void LMainMenu::SetMenuItemToolTipText(int id, const char* text)
{
    [LCocoaMenuImpl setItemToolTip:Main() command:id tooltipText:text];
}

void LMainMenu::InsertMenuItem(int id, int beforeId, const char* text)
{
    [LCocoaMenuImpl insertItem:Main() command:id beforeCommand:beforeId title:text];
}

void LMainMenu::InsertMenuSeparator(int beforeId, int) { [LCocoaMenuImpl insertSeparator:Main() beforeCommand:beforeId]; }
