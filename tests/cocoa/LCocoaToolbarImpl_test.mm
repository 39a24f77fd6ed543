// Under Xvfb: a window toolbar built from a table as the main window builds it (split and
// whole drop-down buttons, plain buttons, separators, the trailing Share, Suite and Help
// items), clicked with xdotool: commands by part, disabled items inert, a drag out cancels,
// text editing ends first; shown and hidden with its state stored and the window laid out
// again; item rectangles; the stored item list.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#import "LPlatformToolbar.h"
#import "cocoa/LCocoaDropDownButton.h"
#import "cocoa/LCocoaToolbarImpl.h"
#import "cocoa/LCocoaToolbarItemImpl.h"
#import "cocoa/support/CocoaTestIcons.h"
#import "cocoa/support/CocoaTestSupport.h"
#import "cocoa/support/CocoaToolbarTestWindow.h"
#include "support/GuiTestSupport.h"
#include "foundation/LSettings.h"
#include "gui/LBitmapVariationHelper.h"
#include "gui/LCommandCodes.h"

namespace {

const LToolBar::ToolBarItem kItems[] = {
    {LToolBar::kTypeDropDown, 3010, 100, "Sites", "Sites", "Open a site", 0, 0},
    {LToolBar::kTypeSeparator, 0, 0, "", "", "", 0, 0},
    {LToolBar::kTypeDropDown, 1010, 101, "Connect", "Connect", "Connect to a site", 0, 0},
    {LToolBar::kTypeSeparator, 0, 0, "", "", "", 0, 0},
    {LToolBar::kTypePlain, 1020, 102, "Quick", "Quick", "Quick connect", 0, 0},
    {LToolBar::kTypePlain, 1030, 103, "Disconnect", "Disconnect", "", 0, 0},
    {LToolBar::kTypeSeparator, 0, 0, "", "", "", 0, 0},
    {LToolBar::kTypePlain, 1040, 104, "Logs", "Logs", "Show the logs", 0, 0},
};
const size_t kCount = sizeof kItems / sizeof kItems[0];
const LKeyToCommandMap kKeys[] = {
    {LKey('K' | LKey::kCommand), 1020},
    {LKey('D' | LKey::kCommand), 1030},  // no tooltip: no key text either
};

class ToolbarTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        const char* away[] = {"xdotool", "mousemove", "2", "2", nullptr};
        ASSERT_TRUE(CocoaTestRun(away));
        for (int id : {100, 101, 102, 103, 104, 331, 332, 333, 334, 324, 338})
            ASSERT_TRUE(icons.Add(id, 40 + (id * 37) % 200, 90, 200 - (id * 13) % 150));
        ASSERT_TRUE(icons.Add(335, 220, 120, 30));
        w = new ToolbarTestWindow;
        ASSERT_TRUE(w->Create(900, 500));
        w->SetToolBarName("Main");
    }
    void TearDown() override
    {
        if (w->IsWindowValid()) w->DestroyCommon();
        delete w;
        CocoaTestPump(0.05);
        [pool drain];
    }
    void Build()
    {
        w->SetToolBarWithBuyOnlineShareSuiteAndHelp(*w, kItems, kCount, kKeys, 2);
        w->HandleToolBarItemDropdown(*w, 3010, 3000);
        w->HandleToolBarItemDropdown(*w, 1010, 1000);
        CocoaTestPump(0.3);
    }
    LCocoaToolbarItemImpl* Item(int command)
    {
        return (LCocoaToolbarItemImpl*)[w->nativeToolbar itemWithCommand:command];
    }
    NSButton* Button(int command) { return [Item(command) button]; }
    bool ClickButton(int command, double x = -1)
    {
        NSButton* b = Button(command);
        if (b == nil) return false;
        NSRect r = [b bounds];
        int sx, sy;
        ToolbarTestPoint(b, x < 0 ? r.size.width / 2 : x, r.size.height / 2, sx, sy);
        return ToolbarTestClick(sx, sy);
    }
    std::vector<int> Commands() const
    {
        std::vector<int> ids;
        for (auto& c : w->commands)
            ids.push_back(c.first);
        return ids;
    }

    NSAutoreleasePool* pool = nil;
    CocoaTestIconRoot icons;
    ToolbarTestWindow* w = nullptr;
};

TEST_F(ToolbarTest, ItemsStandInOneRowAndSeparatorsTakeNoPlace)
{
    Build();
    LPlatformToolbar* t = [w->nativeToolbar toolbar];
    ASSERT_EQ(t, [w->cocoaWindow lpToolbar]);
    NSArray* items = [t items];
    // 5 items of the table, the flexible space, Share, Suite, Help.
    ASSERT_EQ(9u, [items count]);
    EXPECT_EQ(NSToolbarFlexibleSpaceItemIdentifier, [[items objectAtIndex:5] itemIdentifier]);
    std::string prefix = std::string("com.tarvosoftware.ravelinftp.Main_");
    EXPECT_EQ(0u, std::string(w->identifier).find(prefix));
    EXPECT_GT(strlen(w->identifier), prefix.size() + 8);
    EXPECT_EQ(std::string(w->identifier) + "_Sites_3010", [[Item(3010) itemIdentifier] UTF8String]);
    EXPECT_EQ(std::string(w->identifier) + "_Share_9303", [[Item(9303) itemIdentifier] UTF8String]);
    EXPECT_FALSE(t.allowsUserCustomization);
    EXPECT_FALSE(t.autosavesConfiguration);
    EXPECT_EQ(NSToolbarDisplayModeIconOnly, [t displayMode]);

    // Kinds and widths: split 65, whole 58, plain 48; a long label widens its item.
    EXPECT_TRUE([Button(3010) isKindOfClass:[LCocoaDropDownButton class]]);
    EXPECT_FALSE([(LCocoaDropDownButton*)Button(3010) isWholeType]);
    EXPECT_TRUE([(LCocoaDropDownButton*)Button(9303) isWholeType]);
    EXPECT_FALSE([Button(1020) isKindOfClass:[LCocoaDropDownButton class]]);
    EXPECT_EQ(65, (int)[[Item(3010) view] frame].size.width);
    EXPECT_EQ(58, (int)[[Item(9303) view] frame].size.width);
    EXPECT_EQ(48, (int)[[Item(1020) view] frame].size.width);
    EXPECT_EQ(56, (int)[[Item(1020) view] frame].size.height);
    NSDictionary* attrs = [NSDictionary dictionaryWithObject:[NSFont labelFontOfSize:11] forKey:NSFontAttributeName];
    int disconnect = (int)ceil([@"Disconnect" sizeWithAttributes:attrs].width) + 8;
    if (disconnect > 48) EXPECT_EQ(disconnect, (int)[[Item(1030) view] frame].size.width);
    EXPECT_EQ(std::string("Disconnect"), [[Item(1030) itemString] UTF8String]);

    // Separators take no place: Connect follows Sites directly; the flexible space pushes the
    // trailing items to the right edge.
    NSRect sites = [[Item(3010) view] frame], connect = [[Item(1010) view] frame];
    EXPECT_LE(NSMaxX(sites), connect.origin.x);
    EXPECT_LT(connect.origin.x - NSMaxX(sites), 5);
    NSRect help = [[Item(kCmdHelp) view] frame];
    EXPECT_NEAR([[t toolbarView] frame].size.width, NSMaxX(help), 6);
    NSRect logs = [[Item(1040) view] frame], share = [[Item(9303) view] frame];
    EXPECT_GT(share.origin.x - NSMaxX(logs), 300);

    // Tooltips: the key's text only where the item has a tooltip and the key table a key.
    LStringLongTemplate<char> k, help2;
    LKey('K' | LKey::kCommand).GetDescription(k);
    EXPECT_EQ(std::string("Quick connect (") + k.c_str() + ")", [[Item(1020) toolTip] UTF8String]);
    EXPECT_EQ(std::string(""), [[Item(1030) toolTip] UTF8String]);
    EXPECT_EQ(std::string("Open a site"), [[Item(3010) toolTip] UTF8String]);
    LKey('/' | LKey::kCommand | LKey::kShift).GetDescription(help2);
    EXPECT_EQ(std::string("Display the manual (") + help2.c_str() + ")", [[Item(kCmdHelp) toolTip] UTF8String]);

    // The stored item list: every name, one blank apart.
    char stored[260];
    LUserSettingGetString("ToolBar", "Main", "", stored);
    EXPECT_STREQ("Sites  Connect  Quick Disconnect  Logs  Share Tarvo Suite Help", stored);
    EXPECT_GT(LToolBar::GetToolBarHeight(w->contentView), 56);
    EXPECT_TRUE(CocoaTestScreenshot("toolbar-main"));

    // A wider window: the bar follows and the trailing items keep to its right edge.
    NSSize size = [w->contentView frame].size;
    [w->cocoaWindow setContentSize:NSMakeSize(size.width + 100, size.height)];
    CocoaTestPump(0.3);
    EXPECT_EQ(size.width + 100, [[t toolbarView] frame].size.width);
    EXPECT_NEAR([[t toolbarView] frame].size.width, NSMaxX([[Item(kCmdHelp) view] frame]), 6);
}

TEST_F(ToolbarTest, ClicksSendTheCommandOfThePartPressed)
{
    Build();
    ASSERT_TRUE(ClickButton(1020));
    ASSERT_TRUE(ClickButton(3010, 20));  // left of the divider (x 44 of 65)
    ASSERT_TRUE(ClickButton(3010, 50));  // the arrow part
    ASSERT_TRUE(ClickButton(1010, 43));
    ASSERT_TRUE(ClickButton(1010, 44));
    ASSERT_TRUE(ClickButton(9303, 5));  // a whole button: its drop-down command anywhere
    ASSERT_TRUE(ClickButton(98));
    EXPECT_EQ((std::vector<int>{1020, 3010, 3000, 1010, 1000, 9303, 98}), Commands());
    EXPECT_EQ(44, (int)[(LCocoaDropDownButton*)Button(1010) arrowPartStart]);
    EXPECT_GE(w->enables, 7);
}

TEST_F(ToolbarTest, DisabledItemsAreInert)
{
    Build();
    w->EnableToolBarItem(1020, false);
    w->EnableToolBarItem(3010, false);
    w->EnableToolBarItem(0, false);  // ignored
    CocoaTestPump(0.2);
    EXPECT_FALSE([w->nativeToolbar isItemEnabled:1020]);
    EXPECT_FALSE([Button(1020) isEnabled]);
    EXPECT_TRUE(CocoaTestScreenshot("toolbar-disabled"));
    ASSERT_TRUE(ClickButton(1020));
    ASSERT_TRUE(ClickButton(3010, 20));
    ASSERT_TRUE(ClickButton(3010, 50));
    EXPECT_TRUE(w->commands.empty());
    w->EnableToolBarItem(1020, true);
    w->EnableToolBarItem(3010, true);
    ASSERT_TRUE(ClickButton(1020));
    ASSERT_TRUE(ClickButton(3010, 50));
    EXPECT_EQ((std::vector<int>{1020, 3000}), Commands());
}

TEST_F(ToolbarTest, ADragOutOfAPressedButtonSendsNothingAndBackInSends)
{
    Build();
    NSButton* b = Button(1010);
    int x, y, ox, oy;
    ToolbarTestPoint(b, 20, 20, x, y);
    ToolbarTestPoint(b, 20, 200, ox, oy);
    ASSERT_TRUE(ToolbarTestDrag(x, y, ox, oy, ox + 5, oy));
    EXPECT_TRUE(w->commands.empty());
    EXPECT_FALSE([(LCocoaDropDownButton*)b isClicked]);
    ASSERT_TRUE(ToolbarTestDrag(x, y, ox, oy, x + 2, y));
    EXPECT_EQ((std::vector<int>{1010}), Commands());
}

TEST_F(ToolbarTest, AClickEndsTextEditingBeforeTheCommand)
{
    Build();
    NSTextField* field = [[[NSTextField alloc] initWithFrame:NSMakeRect(20, 200, 200, 24)] autorelease];
    [w->contentView addSubview:field];
    [w->cocoaWindow makeFirstResponder:field];
    CocoaTestPump(0.2);
    ASSERT_TRUE([[w->cocoaWindow firstResponder] isKindOfClass:[NSText class]]);  // editing
    ASSERT_TRUE(ClickButton(1040));
    ASSERT_EQ(1u, w->responders.size());
    EXPECT_NE(std::string("NSTextView"), w->responders[0]);
    EXPECT_EQ(nil, [field currentEditor]);
}

TEST_F(ToolbarTest, HidingAndShowingStoresTheStateAndLaysTheWindowOut)
{
    Build();
    int shown = LToolBar::GetToolBarHeight(w->contentView);
    ASSERT_GT(shown, 0);
    EXPECT_TRUE(w->IsToolBarShown());
    size_t layouts = w->layoutToolbarHeights.size();
    w->ShowToolBar(false);
    CocoaTestPump(0.2);
    EXPECT_EQ(0, LToolBar::GetToolBarHeight(w->contentView));
    EXPECT_FALSE(w->IsToolBarShown());
    EXPECT_TRUE([[[w->nativeToolbar toolbar] toolbarView] isHidden]);
    char state[260];
    LUserSettingGetString("ToolBarState", "Main", "", state);
    EXPECT_STREQ("0", state);
    ASSERT_GT(w->layoutToolbarHeights.size(), layouts);
    EXPECT_EQ(0, w->layoutToolbarHeights.back());
    w->ShowToolBar(true);
    CocoaTestPump(0.2);
    LUserSettingGetString("ToolBarState", "Main", "", state);
    EXPECT_STREQ("1", state);
    EXPECT_EQ(shown, w->layoutToolbarHeights.back());
    // The window's own toggle command.
    w->LMacWindow::Command(kCmdToggleToolbar, 0);
    EXPECT_FALSE([[w->nativeToolbar toolbar] isVisible]);
    EXPECT_EQ(0, w->layoutToolbarHeights.back());
}

TEST_F(ToolbarTest, ItemRectanglesAndTheShareMenu)
{
    Build();
    LRectangle r;
    w->GetToolBarItemBounds(9303, r);
    NSRect share = [[Item(9303) view] convertRect:[[Item(9303) view] bounds] toView:w->contentView];
    EXPECT_EQ((int)(share.origin.x + 0.5), r.left);
    EXPECT_EQ((int)(share.origin.y + 0.5), r.top);
    EXPECT_EQ(58, r.Width());
    EXPECT_EQ(56, r.bottom - r.top);
    w->GetToolBarItemBounds(4242, r);
    EXPECT_EQ(0, r.Width());
    EXPECT_EQ(0, r.bottom);
    ASSERT_EQ(4, (int)[w->shareMenu.pMenu numberOfItems]);
    for (int i = 0; i < 4; ++i) {
        NSMenuItem* m = [w->shareMenu.pMenu itemAtIndex:i];
        EXPECT_EQ(LToolBar::kShareMenuItems[i].command, (int)[m tag]);
        EXPECT_STREQ(LToolBar::kShareMenuItems[i].text, [[m title] UTF8String]);
        EXPECT_NE(nil, [m image]);
    }
    EXPECT_EQ(9303, [(LCocoaDropDownButton*)Button(9303) dropDownCommand]);
}

TEST_F(ToolbarTest, NoItemsBuildNothing)
{
    w->SetToolBarWithBuyOnlineShareSuiteAndHelp(*w, kItems, 0, kKeys, 2);
    EXPECT_EQ(nil, w->nativeToolbar);
    EXPECT_EQ(0u, w->items.size);
    EXPECT_EQ(nil, [w->cocoaWindow lpToolbar]);
    EXPECT_EQ(0, LToolBar::GetToolBarHeight(w->contentView));
}

TEST_F(ToolbarTest, AChangedItemSetResetsTheToolbarOnce)
{
    LUserSettingSetString("ToolBar", "Main", "Sites Connect");
    Build();
    char stored[260];
    LUserSettingGetString("ToolBar", "Main", "", stored);
    EXPECT_STREQ("Sites  Connect  Quick Disconnect  Logs  Share Tarvo Suite Help", stored);
    EXPECT_EQ(9u, [[[w->nativeToolbar toolbar] items] count]);
    // Taken out and shown again, an item goes back to its place (separators not counted).
    [w->nativeToolbar showItem:1020 isVisible:NO];
    EXPECT_FALSE([w->nativeToolbar isItemVisible:1020]);
    EXPECT_EQ(8u, [[[w->nativeToolbar toolbar] items] count]);
    [w->nativeToolbar showItem:1020 isVisible:YES];
    EXPECT_TRUE([w->nativeToolbar isItemVisible:1020]);
    EXPECT_EQ(1020, [(LCocoaToolbarItemImpl*)[[[w->nativeToolbar toolbar] items] objectAtIndex:2] commandID]);
}

// The share icon is (220, 120, 30) inside a transparent border.
std::vector<int> Pixel(NSImage* image, int x, int y)
{
    std::vector<uint8_t> px;
    int w, h;
    if (!LBitmapVariationHelper::GetPixels(image, px, w, h)) return {};
    const uint8_t* p = &px[((size_t)y * w + x) * 4];
    return {p[2], p[1], p[0], p[3]};
}

TEST_F(ToolbarTest, DropDownIconsDarkenAndPaleOnlyTheirOwnPixels)
{
    Build();
    LCocoaDropDownButton* b = (LCocoaDropDownButton*)Button(9303);
    EXPECT_EQ((std::vector<int>{220, 120, 30, 255}), Pixel([b normalImage], 16, 16));
    EXPECT_EQ((std::vector<int>{154, 84, 21, 255}), Pixel([b highlightedImage], 16, 16));  // black at 0.3
    EXPECT_EQ((std::vector<int>{220, 175, 135, 255}), Pixel([b disabledImage], 16, 16));   // 220 at 0.55
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Pixel([b highlightedImage], 1, 1));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Pixel([b disabledImage], 1, 1));
    EXPECT_EQ(0.75, LCocoaDropDownPressedAlpha(10, 13));
    EXPECT_EQ(0.3, LCocoaDropDownPressedAlpha(10, 14));
    EXPECT_EQ(0.3, LCocoaDropDownPressedAlpha(11, 0));
    // An icon id without a resource leaves the button without images.
    [b setIconID:4444];
    EXPECT_EQ(nil, [b normalImage]);
    EXPECT_EQ(4444, [b iconID]);
}

TEST_F(ToolbarTest, ItemsThatDoNotFitGoToTheOverflowMenu)
{
    Build();
    LPlatformToolbarView* bar = (LPlatformToolbarView*)[[w->nativeToolbar toolbar] toolbarView];
    EXPECT_TRUE([[bar overflowButton] isHidden]);
    EXPECT_EQ(0u, [[bar overflowItems] count]);
    NSSize size = [w->contentView frame].size;
    [w->cocoaWindow setContentSize:NSMakeSize(360, size.height)];
    CocoaTestPump(0.3);
    ASSERT_FALSE([[bar overflowButton] isHidden]);
    NSArray* hidden = [bar overflowItems];
    ASSERT_GT([hidden count], 0u);
    EXPECT_EQ(kCmdHelp, [(LCocoaToolbarItemImpl*)[hidden lastObject] commandID]);
    for (NSToolbarItem* item in hidden)
        EXPECT_TRUE([[item view] isHidden]);
    EXPECT_LE(NSMaxX([[Item(3010) view] frame]), [[bar overflowButton] frame].origin.x);
    LRectangle r;
    w->GetToolBarItemBounds(9303, r);
    EXPECT_EQ(0, r.Width());  // in the menu, not on the bar
    EXPECT_TRUE(CocoaTestScreenshot("toolbar-overflow"));

    // The menu forms send the items' commands; a disabled item's form is disabled and inert.
    w->EnableToolBarItem(98, false);
    NSMenu* menu = [bar overflowMenu];
    NSMenuItem* suite = (NSMenuItem*)[menu itemWithTag:98];
    NSMenuItem* helpForm = (NSMenuItem*)[menu itemWithTag:kCmdHelp];
    ASSERT_NE(nil, suite);
    ASSERT_NE(nil, helpForm);
    EXPECT_STREQ("Help", [[helpForm title] UTF8String]);
    EXPECT_FALSE([suite isEnabled]);
    [NSApp sendAction:[suite action] to:[suite target] from:suite];
    [NSApp sendAction:[helpForm action] to:[helpForm target] from:helpForm];
    EXPECT_EQ((std::vector<int>{kCmdHelp}), Commands());

    [w->cocoaWindow setContentSize:size];
    CocoaTestPump(0.3);
    EXPECT_TRUE([[bar overflowButton] isHidden]);
    EXPECT_FALSE([[Item(kCmdHelp) view] isHidden]);
}

TEST_F(ToolbarTest, TheChevronsMenuByThePointer)
{
    Build();
    LPlatformToolbarView* bar = (LPlatformToolbarView*)[[w->nativeToolbar toolbar] toolbarView];
    NSSize size = [w->contentView frame].size;
    [w->cocoaWindow setContentSize:NSMakeSize(360, size.height)];
    CocoaTestPump(0.3);
    NSButton* chevron = [bar overflowButton];
    ASSERT_FALSE([chevron isHidden]);
    int x, y;
    ToolbarTestPoint(chevron, 9, 12, x, y);
    // The menu tracks the pointer in a loop of its own: the click that opens it, the picture
    // of it and the click on its second row (Tarvo Suite) run in one helper; an Escape at the
    // end closes a menu that a late click missed, so such a run fails instead of waiting.
    std::string shot = GuiArtifactPath("toolbar-overflow-menu");
    char script[900];
    snprintf(script, sizeof script,
             "xdotool mousemove %d %d sleep 0.2 mousedown 1 sleep 0.1 mouseup 1 sleep 1; import -window root png:'%s.part' && mv '%s.part' '%s';"
             " xdotool mousemove %d %d sleep 0.3 mousedown 1 sleep 0.1 mouseup 1 sleep 1 key Escape",
             x, y, shot.c_str(), shot.c_str(), shot.c_str(), x + 20, y + 50);
    const char* argv[] = {"sh", "-c", script, nullptr};
    ASSERT_TRUE(CocoaTestRun(argv, 20));
    CocoaTestPump(0.5);
    EXPECT_EQ((std::vector<int>{98}), Commands());
}

}  // namespace
