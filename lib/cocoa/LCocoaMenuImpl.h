// LCocoaMenuImpl: every menu of the program on the AppKit side. Never instantiated: class
// methods build, search and change NSMenu and NSMenuItem objects, and the class object is the
// target of every item (handleItemClick:), which delivers the item's tag as a command to the
// menu's window (kAssociatedParentLWindowKey on the menu, or the window that has a popup menu
// open).
//
// Items are found by command anywhere under a menu (the menu, then recursively the submenus of
// its items, each item tested before its submenu is entered); the command -1 never matches.
// Titles pass LPrepareForMenuItem and the tolerant UTF-8 conversion; titles read back are
// copied into 260-byte buffers, cut at 259 bytes between characters. Menus are made with
// automatic enabling off. Main thread only.
//
// Shortcuts are shown as the user presses them ("Ctrl+Shift+R", "F2"), function keys
// included: the menu item cells take their key-equivalent text from LKey's description.
#pragma once

#import <AppKit/AppKit.h>

#include "cocoa/LCocoaLinkAnchor.h"
#include "gui/LKey.h"

class LWindow;
class LPaintControl;

@interface LCocoaMenuImpl : NSObject
// Building.
+ (NSMenu*)createMenu:(const char*)title llibWindow:(LWindow*)window;  // owned by the caller
+ (NSMenuItem*)createItem:(int)command title:(const char*)title;       // autoreleased
+ (NSMenuItem*)addItem:(NSMenu*)menu command:(int)command title:(const char*)title;
+ (NSMenuItem*)addItem:(NSMenu*)menu command:(int)command title:(const char*)title shortcut:(LKey)key;
+ (NSMenuItem*)insertItem:(NSMenu*)menu command:(int)command atIndex:(int)index title:(const char*)title;
+ (NSMenuItem*)insertItem:(NSMenu*)menu command:(int)command beforeCommand:(int)before title:(const char*)title;
// The new item (nil when the reference is not found or is a top-level item of the menu bar).
+ (NSMenuItem*)insertItem:(NSMenu*)menu command:(int)command afterCommand:(int)after title:(const char*)title;
+ (void)addSeparator:(NSMenu*)menu;
+ (void)insertSeparator:(NSMenu*)menu atIndex:(int)index;
+ (void)insertSeparator:(NSMenu*)menu beforeCommand:(int)command;
+ (NSMenuItem*)addSubmenu:(NSMenu*)menu title:(const char*)title subMenu:(NSMenu*)submenu;
+ (NSMenuItem*)addSubmenu:(NSMenu*)menu command:(int)command subMenu:(NSMenu*)submenu;

// Removing.
+ (BOOL)removeItem:(NSMenu*)menu command:(int)command;
+ (void)deleteItem:(NSMenu*)menu command:(int)command;
+ (void)removeSubmenu:(NSMenu*)menu subMenu:(NSMenu*)submenu;
+ (void)removeSubmenu:(NSMenu*)menu title:(const char*)title;
+ (void)clearMenu:(NSMenu*)menu;

// Titles, images, tips, shortcuts, state.
+ (void)setTitle:(NSMenu*)menu title:(const char*)title;
+ (void)getTitle:(NSMenu*)menu outputTitle:(char*)out;
+ (int)getItemCount:(NSMenu*)menu;
+ (void)setItemTitle:(NSMenu*)menu command:(int)command title:(const char*)title;
+ (void)setItemTitle:(NSMenu*)menu atIndex:(int)index title:(const char*)title;
+ (BOOL)getItemTitle:(NSMenu*)menu command:(int)command outputTitle:(char*)out;
+ (BOOL)getItemTitle:(NSMenu*)menu atIndex:(int)index outputTitle:(char*)out;
+ (void)setItemImage:(NSMenuItem*)item image:(NSImage*)image;
+ (void)setItemImage:(NSMenuItem*)item checkedImage:(NSImage*)on uncheckedImage:(NSImage*)off;
+ (void)setItemImage:(NSMenu*)menu command:(int)command image:(NSImage*)image;
+ (void)setItemToolTip:(NSMenu*)menu command:(int)command tooltipText:(const char*)text;
+ (NSString*)getKeyEquivalentForLKey:(LKey)key modifierMask:(NSUInteger*)mask;
+ (void)setItemShortcut:(NSMenu*)menu command:(int)command shortcut:(LKey)key;
+ (void)enableItem:(NSMenu*)menu command:(int)command isEnabled:(BOOL)flag;
+ (BOOL)isItemEnabled:(NSMenu*)menu command:(int)command;
+ (void)enableItems:(NSMenu*)menu isEnabled:(BOOL)flag;
+ (void)showItem:(NSMenu*)menu command:(int)command isVisible:(BOOL)flag;
+ (void)checkItem:(NSMenu*)menu command:(int)command isEnabled:(BOOL)flag;

// Submenus.
+ (NSMenu*)getSubmenu:(NSMenu*)menu atIndex:(int)index;
+ (int)getSubmenuIndex:(NSMenu*)menu command:(int)command;
+ (NSMenu*)getSubmenu:(NSMenu*)menu title:(const char*)title;

// The first item with command anywhere under menu; nil when none.
+ (NSMenuItem*)findItem:(NSMenu*)menu command:(int)command;

// Clicks and popup menus.
+ (void)handleItemClick:(id)sender;
+ (BOOL)worksWhenModal;
+ (LWindow*)currentPopupMenuWindow;
+ (void)setCurrentPopupMenuWindow:(LWindow*)window;
+ (LPaintControl*)currentPopupMenuPaintControl;
+ (void)setCurrentPopupMenuPaintControl:(LPaintControl*)control;

// The LKey that a key equivalent and modifier mask stand for (the shortcut texts).
+ (LKey)keyForKeyEquivalent:(NSString*)equivalent modifierMask:(NSUInteger)mask;
@end

// A menu delegate that turns the opening of its menu into a command.
@interface LMainMenuDelegate : NSObject {
    LWindow* pWindow;
    int _menuOpeningCommand;
}
- (LWindow*)llibWindow;
- (void)setLlibWindow:(LWindow*)window;
- (int)menuOpeningCommand;
- (void)setMenuOpeningCommand:(int)command;
- (void)menuWillOpen:(NSMenu*)menu;
@end
