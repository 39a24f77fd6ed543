// Menu tables: rows of LMenuItem, added to a menu by LMenuAdd / LMenuAddItems.
#pragma once

#include "gui/LCocoaMenu.h"

// One row of a menu table. id above 0 with a text: an item (with the image when above 0);
// -1 with a text: a submenu that the following rows fill; -1 without text: its end; 0 without
// text: a separator; -2 or below with a text: an item with command -id and no image. Other
// rows are ignored.
struct LMenuItem {
    int id;
    const char* text;
    int image;
};

// Adds the row at index (a submenu with all its rows, or one item); the index of the next row.
size_t LMenuAdd(LCocoaMenu& menu, const LMenuItem* items, size_t index, size_t count, const LKeyToCommandMap* keys,
                size_t keyCount);
// Adds rows from index until count or a closing row (index then follows it).
void LMenuAddItems(LCocoaMenu& menu, const LMenuItem* items, size_t& index, size_t count,
                   const LKeyToCommandMap* keys, size_t keyCount);
// One item: with the shortcut of its key-table row (and then no image), else with the image.
void LMenuAddItem(LCocoaMenu& menu, int id, const char* text, const LKeyToCommandMap* keys, size_t keyCount,
                  int image);
// The image of a menu item by resource id (autoreleased): the resource named by the id in
// decimal, in any of the image formats the library ships (LGuiJPG); nil when there is none.
NSImage* LMenuItemImageLoad(int imageId);
