// The pull-down list's bookkeeping: choices numbered without gaps behind the title item, the
// selection kept across appends, inserts and deletes, separators without an index.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#import "cocoa/LCocoaPullDownListImpl.h"
#include "cocoa/support/CocoaTestSupport.h"

namespace {

class PullDownListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CocoaTestEnsureApp();
        list = [[LCocoaPullDownListImpl alloc] initWithRect:NSMakeRect(0, 0, 200, 24) llibWindow:nullptr];
    }
    void TearDown() override { [list release]; }
    void Fill(int n)
    {
        for (int i = 0; i < n; i++)
            [list addItem:("choice " + std::to_string(i)).c_str()];
    }
    // The titles of the choices in index order, and the face.
    std::string Titles()
    {
        std::string out;
        for (int i = 0; i < [list getItemCount]; i++)
            out += std::string(i ? "," : "") + [list getItemTitleAtIndex:i];
        return out;
    }
    std::string Face() { return [[[list itemAtIndex:0] title] UTF8String]; }
    LCocoaPullDownListImpl* list = nil;
};

TEST_F(PullDownListTest, FirstChoiceMakesTheTitleItem)
{
    EXPECT_EQ(0, [list getItemCount]);
    EXPECT_EQ(0, [list addItem:"first"]);
    EXPECT_EQ(1, [list getItemCount]);
    EXPECT_EQ(2, [list numberOfItems]);
    EXPECT_EQ(-1, [[list itemAtIndex:0] tag]);
    EXPECT_EQ(-1, [list getSelectedItem]);
    EXPECT_EQ("", Face());
}

TEST_F(PullDownListTest, AppendKeepsTheSelection)
{
    Fill(3);
    [list selectAtIndex:2];
    EXPECT_EQ(3, [list addItem:"fourth"]);
    EXPECT_EQ(2, [list getSelectedItem]);
    EXPECT_EQ("choice 2", Face());
    EXPECT_EQ(NSOnState, [[list itemAtIndex:3] state]);
}

TEST_F(PullDownListTest, InsertAndDeleteAroundTheSelection)
{
    struct {
        const char* name;
        int selected;
        char op;  // 'i' insert before index, 'd' delete index
        int index;
        int selectedAfter;
        const char* titlesAfter;
    } cases[] = {
        {"insert before", 1, 'i', 0, 2, "new,choice 0,choice 1,choice 2"},
        {"insert at", 1, 'i', 1, 2, "choice 0,new,choice 1,choice 2"},
        {"insert after", 1, 'i', 2, 1, "choice 0,choice 1,new,choice 2"},
        {"insert past the end appends", 1, 'i', 9, 1, "choice 0,choice 1,choice 2,new"},
        {"delete before", 2, 'd', 0, 1, "choice 1,choice 2"},
        {"delete after", 0, 'd', 2, 0, "choice 0,choice 1"},
        {"delete the selected: the one before", 2, 'd', 2, 1, "choice 0,choice 1"},
        {"delete the selected first: the new first", 0, 'd', 0, 0, "choice 1,choice 2"},
        {"delete a missing index", 1, 'd', 7, 1, "choice 0,choice 1,choice 2"},
    };
    for (auto& c : cases) {
        [list deleteAllItems];
        Fill(3);
        [list selectAtIndex:c.selected];
        std::string selectedTitle = [list getItemTitleAtIndex:c.selected];
        if (c.op == 'i')
            [list insertItem:"new" atIndex:c.index];
        else
            [list deleteItemAtIndex:c.index];
        EXPECT_EQ(c.titlesAfter, Titles()) << c.name;
        EXPECT_EQ(c.selectedAfter, [list getSelectedItem]) << c.name;
        EXPECT_EQ([list getItemTitleAtIndex:c.selectedAfter], Face()) << c.name;
        // Tags are the indexes, without gaps.
        for (int i = 0; i < [list getItemCount]; i++)
            EXPECT_EQ(i, [list findItem:[list getItemTitleAtIndex:i]]) << c.name;
    }
}

TEST_F(PullDownListTest, SeparatorsTakeNoIndex)
{
    Fill(2);
    [list addItemSeparator];
    [list addItem:"after"];
    [list insertItemSeparatorAtIndex:0];
    EXPECT_EQ(3, [list getItemCount]);
    EXPECT_EQ("choice 0,choice 1,after", Titles());
    EXPECT_TRUE([[list itemAtIndex:2] isSeparatorItem]);
    EXPECT_EQ(2, [list findItem:"after"]);
    [list selectAtIndex:2];
    [list clearSeparators];
    EXPECT_EQ(4, [list numberOfItems]);
    EXPECT_EQ(2, [list getSelectedItem]);
}

TEST_F(PullDownListTest, SelectByTitleFallsBackToTheFirstAndDataStaysWithItsChoice)
{
    Fill(3);
    [list selectWithTitle:"choice 1"];
    EXPECT_EQ(1, [list getSelectedItem]);
    [list selectWithTitle:"nothing like it"];
    EXPECT_EQ(0, [list getSelectedItem]);
    [list selectAtIndex:5];
    EXPECT_EQ(-1, [list getSelectedItem]);
    EXPECT_EQ("", Face());
    EXPECT_EQ(~(uint64_t)0, [list getItemDataAtIndex:0]);
    [list setItemData:42 atIndex:2];
    [list insertItem:"front" atIndex:0];
    EXPECT_EQ(3, [list findItemWithData:42]);
    EXPECT_EQ(0u, [list getItemDataAtIndex:9]);
    LKey key(LKey::kCommand | LKey::kShift | 'S');
    [list setItemKey:key atIndex:1];
    NSMenuItem* item = (NSMenuItem*)[list itemAtIndex:[list indexOfItemWithTag:1]];
    EXPECT_STREQ("s", [[item keyEquivalent] UTF8String]);
    EXPECT_EQ((NSUInteger)(NSCommandKeyMask | NSShiftKeyMask), [item keyEquivalentModifierMask]);
}

TEST_F(PullDownListTest, LongTitleIsShortenedToTheWidth)
{
    [list addItem:"A rather long choice that never fits into the narrow button"];
    [list selectAtIndex:0];
    std::string shortened = [list getSelectedItemTitle];
    ASSERT_GE(shortened.size(), 3u);
    EXPECT_EQ("...", shortened.substr(shortened.size() - 3));
    NSDictionary* attrs = [NSDictionary dictionaryWithObject:[NSFont menuFontOfSize:[NSFont systemFontSize]]
                                                      forKey:NSFontAttributeName];
    EXPECT_LE([[NSString stringWithUTF8String:shortened.c_str()] sizeWithAttributes:attrs].width, 200 - 30);
    [list deleteAllItems];
    [list addItem:"Short"];
    [list selectAtIndex:0];
    EXPECT_STREQ("Short", [list getSelectedItemTitle]);
}

}  // namespace
