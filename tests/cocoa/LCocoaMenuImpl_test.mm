// The back end's menus: items by command anywhere in a tree, titles, shortcuts and their
// texts, submenus, and the item click.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <objc/runtime.h>

#include <string>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaMenuImpl.h"
#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaTestWindows.h"
#include "LPlatformKeyboard.h"

namespace {

const uint32_t C = LKey::kCommand, S = LKey::kShift, O = LKey::kOption, T = LKey::kControl;

class MenuImplTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override
    {
        LKey::AdoptKeyboardLayout(LPlatformKeyLayoutCopyUS());
        pool = [[NSAutoreleasePool alloc] init];
        menu = [LCocoaMenuImpl createMenu:"&Top" llibWindow:nullptr];
        sub1 = [LCocoaMenuImpl createMenu:"One" llibWindow:nullptr];
        sub2 = [LCocoaMenuImpl createMenu:"Two" llibWindow:nullptr];
        [LCocoaMenuImpl addItem:menu command:10 title:"Ten"];
        [LCocoaMenuImpl addSubmenu:menu title:"&One" subMenu:sub1];
        [LCocoaMenuImpl addItem:sub1 command:20 title:"Twenty"];
        [LCocoaMenuImpl addItem:sub1 command:7 title:"Seven in one"];
        [LCocoaMenuImpl addSubmenu:menu title:"Two" subMenu:sub2];
        [LCocoaMenuImpl addItem:sub2 command:7 title:"Seven in two"];
    }
    void TearDown() override
    {
        [menu release];
        [sub1 release];
        [sub2 release];
        [pool drain];
        LKey::EvKeyboardLayoutChanged();
    }
    std::string Title(NSMenuItem* item) { return item ? [[item title] UTF8String] : "(none)"; }
    NSAutoreleasePool* pool = nil;
    NSMenu* menu = nil;
    NSMenu* sub1 = nil;
    NSMenu* sub2 = nil;
};

TEST_F(MenuImplTest, ItemsAndTitles)
{
    EXPECT_FALSE([menu autoenablesItems]);
    char out[260];
    [LCocoaMenuImpl getTitle:menu outputTitle:out];
    EXPECT_STREQ("Top", out);
    NSMenuItem* item = [LCocoaMenuImpl addItem:menu command:11 title:"Save &As && Close\tCtrl+S"];
    EXPECT_EQ("Save As & Close", Title(item));
    EXPECT_TRUE(sel_isEqual(@selector(handleItemClick:), [item action]));
    EXPECT_EQ((id)[LCocoaMenuImpl class], [item target]) << object_getClassName([item target]);
    EXPECT_EQ(11, [item tag]);
    EXPECT_TRUE([item isEnabled]);
    EXPECT_EQ(0u, [[item keyEquivalent] length]);
    // A negative command: no action, tag -1, never found.
    NSMenuItem* label = [LCocoaMenuImpl addItem:menu command:-5 title:"Label"];
    EXPECT_EQ(NULL, [label action]);
    EXPECT_EQ(-1, [label tag]);
    EXPECT_EQ(nil, [LCocoaMenuImpl findItem:menu command:-5]);
    EXPECT_EQ(nil, [LCocoaMenuImpl findItem:menu command:-1]);  // submenu title items carry -1
    EXPECT_EQ(-1, [[menu itemAtIndex:1] tag]);
    // Invalid UTF-8 still gives a title.
    NSMenu* odd = [LCocoaMenuImpl createMenu:"Caf\xE9" llibWindow:nullptr];
    EXPECT_NE(nil, [odd title]);
    EXPECT_GT([[odd title] length], 0u);
    [odd release];
    NSMenuItem* oddItem = [LCocoaMenuImpl addItem:menu command:12 title:"\xFF\xFE"];
    EXPECT_NE(nil, [oddItem title]);
    EXPECT_TRUE([LCocoaMenuImpl getItemTitle:menu command:20 outputTitle:out]);
    EXPECT_STREQ("Twenty", out);
    EXPECT_FALSE([LCocoaMenuImpl getItemTitle:menu command:99 outputTitle:out]);
    EXPECT_EQ(6, [LCocoaMenuImpl getItemCount:menu]);
}

TEST_F(MenuImplTest, CommandsReachEveryItemOrTheFirst)
{
    [LCocoaMenuImpl setItemTitle:menu command:7 title:"Both"];
    EXPECT_EQ("Both", Title([sub1 itemAtIndex:1]));
    EXPECT_EQ("Both", Title([sub2 itemAtIndex:0]));
    [LCocoaMenuImpl enableItem:menu command:7 isEnabled:NO];
    EXPECT_FALSE([[sub1 itemAtIndex:1] isEnabled]);
    EXPECT_FALSE([[sub2 itemAtIndex:0] isEnabled]);
    [LCocoaMenuImpl setItemShortcut:menu command:7 shortcut:LKey(C | 'K')];
    EXPECT_TRUE([[[sub2 itemAtIndex:0] keyEquivalent] isEqualToString:@"k"]);
    EXPECT_TRUE([[[sub1 itemAtIndex:1] keyEquivalent] isEqualToString:@"k"]);
    [LCocoaMenuImpl setItemToolTip:menu command:7 tooltipText:"tip"];
    EXPECT_TRUE([[[sub2 itemAtIndex:0] toolTip] isEqualToString:@"tip"]);
    NSImage* image = [[[NSImage alloc] initWithSize:NSMakeSize(8, 8)] autorelease];
    [LCocoaMenuImpl setItemImage:menu command:7 image:image];
    EXPECT_EQ(image, [[sub1 itemAtIndex:1] image]);
    EXPECT_EQ(image, [[sub2 itemAtIndex:0] image]);
    // Check and enabled state: the first in search order only.
    [LCocoaMenuImpl enableItem:sub2 command:7 isEnabled:YES];
    EXPECT_FALSE([LCocoaMenuImpl isItemEnabled:menu command:7]);
    [LCocoaMenuImpl checkItem:menu command:7 isEnabled:YES];
    EXPECT_EQ(NSOnState, [[sub1 itemAtIndex:1] state]);
    EXPECT_EQ(NSOffState, [[sub2 itemAtIndex:0] state]);
    EXPECT_FALSE([LCocoaMenuImpl isItemEnabled:menu command:99]);
    // Removing: both, YES; none, NO and nothing changes.
    EXPECT_FALSE([LCocoaMenuImpl removeItem:menu command:99]);
    EXPECT_EQ(2, [sub1 numberOfItems]);
    EXPECT_TRUE([LCocoaMenuImpl removeItem:menu command:7]);
    EXPECT_EQ(1, [sub1 numberOfItems]);
    EXPECT_EQ(0, [sub2 numberOfItems]);
}

TEST_F(MenuImplTest, InsertingAndSubmenus)
{
    NSMenuItem* before = [LCocoaMenuImpl insertItem:menu command:19 beforeCommand:20 title:"Nineteen"];
    ASSERT_NE(nil, before);
    EXPECT_EQ(before, [sub1 itemAtIndex:0]);
    NSMenuItem* after = [LCocoaMenuImpl insertItem:menu command:21 afterCommand:20 title:"Twenty-one"];
    ASSERT_NE(nil, after);
    EXPECT_EQ(21, [after tag]);  // the new item
    EXPECT_EQ(after, [sub1 itemAtIndex:2]);
    EXPECT_EQ(nil, [LCocoaMenuImpl insertItem:menu command:11 afterCommand:10 title:"x"]);  // top level
    EXPECT_EQ(nil, [LCocoaMenuImpl insertItem:menu command:11 beforeCommand:99 title:"x"]);
    [LCocoaMenuImpl insertSeparator:menu beforeCommand:21];
    EXPECT_TRUE([[sub1 itemAtIndex:2] isSeparatorItem]);
    EXPECT_EQ(sub1, [LCocoaMenuImpl getSubmenu:menu title:"One"]);
    EXPECT_EQ(nil, [LCocoaMenuImpl getSubmenu:menu title:"one"]);  // case matters
    EXPECT_EQ(sub2, [LCocoaMenuImpl getSubmenu:menu atIndex:2]);
    EXPECT_EQ(nil, [LCocoaMenuImpl getSubmenu:menu atIndex:0]);
    EXPECT_EQ(0, [LCocoaMenuImpl getSubmenuIndex:menu command:10]);
    EXPECT_EQ(-1, [LCocoaMenuImpl getSubmenuIndex:menu command:20]);  // the menu's own items only
    // A submenu that sits in another menu: a copy is attached, the original stays.
    NSMenu* other = [LCocoaMenuImpl createMenu:"Other" llibWindow:nullptr];
    NSMenuItem* copyItem = [LCocoaMenuImpl addSubmenu:other title:"One again" subMenu:sub1];
    EXPECT_NE(sub1, [copyItem submenu]);
    EXPECT_EQ(menu, [sub1 supermenu]);
    EXPECT_EQ(sub1, [LCocoaMenuImpl getSubmenu:menu title:"One"]);
    [other release];
    [LCocoaMenuImpl removeSubmenu:menu title:"Two"];
    EXPECT_EQ(nil, [LCocoaMenuImpl getSubmenu:menu title:"Two"]);
    // Attaching to an existing item: the submenu takes its title.
    NSMenu* extra = [LCocoaMenuImpl createMenu:"x" llibWindow:nullptr];
    EXPECT_NE(nil, [LCocoaMenuImpl addSubmenu:menu command:10 subMenu:extra]);
    EXPECT_TRUE([[extra title] isEqualToString:@"Ten"]);
    EXPECT_EQ(nil, [LCocoaMenuImpl addSubmenu:menu command:99 subMenu:extra]);
    [extra release];
    [LCocoaMenuImpl clearMenu:menu];
    EXPECT_EQ(0, [menu numberOfItems]);
}

TEST_F(MenuImplTest, KeyEquivalentsOfKeys)
{
    struct Case {
        uint32_t value;
        bool caps;
        unichar ch;
        NSUInteger mask;
    } cases[] = {
        {C | S | '/', false, '?', NSCommandKeyMask},  // Shift dropped for a shifted non-letter
        {C | S | 'A', false, 'a', NSCommandKeyMask | NSShiftKeyMask},
        {C | 'A', true, 'a', NSCommandKeyMask},  // Caps Lock never enters the mask
        {0x60000000, false, 0xF708, 0},          // F5
        {0x7B000000 | O, false, 0xF702, NSAlternateKeyMask},
        {0x24000000 | T, false, 0x0D, NSControlKeyMask},
        {0x33000000 | C, false, 0x08, NSCommandKeyMask},
        {C | ',', false, ',', NSCommandKeyMask},
        {C | S | '1', false, '!', NSCommandKeyMask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        NSUInteger mask = 99;
        NSString* text = [LCocoaMenuImpl getKeyEquivalentForLKey:LKey::Pressed(c.value, c.caps) modifierMask:&mask];
        ASSERT_EQ(1u, [text length]);
        EXPECT_EQ(c.ch, [text characterAtIndex:0]);
        EXPECT_EQ(c.mask, mask);
    }
}

TEST_F(MenuImplTest, ShortcutTextsAsPressed)
{
    struct Case {
        uint32_t value;
        const char* text;
    } cases[] = {{C | S | 'R', "Ctrl+Shift+R"}, {0x78000000, "F2"}, {C | S | '/', "Ctrl+?"}, {C | 'T', "Ctrl+T"}, {0x7B000000 | O, "Alt+Left"}, {0x60000000 | C | S, "Ctrl+Shift+F5"}};
    for (const Case& c : cases) {
        NSMenuItem* item = [LCocoaMenuImpl addItem:menu command:50 title:"Shortcut" shortcut:LKey::Pressed(c.value, false)];
        NSMenuItemCell* cell = [[[NSMenuItemCell alloc] init] autorelease];
        [cell setMenuItem:item];
        ASSERT_TRUE([cell respondsToSelector:sel_registerName("_keyEquivalentString")]);
        NSString* shown = [cell performSelector:sel_registerName("_keyEquivalentString")];
        EXPECT_STREQ(c.text, [shown UTF8String]) << c.value;
    }
}

TEST_F(MenuImplTest, ClicksReachTheMenusWindowWhileItLives)
{
    RecordingWindow w;
    ASSERT_TRUE(w.Create(200, 100));
    [LAssociatedData setData:(uintptr_t)&w forObject:sub1 withKey:&kAssociatedParentLWindowKey];
    NSMenuItem* item = [sub1 itemAtIndex:0];
    [LCocoaMenuImpl handleItemClick:item];
    ASSERT_EQ(1u, w.commands.size());
    EXPECT_EQ(20, w.commands[0].first);
    // The window of a popup menu comes first.
    RecordingWindow popupOwner;
    ASSERT_TRUE(popupOwner.Create(200, 100));
    [LCocoaMenuImpl setCurrentPopupMenuWindow:&popupOwner];
    [LCocoaMenuImpl handleItemClick:item];
    [LCocoaMenuImpl setCurrentPopupMenuWindow:nullptr];
    EXPECT_EQ(1u, popupOwner.commands.size());
    // A menu without window, or a window that is closing or gone: nothing.
    [LCocoaMenuImpl handleItemClick:[sub2 itemAtIndex:0]];
    w.bClosing = true;
    [LCocoaMenuImpl handleItemClick:item];
    w.bClosing = false;
    EXPECT_EQ(1u, w.commands.size());
    w.DestroyCommon();
    [LCocoaMenuImpl handleItemClick:item];
    EXPECT_EQ(1u, w.commands.size());
    popupOwner.DestroyCommon();
    EXPECT_TRUE([LCocoaMenuImpl worksWhenModal]);
}

}  // namespace
