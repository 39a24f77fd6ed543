// Menu tables, the main menu and its modal greying, context-menu placement.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaMenuImpl.h"
#include "LPlatformKeyboard.h"
#include "gui/LGuiResources.h"
#include "gui/LMainMenu.h"
#include "gui/LMenuTable.h"
#include "gui/LPopupMenu.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

const uint32_t C = LKey::kCommand;

std::string Title(NSMenuItem* item) { return item ? [[item title] UTF8String] : "(none)"; }

class MenuTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        LKey::AdoptKeyboardLayout(LPlatformKeyLayoutCopyUS());
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(w.Create());
        menu.Create(&w, "Menu");
    }
    void TearDown() override
    {
        if (w.contentView) w.DestroyCommon();
        GuiPumpEvents(20);
        [pool drain];
        LKey::EvKeyboardLayoutChanged();
    }
    void AddAll(LCocoaMenu& m, const LMenuItem* rows, size_t count, const LKeyToCommandMap* keys = nullptr,
                size_t keyCount = 0)
    {
        for (size_t i = 0; i < count;)
            i = LMenuAdd(m, rows, i, count, keys, keyCount);
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow w;
    LCocoaMenu menu;
};

TEST_F(MenuTableTest, SixRows)
{
    const LMenuItem rows[] = {{-1, "&Sub", 0}, {10, "Ten", 0}, {0, nullptr, 0}, {11, "Eleven", 0}, {-1, nullptr, 0}, {12, "Twelve", 0}};
    AddAll(menu, rows, 6);
    NSMenu* m = menu.pMenu;
    ASSERT_EQ(2, [m numberOfItems]);
    EXPECT_EQ("Sub", Title([m itemAtIndex:0]));
    NSMenu* sub = [[m itemAtIndex:0] submenu];
    ASSERT_NE(nil, sub);
    ASSERT_EQ(3, [sub numberOfItems]);
    EXPECT_EQ(10, [[sub itemAtIndex:0] tag]);
    EXPECT_TRUE([[sub itemAtIndex:1] isSeparatorItem]);
    EXPECT_EQ(11, [[sub itemAtIndex:2] tag]);
    EXPECT_EQ(12, [[m itemAtIndex:1] tag]);
    EXPECT_EQ(&w, (LWindow*)(uintptr_t)[LAssociatedData getDataForObject:sub withKey:&kAssociatedParentLWindowKey]);
    EXPECT_EQ(sub, menu.GetMenuByIndex(0));
    EXPECT_EQ(nil, menu.GetMenuByIndex(1));
    EXPECT_EQ(sub, menu.GetMenuByCaption("S&ub"));
    EXPECT_EQ(menu.pMenu, menu.GetMenuByCaption("Menu"));
}

TEST_F(MenuTableTest, RowKindsNestingAndOddRows)
{
    const LMenuItem rows[] = {{-3, "Minus three", 5}, {-1, "Outer", 0}, {-1, "Inner", 0}, {31, "Deep", 0}, {-1, nullptr, 0}, {32, "Back", 0}, {-1, nullptr, 0}, {0, "ignored", 0}, {5, nullptr, 0}, {-1, nullptr, 0}, {0, nullptr, 0}, {33, "Last", 0}};
    AddAll(menu, rows, sizeof rows / sizeof rows[0]);
    NSMenu* m = menu.pMenu;
    ASSERT_EQ(4, [m numberOfItems]);  // 3, Outer, separator, 33: no item for the odd rows
    EXPECT_EQ(3, [[m itemAtIndex:0] tag]);
    EXPECT_EQ(nil, [[m itemAtIndex:0] image]);
    NSMenu* outer = [[m itemAtIndex:1] submenu];
    ASSERT_EQ(2, [outer numberOfItems]);
    NSMenu* inner = [[outer itemAtIndex:0] submenu];
    ASSERT_EQ(1, [inner numberOfItems]);
    EXPECT_EQ(31, [[inner itemAtIndex:0] tag]);
    EXPECT_EQ(32, [[outer itemAtIndex:1] tag]);
    EXPECT_TRUE([[m itemAtIndex:2] isSeparatorItem]);
    EXPECT_EQ(33, [[m itemAtIndex:3] tag]);
    EXPECT_EQ(0, LMainMenu::_iChild);
}

TEST_F(MenuTableTest, ShortcutRowBeatsTheImage)
{
    // The program's own resource png/337.png.
    LGuiSetResourcesRoot(RAVELIN_SOURCE_DIR "/resources");
    NSImage* image = LMenuItemImageLoad(337);
    ASSERT_NE(nil, image);
    EXPECT_EQ(nil, LMenuItemImageLoad(99999)) << "no such resource";
    const LMenuItem rows[] = {{4001, "Connect", 337}};
    const LKeyToCommandMap keys[] = {{LKey(C | 'K'), 4001}};
    AddAll(menu, rows, 1, keys, 1);
    NSMenuItem* withKey = [menu.pMenu itemAtIndex:0];
    EXPECT_TRUE([[withKey keyEquivalent] isEqualToString:@"k"]);
    EXPECT_EQ(nil, [withKey image]);
    LCocoaMenu plain;
    plain.Create(&w, "Plain");
    AddAll(plain, rows, 1);
    NSMenuItem* withImage = [plain.pMenu itemAtIndex:0];
    EXPECT_EQ(0u, [[withImage keyEquivalent] length]);
    ASSERT_NE(nil, [withImage image]);
    EXPECT_TRUE(NSEqualSizes([image size], [[withImage image] size]));
    // AppendMenuItem consults the menu's own key table.
    plain.pKeys = keys;
    plain.keyCount = 1;
    plain.AppendMenuItem(4001, "Again");
    EXPECT_TRUE([[[plain.pMenu itemAtIndex:1] keyEquivalent] isEqualToString:@"k"]);
    LGuiSetResourcesRoot(nullptr);
}

TEST_F(MenuTableTest, MainMenuReplacesASubmenuOfTheSameTitle)
{
    LCocoaMenu bar;
    bar.Create(&w, "Main");
    LMainMenu::SetMainMenu(bar.pMenu, &w);
    LCocoaMenu& main = LMainMenu::theMainMenu;
    const LMenuItem file[] = {{-1, "&File", 0}, {100, "Open", 0}, {-1, nullptr, 0}};
    const LMenuItem fileAgain[] = {{-1, "File", 0}, {101, "Open again", 0}, {-1, nullptr, 0}};
    AddAll(main, file, 3);
    AddAll(main, fileAgain, 3);
    ASSERT_EQ(1, [main.pMenu numberOfItems]);
    NSMenu* sub = [[main.pMenu itemAtIndex:0] submenu];
    ASSERT_EQ(1, [sub numberOfItems]);
    EXPECT_EQ(101, [[sub itemAtIndex:0] tag]);
    // "Help" is the main menu's Help submenu.
    const LMenuItem help[] = {{-1, "Help", 0}, {102, "Contents", 0}, {-1, nullptr, 0}};
    AddAll(main, help, 3);
    EXPECT_EQ([[main.pMenu itemAtIndex:1] submenu], main.GetMenuByCaption("&Help"));
}

TEST_F(MenuTableTest, MainMenuItemsByIdAndModalCount)
{
    LCocoaMenu bar;
    bar.Create(&w, "Main");
    LMainMenu::SetMainMenu(bar.pMenu, &w);
    LCocoaMenu& main = LMainMenu::theMainMenu;
    const LMenuItem rows[] = {{-1, "View", 0}, {100, "A", 0}, {101, "B", 0}, {102, "C", 0}, {103, "D", 0}, {5, "Five", 0}, {-1, nullptr, 0}, {-1, "Edit", 0}, {6, "Six", 0}, {-1, nullptr, 0}};
    AddAll(main, rows, sizeof rows / sizeof rows[0]);
    NSMenu* view = [[main.pMenu itemAtIndex:0] submenu];
    LMainMenu::CheckMenuItem(100, true);
    LMainMenu::CheckMenuRadioItem(100, 103, 102);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(i == 2 ? NSOnState : NSOffState, [[view itemAtIndex:i] state]) << i;
    LMainMenu::EnableMenuItemRange(5, 4, false);  // last below first: nothing
    EXPECT_TRUE([LCocoaMenuImpl isItemEnabled:main.pMenu command:5]);
    LMainMenu::EnableMenuItemRange(5, 6, false);
    EXPECT_FALSE([LCocoaMenuImpl isItemEnabled:main.pMenu command:5]);
    EXPECT_FALSE([LCocoaMenuImpl isItemEnabled:main.pMenu command:6]);
    const int list[] = {5, 6, 0, 100};
    LMainMenu::EnableMenuItemList(list, true);
    EXPECT_TRUE([LCocoaMenuImpl isItemEnabled:main.pMenu command:6]);
    LMainMenu::SetMenuTitle(5, "&Fifth");
    EXPECT_EQ("Fifth", Title([view itemAtIndex:4]));
    const LKeyToCommandMap keys[] = {{LKey(0x78000000), 5}};
    LMainMenu::SetMenuShortcut(5, keys, 1);
    EXPECT_EQ(0xF705, [[[view itemAtIndex:4] keyEquivalent] characterAtIndex:0]);
    LMainMenu::InsertMenuItem(104, 100, "Before A");
    EXPECT_EQ(104, [[view itemAtIndex:0] tag]);
    LMainMenu::InsertMenuSeparator(100);
    EXPECT_TRUE([[view itemAtIndex:1] isSeparatorItem]);

    // Two modal windows: the first EnableMenus leaves the bar grey, the second restores it.
    ASSERT_EQ(0u, LMainMenu::uRefCount);
    LMainMenu::DisableMenus();
    LMainMenu::DisableMenus();
    EXPECT_EQ(2u, LMainMenu::uRefCount);
    EXPECT_FALSE([[main.pMenu itemAtIndex:0] isEnabled]);
    // A submenu attached while grey: the count is wound down and raised again.
    NSMenu* extra = [LCocoaMenuImpl createMenu:"x" llibWindow:&w];
    [LCocoaMenuImpl addSubmenu:main.pMenu command:6 subMenu:extra];
    [extra release];
    EXPECT_EQ(2u, LMainMenu::uRefCount);
    EXPECT_FALSE([[main.pMenu itemAtIndex:0] isEnabled]);
    LMainMenu::EnableMenus();
    EXPECT_FALSE([[main.pMenu itemAtIndex:0] isEnabled]);
    LMainMenu::EnableMenus();
    EXPECT_TRUE([[main.pMenu itemAtIndex:1] isEnabled]);
    LMainMenu::EnableMenus();  // never below 0
    EXPECT_EQ(0u, LMainMenu::uRefCount);
}

TEST(PopupPlacementTest, TenPointsInsideTheScreen)
{
    const LRectReal s{0, 0, 1280, 1024};
    struct Case {
        LMenuPoint p;
        LMenuPoint q;
    } cases[] = {
        {{1277, 500}, {1280 - 10 - 100, 500}},  // 3 points from the right edge: right edge 10 inside
        {{3, 500}, {10, 500}},
        {{500, 30}, {500, 10 + 200}},  // would hang below the bottom
        {{500, 1020}, {500, 1024 - 10}},
        {{500, 600}, {500, 600}},
    };
    for (const Case& c : cases) {
        LMenuPoint q = LPopupMenuClampPoint(c.p, 100, 200, s);
        EXPECT_EQ(c.q.x, q.x) << c.p.x;
        EXPECT_EQ(c.q.y, q.y) << c.p.y;
    }
    // A second screen to the right.
    LMenuPoint q = LPopupMenuClampPoint({1285, 500}, 100, 200, LRectReal{1280, 0, 800, 600});
    EXPECT_EQ(1290, q.x);
    EXPECT_EQ(500, q.y);
}

}  // namespace
