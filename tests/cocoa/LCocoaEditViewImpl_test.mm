// The edit view's offered operations without input: line arithmetic, the selection answer and
// the rich-text setters and getters with their undo entries.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#import "cocoa/LCocoaEditViewImpl.h"
#include "cocoa/support/CocoaTestSupport.h"

namespace {

class EditViewImplTest : protected CocoaAppFirst, public ::testing::Test {
protected:
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        LEditFlags flags;
        flags.richText = 1;
        flags.vertScroll = 1;
        edit = [[LCocoaEditViewImpl alloc] initWithRect:NSMakeRect(0, 0, 300, 100) llibWindow:nullptr flags:flags];
    }
    void TearDown() override
    {
        [edit release];
        [pool drain];
    }
    void Set(const char* text)
    {
        [edit setText:text];
        [[edit undoManager] removeAllActions];
    }
    NSAutoreleasePool* pool = nil;
    LCocoaEditViewImpl* edit = nil;
};

TEST_F(EditViewImplTest, LinesAndTheirIndexes)
{
    struct Case {
        const char* text;
        int lines;
        int startOfLine1;
        int lengthAt1;  // the line holding index 1, its break included
        int lineOfIndex5;
    } cases[] = {
        {"", 0, 0, 0, 0},
        {"abc", 1, 0, 3, 0},
        {"ab\ncd\n", 2, 3, 3, 1},
        {"ab\ncd\nef", 3, 3, 3, 1},
        {"\n\n\n", 3, 1, 1, 0},  // index 5 lies beyond the text
    };
    for (const Case& c : cases) {
        Set(c.text);
        EXPECT_EQ(c.lines, [edit getNumberOfLinesBasedOnLineBreaks]) << c.text;
        EXPECT_EQ(c.startOfLine1, [edit getCharIndexOfLine:1]) << c.text;
        EXPECT_EQ(c.lengthAt1, [edit getLineLength:1]) << c.text;
        EXPECT_EQ(c.lineOfIndex5, [edit getLineFromCharIndex:5]) << c.text;
    }
    Set("ab\ncd");
    EXPECT_EQ(0, [edit getCharIndexOfLine:7]);  // beyond the text
    EXPECT_EQ(2, [edit getNumberOfLinesWrappedText]);
}

TEST_F(EditViewImplTest, SelectionAnswerCoversTheCharacterBeforeTheCaret)
{
    Set("");
    EXPECT_TRUE(NSEqualRanges(NSMakeRange(0, 0), [edit getSelectionRange]));
    Set("hello");
    [edit setSelectedRange:NSMakeRange(0, 0)];
    EXPECT_TRUE(NSEqualRanges(NSMakeRange(0, 1), [edit getSelectionRange]));
    [edit setSelectedRange:NSMakeRange(3, 0)];
    EXPECT_TRUE(NSEqualRanges(NSMakeRange(2, 1), [edit getSelectionRange]));
    [edit setSelectedRange:NSMakeRange(1, 3)];
    EXPECT_TRUE(NSEqualRanges(NSMakeRange(1, 3), [edit getSelectionRange]));
}

TEST_F(EditViewImplTest, TextAsNumberAndCutCopies)
{
    [edit setInt:-42];
    EXPECT_EQ(-42, [edit getInt]);
    Set("\xC3\xA9\xC3\xA9");  // two 2-byte characters
    char small[4];
    [edit getText:small nCharCount:sizeof small];
    EXPECT_STREQ("\xC3\xA9", small);  // the second would not fit whole
}

TEST_F(EditViewImplTest, BoldAndItalicPerRangeWithUndo)
{
    Set("plain bold");
    [edit setBold:YES range:NSMakeRange(6, 4)];
    EXPECT_TRUE([edit getBoldForRange:NSMakeRange(6, 4)]);
    EXPECT_FALSE([edit getBoldForRange:NSMakeRange(0, 10)]);  // not every run
    EXPECT_FALSE([edit getBoldForRange:NSMakeRange(8, 9)]);   // outside the text
    [[edit undoManager] undo];
    EXPECT_FALSE([edit getBoldForRange:NSMakeRange(6, 4)]);
    [edit setItalic:YES range:NSMakeRange(0, 5)];
    EXPECT_TRUE([edit getItalicForRange:NSMakeRange(0, 5)]);
    [edit setBold:YES range:NSMakeRange(20, 2)];  // outside: nothing, no undo entry
    [[edit undoManager] undo];
    EXPECT_FALSE([edit getItalicForRange:NSMakeRange(0, 5)]);
}

TEST_F(EditViewImplTest, UnderlineMustCoverExactlyTheRange)
{
    Set("abcdef");
    [edit setUnderline:YES range:NSMakeRange(1, 3)];
    EXPECT_TRUE([edit getUnderlineForRange:NSMakeRange(1, 3)]);
    EXPECT_FALSE([edit getUnderlineForRange:NSMakeRange(1, 2)]);
    EXPECT_FALSE([edit getStrikeOutForRange:NSMakeRange(1, 3)]);
    [edit setStrikeOut:YES range:NSMakeRange(0, 0)];  // typing attributes
    EXPECT_TRUE([edit getStrikeOutForRange:NSMakeRange(0, 0)]);
}

TEST_F(EditViewImplTest, SizeFamilyAndColours)
{
    Set("abcdef");
    [edit setFontSize:20 range:NSMakeRange(0, 3)];
    EXPECT_DOUBLE_EQ(20, [edit getFontSizeForRange:NSMakeRange(0, 3)]);
    [[edit undoManager] undo];
    EXPECT_NE(20, [edit getFontSizeForRange:NSMakeRange(0, 3)]);
    char family[260];
    EXPECT_TRUE([edit getFontForRange:NSMakeRange(0, 6) fontFamily:family]);
    EXPECT_GT(strlen(family), 0u);
    EXPECT_FALSE([edit getFontForRange:NSMakeRange(4, 6) fontFamily:family]);
    EXPECT_STREQ("", family);
    [edit setTextChanged:NO];
    [edit setFontColor:[NSColor redColor] range:NSMakeRange(2, 2)];
    EXPECT_TRUE([edit isTextChanged]);  // a new colour is a change of a rich text
    EXPECT_TRUE([[edit getFontColorForRange:NSMakeRange(2, 2)] isEqual:[NSColor redColor]]);
    EXPECT_FALSE([[edit getFontColorForRange:NSMakeRange(4, 1)] isEqual:[NSColor redColor]]);
    [edit setBackColor:[NSColor yellowColor] range:NSMakeRange(0, 2)];
    EXPECT_TRUE([[edit getBackColorForRange:NSMakeRange(0, 2)] isEqual:[NSColor yellowColor]]);
    [edit setBackColor:nil range:NSMakeRange(0, 2)];
    EXPECT_EQ(nil, [edit getBackColorForRange:NSMakeRange(0, 2)]);
}

TEST_F(EditViewImplTest, ParagraphSettingsCoverWholeParagraphs)
{
    Set("first line\nsecond line\nthird");
    EXPECT_EQ(0, [edit getAlignmentX:NSMakeRange(13, 2)]);
    [edit setAlignmentX:1 range:NSMakeRange(13, 2)];
    EXPECT_EQ(1, [edit getAlignmentX:NSMakeRange(11, 1)]);  // the start of that paragraph
    EXPECT_EQ(0, [edit getAlignmentX:NSMakeRange(0, 1)]);   // the other paragraphs keep theirs
    EXPECT_EQ(0, [edit getAlignmentX:NSMakeRange(24, 1)]);
    [edit setParagraphSpaceBefore:6 range:NSMakeRange(2, 1)];
    [edit setParagraphSpaceAfter:4 range:NSMakeRange(2, 1)];
    [edit setFirstLineHeadIndent:12 range:NSMakeRange(2, 1)];
    EXPECT_DOUBLE_EQ(6, [edit getParagraphSpaceBefore:NSMakeRange(0, 10)]);
    EXPECT_DOUBLE_EQ(4, [edit getParagraphSpaceAfter:NSMakeRange(0, 10)]);
    EXPECT_DOUBLE_EQ(12, [edit getFirstLineHeadIndent:NSMakeRange(0, 10)]);
    [[edit undoManager] undo];
    EXPECT_DOUBLE_EQ(0, [edit getFirstLineHeadIndent:NSMakeRange(0, 10)]);
    [edit setAlignmentX:2 range:NSMakeRange(40, 1)];  // outside: nothing
    EXPECT_EQ(0, [edit getAlignmentX:NSMakeRange(24, 1)]);
}

}  // namespace
