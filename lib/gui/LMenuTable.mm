#import <AppKit/AppKit.h>

#include "gui/LMenuTable.h"

#include <stdio.h>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaMenuImpl.h"
#import "gui/LGuiJPG.h"
#include "gui/LMainMenu.h"
#include "services/LPrepareForMenuItem.h"

NSImage* LMenuItemImageLoad(int imageId)
{
    char name[16];
    snprintf(name, sizeof name, "%d", imageId);
    LGuiJPG picture;
    if (!picture.LoadFromResource(name) || picture.image == nil) return nil;
    return [[picture.image retain] autorelease];
}

void LMenuAddItem(LCocoaMenu& menu, int command, const char* text, const LKeyToCommandMap* keys, size_t keyCount,
                  int imageId)
{
    for (size_t i = 0; keys != nullptr && i < keyCount; i++)
        if (keys[i].command == command) {
            menu.AppendMenuItemWithShortcut(command, text, keys[i].key);
            return;
        }
    if (imageId < 1) {
        menu.AppendMenuItem(command, text);
        return;
    }
    NSMenuItem* item = [LCocoaMenuImpl addItem:menu.pMenu command:command title:text];
    NSImage* picture = LMenuItemImageLoad(imageId);
    if (picture != nil) [LCocoaMenuImpl setItemImage:item image:picture];
}

size_t LMenuAdd(LCocoaMenu& menu, const LMenuItem* items, size_t index, size_t count, const LKeyToCommandMap* keys,
                size_t keyCount)
{
    if (items == nullptr || index >= count) return index + 1;
    const LMenuItem& row = items[index];
    if (row.text == nullptr) {
        // Separator and closing rows: no item, no text to read.
        if (row.id == 0) menu.AppendMenuSeparator();
        return index + 1;
    }
    char caption[260];
    LPrepareForMenuItem(caption, row.text);
    if (LMainMenu::_iChild == 0) {
        NSMenu* existing = LMainMenu::theMainMenu.GetMenuByCaption(caption);
        if (existing != nil) [LCocoaMenuImpl removeSubmenu:menu.pMenu subMenu:existing];
    }
    if (row.id == -1) {
        LCocoaMenu sub;
        sub.pKeys = keys;
        sub.keyCount = keyCount;
        sub.Create(menu.pWindow, caption);
        [LCocoaMenuImpl addSubmenu:menu.pMenu title:caption subMenu:sub.pMenu];
        size_t next = index + 1;
        LMenuAddItems(sub, items, next, count, keys, keyCount);
        return next;
    }
    if (row.id > 0)
        LMenuAddItem(menu, row.id, row.text, keys, keyCount, row.image);
    else if (row.id <= -2)
        LMenuAddItem(menu, -row.id, row.text, keys, keyCount, -1);
    return index + 1;
}

void LMenuAddItems(LCocoaMenu& menu, const LMenuItem* items, size_t& index, size_t count,
                   const LKeyToCommandMap* keys, size_t keyCount)
{
    while (items != nullptr && index < count) {
        const LMenuItem& row = items[index];
        if (row.id > 0 && row.text != nullptr) {
            LMenuAddItem(menu, row.id, row.text, keys, keyCount, row.image);
        } else if (row.id <= -2 && row.text != nullptr) {
            LMenuAddItem(menu, -row.id, row.text, keys, keyCount, -1);
        } else if (row.id == -1 && row.text != nullptr) {
            LMainMenu::_iChild++;
            index = LMenuAdd(menu, items, index, count, keys, keyCount);
            LMainMenu::_iChild--;
            continue;
        } else if (row.id == 0 && row.text == nullptr) {
            menu.AppendMenuSeparator();
        } else if (row.id == -1 && row.text == nullptr) {
            index++;
            return;
        }
        index++;
    }
}
