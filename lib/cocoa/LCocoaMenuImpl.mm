#import "cocoa/LCocoaMenuImpl.h"

#include <objc/runtime.h>
#include <string.h>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LCocoaViewCategory.h"
#include "cocoa/LCocoaFrameworkCalls.h"
#include "LPlatformKeyboard.h"
#include "foundation/LCFString.h"
#include "gui/LKeyHandler.h"
#include "gui/LMainMenu.h"
#include "gui/LWindow.h"
#include "services/LPrepareForMenuItem.h"

namespace {

LWindow* gPopupWindow = nullptr;
LPaintControl* gPopupPaintControl = nullptr;

NSString* Prepared(const char* title)
{
    char out[260];
    LPrepareForMenuItem(out, title);
    return LMacNSStringFromString(out);
}

// UTF-8 of text into a 260-byte buffer, cut at 259 bytes between characters.
void CopyOut(NSString* text, char* out)
{
    const char* utf8 = text ? [text UTF8String] : "";
    if (utf8 == nullptr) utf8 = "";
    size_t n = strlen(utf8);
    if (n > 259) {
        n = 259;
        while (n > 0 && ((unsigned char)utf8[n] & 0xC0) == 0x80)
            n--;
    }
    memcpy(out, utf8, n);
    out[n] = 0;
}

bool Matches(NSMenuItem* item, int command) { return command != -1 && ![item isSeparatorItem] && [item tag] == command; }

// Every item with command anywhere under menu, in search order; stops when visit answers false.
bool Walk(NSMenu* menu, int command, bool (^visit)(NSMenuItem*))
{
    if (menu == nil || command == -1) return true;
    NSArray* items = [[[menu itemArray] copy] autorelease];
    for (NSMenuItem* item in items) {
        if (Matches(item, command) && !visit(item)) return false;
        if ([item hasSubmenu] && !Walk([item submenu], command, visit)) return false;
    }
    return true;
}

// The item of menu's supermenu that holds menu (parentItem).
NSMenuItem* ParentItem(NSMenu* menu)
{
    NSMenu* above = [menu supermenu];
    if (above == nil) return nil;
    NSInteger i = [above indexOfItemWithSubmenu:menu];
    return i < 0 ? nil : [above itemAtIndex:i];
}

bool UnderMainMenu(NSMenu* menu)
{
    NSMenu* main = [NSApp mainMenu];
    for (NSMenu* m = menu; m != nil; m = [m supermenu])
        if (m == main) return main != nil;
    return false;
}

struct FunctionKey {
    uint8_t code;
    unichar ch;
};

const FunctionKey kFunctionKeys[] = {
    {0x24, 0x000D},
    {0x33, 0x0008},
    {0x35, 0x001B},
    {0x75, 0x007F},
    {0x7A, 0xF704},
    {0x78, 0xF705},
    {0x63, 0xF706},
    {0x76, 0xF707},
    {0x60, 0xF708},
    {0x61, 0xF709},
    {0x62, 0xF70A},
    {0x64, 0xF70B},
    {0x65, 0xF70C},
    {0x6D, 0xF70D},
    {0x67, 0xF70E},
    {0x6F, 0xF70F},
    {0x69, 0xF710},
    {0x6B, 0xF711},
    {0x71, 0xF712},
    {0x6A, 0xF713},
    {0x40, 0xF714},
    {0x4F, 0xF715},
    {0x50, 0xF716},
    {0x5A, 0xF717},
    {0x7E, 0xF700},
    {0x7D, 0xF701},
    {0x7B, 0xF702},
    {0x7C, 0xF703},
    {0x73, 0xF729},
    {0x77, 0xF72B},
    {0x74, 0xF72C},
    {0x79, 0xF72D},
    {0x72, 0xF746},
    {0x6E, 0xF735},
};

// The menu item cells' key-equivalent text: the shortcut as the user presses it.
NSString* KeyEquivalentText(id cell, SEL)
{
    NSMenuItem* item = [cell menuItem];
    NSString* equivalent = [item keyEquivalent];
    if ([equivalent length] == 0) return @"";
    LKey key = [LCocoaMenuImpl keyForKeyEquivalent:equivalent modifierMask:[item keyEquivalentModifierMask]];
    char text[260];
    key.GetDescription(text);
    return [NSString stringWithUTF8String:text];
}

}  // namespace

@implementation LCocoaMenuImpl

// At load, so that every menu shows its shortcuts so, the toolkit's own (a text view's Cut, Copy
// and Paste) included, whether or not a menu of ours was made first. No message is sent here.
+ (void)load
{
    Class cells = objc_getClass("NSMenuItemCell");
    Method m = cells != Nil ? class_getInstanceMethod(cells, sel_registerName("_keyEquivalentString")) : nullptr;
    if (m != nullptr) method_setImplementation(m, (IMP)KeyEquivalentText);
}

// ---- Building ----

+ (NSMenu*)createMenu:(const char*)title llibWindow:(LWindow*)window
{
    (void)window;
    NSMenu* menu = [[NSMenu alloc] initWithTitle:Prepared(title)];
    [menu setAutoenablesItems:NO];
    return menu;
}

+ (NSMenuItem*)createItem:(int)command title:(const char*)title
{
    NSMenuItem* item = [[[NSMenuItem alloc] initWithTitle:Prepared(title) action:NULL keyEquivalent:@""] autorelease];
    if (command >= 0) {
        [item setAction:@selector(handleItemClick:)];
        [item setTarget:[LCocoaMenuImpl class]];
        [item setTag:command];
    } else {
        [item setTag:-1];
    }
    [item setEnabled:YES];
    return item;
}

+ (NSMenuItem*)addItem:(NSMenu*)menu command:(int)command title:(const char*)title
{
    NSMenuItem* item = [self createItem:command title:title];
    [menu addItem:item];
    return item;
}

+ (NSMenuItem*)addItem:(NSMenu*)menu command:(int)command title:(const char*)title shortcut:(LKey)key
{
    NSMenuItem* item = [self createItem:command title:title];
    NSUInteger mask = 0;
    NSString* equivalent = [self getKeyEquivalentForLKey:key modifierMask:&mask];
    [item setKeyEquivalent:equivalent];
    [item setKeyEquivalentModifierMask:mask];
    [menu addItem:item];
    return item;
}

+ (NSMenuItem*)insertItem:(NSMenu*)menu command:(int)command atIndex:(int)index title:(const char*)title
{
    NSMenuItem* item = [self createItem:command title:title];
    if (index < 0 || index > [menu numberOfItems]) index = (int)[menu numberOfItems];
    [menu insertItem:item atIndex:index];
    return item;
}

+ (NSMenuItem*)insertItem:(NSMenu*)menu command:(int)command beforeCommand:(int)before title:(const char*)title
{
    NSMenuItem* reference = [self findItem:menu command:before];
    if (reference == nil) return nil;
    NSMenu* holder = [reference menu];
    NSMenuItem* item = [self createItem:command title:title];
    [holder insertItem:item atIndex:[holder indexOfItem:reference]];
    return item;
}

+ (NSMenuItem*)insertItem:(NSMenu*)menu command:(int)command afterCommand:(int)after title:(const char*)title
{
    NSMenuItem* reference = [self findItem:menu command:after];
    if (reference == nil) return nil;
    NSMenu* holder = [reference menu];
    if (ParentItem(holder) == nil) return nil;  // a top-level item of the menu bar
    NSMenuItem* item = [self createItem:command title:title];
    [holder insertItem:item atIndex:[holder indexOfItem:reference] + 1];
    return item;
}

+ (void)addSeparator:(NSMenu*)menu
{
    [menu addItem:[NSMenuItem separatorItem]];
}

+ (void)insertSeparator:(NSMenu*)menu atIndex:(int)index
{
    if (index < 0 || index > [menu numberOfItems]) index = (int)[menu numberOfItems];
    [menu insertItem:[NSMenuItem separatorItem] atIndex:index];
}

+ (void)insertSeparator:(NSMenu*)menu beforeCommand:(int)command
{
    NSMenuItem* reference = [self findItem:menu command:command];
    if (reference == nil) return;
    NSMenu* holder = [reference menu];
    [holder insertItem:[NSMenuItem separatorItem] atIndex:[holder indexOfItem:reference]];
}

+ (NSMenuItem*)addSubmenu:(NSMenu*)menu title:(const char*)title subMenu:(NSMenu*)submenu
{
    if (menu == nil || submenu == nil) return nil;
    NSMenu* attached = [submenu supermenu] != nil ? [[submenu copy] autorelease] : submenu;
    NSMenuItem* item = [[[NSMenuItem alloc] initWithTitle:Prepared(title)
                                                   action:@selector(handleItemClick:)
                                            keyEquivalent:@""] autorelease];
    [item setTarget:[LCocoaMenuImpl class]];
    [item setTag:-1];
    [menu addItem:item];
    [menu setSubmenu:attached forItem:item];
    return item;
}

+ (NSMenuItem*)addSubmenu:(NSMenu*)menu command:(int)command subMenu:(NSMenu*)submenu
{
    NSMenuItem* item = [self findItem:menu command:command];
    if (item == nil) return nil;
    NSMenu* attached = [submenu supermenu] != nil ? [[submenu copy] autorelease] : submenu;
    [attached setTitle:[item title]];
    // The greyed menu bar would stay grey over the new submenu: wind the count down, attach,
    // and raise it again.
    unsigned steps = 0;
    if (UnderMainMenu(menu))
        while (LMainMenu::uRefCount > 0) {
            LMainMenu::EnableMenus();
            steps++;
        }
    [[item menu] setSubmenu:attached forItem:item];
    for (unsigned i = 0; i < steps; i++)
        LMainMenu::DisableMenus();
    return item;
}

// ---- Removing ----

+ (BOOL)removeItem:(NSMenu*)menu command:(int)command
{
    __block BOOL found = NO;
    Walk(menu, command, ^bool(NSMenuItem* item) {
        found = YES;
        [[item menu] removeItem:item];
        return true;
    });
    return found;
}

+ (void)deleteItem:(NSMenu*)menu command:(int)command
{
    if (menu == nil || command == -1) return;
    NSArray* items = [[[menu itemArray] copy] autorelease];
    for (NSMenuItem* item in items) {
        if (Matches(item, command))
            [menu removeItem:item];
        else if ([item hasSubmenu])
            [self deleteItem:[item submenu] command:command];
    }
}

+ (void)removeSubmenu:(NSMenu*)menu subMenu:(NSMenu*)submenu
{
    if (menu == nil || submenu == nil) return;
    NSInteger i = [menu indexOfItemWithSubmenu:submenu];
    if (i >= 0) [menu removeItemAtIndex:i];
}

+ (void)removeSubmenu:(NSMenu*)menu title:(const char*)title
{
    NSMenu* submenu = [self getSubmenu:menu title:title];
    if (submenu != nil) [self removeSubmenu:menu subMenu:submenu];
}

+ (void)clearMenu:(NSMenu*)menu
{
    while ([menu numberOfItems] > 0)
        [menu removeItemAtIndex:[menu numberOfItems] - 1];
}

// ---- Titles, images, tips, shortcuts, state ----

+ (void)setTitle:(NSMenu*)menu title:(const char*)title
{
    [menu setTitle:Prepared(title)];
}

+ (void)getTitle:(NSMenu*)menu outputTitle:(char*)out
{
    CopyOut([menu title], out);
}

+ (int)getItemCount:(NSMenu*)menu
{
    return (int)[menu numberOfItems];
}

+ (void)setItemTitle:(NSMenu*)menu command:(int)command title:(const char*)title
{
    NSString* text = Prepared(title);
    Walk(menu, command, ^bool(NSMenuItem* item) {
        [item setTitle:text];
        return true;
    });
}

+ (void)setItemTitle:(NSMenu*)menu atIndex:(int)index title:(const char*)title
{
    if (index < 0 || index >= [menu numberOfItems]) return;
    [[menu itemAtIndex:index] setTitle:Prepared(title)];
}

+ (BOOL)getItemTitle:(NSMenu*)menu command:(int)command outputTitle:(char*)out
{
    NSMenuItem* item = [self findItem:menu command:command];
    if (item == nil) return NO;
    CopyOut([item title], out);
    return YES;
}

+ (BOOL)getItemTitle:(NSMenu*)menu atIndex:(int)index outputTitle:(char*)out
{
    if (index < 0 || index >= [menu numberOfItems]) return NO;
    CopyOut([[menu itemAtIndex:index] title], out);
    return YES;
}

+ (void)setItemImage:(NSMenuItem*)item image:(NSImage*)image
{
    [item setImage:image];
}

+ (void)setItemImage:(NSMenuItem*)item checkedImage:(NSImage*)on uncheckedImage:(NSImage*)off
{
    [item setOnStateImage:on];
    [item setOffStateImage:off];
}

+ (void)setItemImage:(NSMenu*)menu command:(int)command image:(NSImage*)image
{
    Walk(menu, command, ^bool(NSMenuItem* item) {
        [item setImage:image];
        return true;
    });
}

+ (void)setItemToolTip:(NSMenu*)menu command:(int)command tooltipText:(const char*)text
{
    NSString* tip = LMacNSStringFromString(text);
    Walk(menu, command, ^bool(NSMenuItem* item) {
        [item setToolTip:tip];
        return true;
    });
}

+ (NSString*)getKeyEquivalentForLKey:(LKey)key modifierMask:(NSUInteger*)mask
{
    uint32_t modifiers = key.Modifiers();
    unichar ch = key.GetCharUCS2();
    NSString* text = @"";
    if (ch != 0 && LPlatformCharUpper(ch) != LPlatformCharLower(ch)) {
        char lower[8];
        key.GetCharUTF8Lower(lower);
        text = [NSString stringWithUTF8String:lower];
    } else if (ch != 0) {
        text = [NSString stringWithCharacters:&ch length:1];
        if ((modifiers & LKey::kShift) && key.IsShiftableNonAlphaChar()) modifiers &= ~LKey::kShift;
    }
    if (key.value & 0x3F000000) {
        for (const FunctionKey& f : kFunctionKeys)
            if (f.code == key.KeyCode()) {
                text = [NSString stringWithCharacters:&f.ch length:1];
                break;
            }
    }
    NSUInteger m = 0;
    if (modifiers & LKey::kCommand) m |= NSCommandKeyMask;
    if (modifiers & LKey::kShift) m |= NSShiftKeyMask;
    if (modifiers & LKey::kOption) m |= NSAlternateKeyMask;
    if (modifiers & LKey::kControl) m |= NSControlKeyMask;
    if (mask) *mask = m;
    return text;
}

+ (LKey)keyForKeyEquivalent:(NSString*)equivalent modifierMask:(NSUInteger)mask
{
    uint32_t modifiers = 0;
    if (mask & NSCommandKeyMask) modifiers |= LKey::kCommand;
    if (mask & NSShiftKeyMask) modifiers |= LKey::kShift;
    if (mask & NSAlternateKeyMask) modifiers |= LKey::kOption;
    if (mask & NSControlKeyMask) modifiers |= LKey::kControl;
    if ([equivalent length] == 0) return LKey::Pressed(modifiers, false);
    unichar c = [equivalent characterAtIndex:0];
    for (const FunctionKey& f : kFunctionKeys)
        if (f.ch == c) return LKey::Pressed(modifiers | ((uint32_t)f.code << 24), false);
    // An upper-case letter stands for Shift and the letter.
    if (LPlatformCharUpper(c) == c && LPlatformCharLower(c) != c) modifiers |= LKey::kShift;
    // A character typed with Shift ('?') is its key's character with Shift, as keys are stored.
    const LPlatformKeyLayout* layout = LKey::GetUCKeyboardLayout();
    int code = LPlatformKeyLayoutCodeForChar(layout, c);
    if (code >= 0) {
        uint16_t plain = LPlatformKeyLayoutChar(layout, (unsigned)code, false, false);
        if (plain != 0 && plain != c && LPlatformKeyLayoutChar(layout, (unsigned)code, true, false) == c) {
            modifiers |= LKey::kShift;
            c = plain;
        }
    }
    return LKey::Pressed(modifiers | LPlatformCharUpper(c), false);
}

+ (void)setItemShortcut:(NSMenu*)menu command:(int)command shortcut:(LKey)key
{
    NSUInteger mask = 0;
    NSString* equivalent = [self getKeyEquivalentForLKey:key modifierMask:&mask];
    Walk(menu, command, ^bool(NSMenuItem* item) {
        [item setKeyEquivalent:equivalent];
        [item setKeyEquivalentModifierMask:mask];
        return true;
    });
}

+ (void)enableItem:(NSMenu*)menu command:(int)command isEnabled:(BOOL)flag
{
    Walk(menu, command, ^bool(NSMenuItem* item) {
        [item setEnabled:flag];
        return true;
    });
}

+ (BOOL)isItemEnabled:(NSMenu*)menu command:(int)command
{
    NSMenuItem* item = [self findItem:menu command:command];
    return item != nil && [item isEnabled];
}

+ (void)enableItems:(NSMenu*)menu isEnabled:(BOOL)flag
{
    if (menu == nil) return;
    for (NSMenuItem* item in [menu itemArray])
        [item setEnabled:flag];
}

+ (void)showItem:(NSMenu*)menu command:(int)command isVisible:(BOOL)flag
{
    Walk(menu, command, ^bool(NSMenuItem* item) {
        // Not in every platform's NSMenuItem interface: called by selector when present.
        SEL setHidden = sel_registerName("setHidden:");
        if ([item respondsToSelector:setHidden])
            ((void (*)(id, SEL, BOOL))[item methodForSelector:setHidden])(item, setHidden, flag ? NO : YES);
        return true;
    });
}

+ (void)checkItem:(NSMenu*)menu command:(int)command isEnabled:(BOOL)flag
{
    NSMenuItem* item = [self findItem:menu command:command];
    [item setState:flag ? NSOnState : NSOffState];
}

// ---- Submenus ----

+ (NSMenu*)getSubmenu:(NSMenu*)menu atIndex:(int)index
{
    if (index < 0 || index >= [menu numberOfItems]) return nil;
    NSMenuItem* item = [menu itemAtIndex:index];
    return [item hasSubmenu] ? [item submenu] : nil;
}

+ (int)getSubmenuIndex:(NSMenu*)menu command:(int)command
{
    if (command == -1) return -1;
    NSInteger n = [menu numberOfItems];
    for (NSInteger i = 0; i < n; i++)
        if (Matches([menu itemAtIndex:i], command)) return (int)i;
    return -1;
}

+ (NSMenu*)getSubmenu:(NSMenu*)menu title:(const char*)title
{
    NSString* wanted = Prepared(title);
    for (NSMenuItem* item in [menu itemArray])
        if ([[item title] isEqualToString:wanted] && [item hasSubmenu]) return [item submenu];
    return nil;
}

+ (NSMenuItem*)findItem:(NSMenu*)menu command:(int)command
{
    __block NSMenuItem* found = nil;
    Walk(menu, command, ^bool(NSMenuItem* item) {
        found = item;
        return false;
    });
    return found;
}

// ---- Clicks ----

+ (void)handleItemClick:(id)sender
{
    NSMenuItem* item = (NSMenuItem*)sender;
    int command = (int)[item tag];
    if (gPopupPaintControl != nullptr) {
        gPopupPaintControl->PaintControlCommand(command, 0);
        return;
    }
    // The window of the item's menu; a submenu made before its menu was bound (or copied into
    // it) takes its window from the menus above it.
    LWindow* window = gPopupWindow;
    for (NSMenu* m = [item menu]; window == nullptr && m != nil; m = [m supermenu])
        window = (LWindow*)(uintptr_t)[LAssociatedData getDataForObject:m withKey:&kAssociatedParentLWindowKey];
    if (window == nullptr || !LCocoaIsWindowLive(window)) return;
    NSView* content = window->GetContentView();
    if (LMacWindow::IsEditControlFocus()) [content loseEditControlFocus];
    NSEvent* current = [NSApp currentEvent];
    if ([current type] == NSKeyDown && [content isKindOfClass:[LCocoaViewBase class]]) {
        LKeyHandler* handler = [(LCocoaViewBase*)content keyHandler];
        if (handler != nullptr) {
            LKey key = LKeyFromRawKeyEvent(current);
            LKeyHandler::KeyDown = key;
            if ([current isARepeat] ? handler->EvKeyRepeat(key) : handler->EvKeyDown(key)) return;
            if (!key.HasCommand() && handler->EvChar((char)key.GetCharUCS2())) return;
            if (!LCocoaIsWindowLive(window)) return;
        }
    }
    window->SendCommand(command);
}

+ (BOOL)worksWhenModal
{
    return YES;
}

+ (LWindow*)currentPopupMenuWindow
{
    return gPopupWindow;
}
+ (void)setCurrentPopupMenuWindow:(LWindow*)window
{
    gPopupWindow = window;
}
+ (LPaintControl*)currentPopupMenuPaintControl
{
    return gPopupPaintControl;
}
+ (void)setCurrentPopupMenuPaintControl:(LPaintControl*)control
{
    gPopupPaintControl = control;
}

@end

@implementation LMainMenuDelegate
- (LWindow*)llibWindow
{
    return pWindow;
}
- (void)setLlibWindow:(LWindow*)window
{
    pWindow = window;
}
- (int)menuOpeningCommand
{
    return _menuOpeningCommand;
}
- (void)setMenuOpeningCommand:(int)command
{
    _menuOpeningCommand = command;
}
- (void)menuWillOpen:(NSMenu*)menu
{
    (void)menu;
    if (pWindow != nullptr && _menuOpeningCommand > 0 && LCocoaWindowExists(pWindow)) pWindow->SendCommand(_menuOpeningCommand);
}
@end
