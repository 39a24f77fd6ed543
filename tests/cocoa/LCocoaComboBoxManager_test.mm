// The combo box's items: no text twice, separators skipped by every index, inserts, and the
// history that a confirmed edit adds.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#import "cocoa/LCocoaComboBoxImpl.h"
#import "cocoa/LCocoaComboBoxManager.h"
#include "cocoa/support/CocoaTestSupport.h"

namespace {

class ComboBoxManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CocoaTestEnsureApp();
        box = [[LCocoaComboBoxImpl alloc] initWithRect:NSMakeRect(0, 0, 200, 26) llibWindow:nullptr];
        manager = [[LCocoaComboBoxManager alloc] initWithComboBox:box llibWindow:nullptr];
        [box setManager:manager];
        [manager release];
    }
    void TearDown() override { [box release]; }
    std::string Item(int i)
    {
        char buf[260];
        [manager getItemText:buf atIndex:i skipSepatators:YES];
        return buf;
    }
    LCocoaComboBoxImpl* box = nil;
    LCocoaComboBoxManager* manager = nil;
};

TEST_F(ComboBoxManagerTest, SameTextIsListedOnce)
{
    for (BOOL extended : {NO, YES}) {
        [manager deleteAllItems];
        [box setIsExtended:extended];
        EXPECT_EQ(0, [manager addItem:"/pub"]);
        EXPECT_EQ(1, [manager addItem:"/home"]);
        EXPECT_EQ(0, [manager addItem:"/pub"]);
        EXPECT_EQ(2, [manager getItemCount]);
        EXPECT_EQ(0, [manager insertItem:"/pub" atIndex:1]);
    }
}

TEST_F(ComboBoxManagerTest, InsertRules)
{
    struct {
        const char* name;
        int index;
        int answer;
        const char* items;
    } cases[] = {
        {"at -1", -1, -1, "a,b"},
        {"past the end appends", 7, 2, "a,b,new"},
        {"at the end appends", 2, 2, "a,b,new"},
        {"at 1", 1, 1, "a,new,b"},
    };
    for (auto& c : cases) {
        [manager deleteAllItems];
        [manager addItem:"a"];
        [manager addItem:"b"];
        [manager selectItemAtIndex:0];
        EXPECT_EQ(c.answer, [manager insertItem:"new" atIndex:c.index]) << c.name;
        std::string items;
        for (int i = 0; i < [manager getItemCount]; i++)
            items += (i ? "," : "") + Item(i);
        EXPECT_EQ(c.items, items) << c.name;
    }
}

TEST_F(ComboBoxManagerTest, InsertAtZeroWithoutSelectionSelectsAndShowsIt)
{
    [manager addItem:"/old"];
    EXPECT_EQ(0, [manager insertItem:"/newest" atIndex:0]);
    EXPECT_EQ(0, [manager getSelecteditem]);
    EXPECT_STREQ("/newest", [[box stringValue] UTF8String]);
}

TEST_F(ComboBoxManagerTest, SeparatorsAreSkippedByIndexes)
{
    [manager addItem:"a"];
    [manager addSeparator];
    [manager addItem:"b"];
    [manager addSeparator];  // one separator row at most: the same text
    EXPECT_EQ(2, [manager getItemCount]);
    EXPECT_EQ(3, [manager numberOfItemsInComboBox:box]);
    EXPECT_EQ("b", Item(1));
    EXPECT_EQ(1, [manager getItemWithText:"b"]);
    char row[260];
    [manager getItemText:row atIndex:1 skipSepatators:NO];
    EXPECT_STREQ("------------------------------", row);
    [manager selectItemAtIndex:1];
    EXPECT_EQ(2, [box indexOfSelectedItem]);  // the row behind item 1
    EXPECT_EQ(1, [manager getSelecteditem]);
    [manager setItemData:7 atIndex:1];
    EXPECT_EQ(7u, [manager getItemDataAtIndex:1]);
    [manager deleteItemAtIndex:0];
    EXPECT_EQ(1, [manager getItemCount]);
    EXPECT_EQ("b", Item(0));
}

TEST_F(ComboBoxManagerTest, ConfirmedEditAddsHistoryEmptyAddsNothing)
{
    [box setStringValue:@"/srv/ftp"];
    [[NSNotificationCenter defaultCenter] postNotificationName:NSControlTextDidEndEditingNotification object:box];
    [box setStringValue:@""];
    [[NSNotificationCenter defaultCenter] postNotificationName:NSControlTextDidEndEditingNotification object:box];
    EXPECT_EQ(1, [manager getItemCount]);
    EXPECT_EQ("/srv/ftp", Item(0));
}

TEST_F(ComboBoxManagerTest, TextsAreCutBetweenCharactersAtTheBuffer)
{
    std::string longText = std::string(258, 'x') + "\xC3\xA9";
    [manager addItem:longText.c_str()];
    EXPECT_EQ(std::string(258, 'x'), Item(0));
    EXPECT_EQ("", Item(5));
}

}  // namespace
