// Text measures: the pixel and line-height arithmetic as a table, and real measures under Xvfb
// checked as relations (more text is wider, a narrower box takes more lines).
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include "gui/LControlFlags.h"
#include "gui/LTextMeasureRules.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

TEST(TextMeasureRules, PixelsAndLineHeights)
{
    EXPECT_EQ(101, LTextPixelsFromPoints(50.3, 2));
    EXPECT_EQ(51, LTextPixelsFromPoints(50.3, 1));
    EXPECT_EQ(100, LTextPixelsFromPoints(50, 2));
    EXPECT_EQ(0, LTextPixelsFromPoints(0, 2));
    EXPECT_DOUBLE_EQ(38, LTextLinesHeightPoints(2, 13));  // 2 x 13 + 3 x 4
    EXPECT_EQ(38, LTextPixelsFromPoints(LTextLinesHeightPoints(2, 13), 1));
    EXPECT_EQ(76, LTextPixelsFromPoints(LTextLinesHeightPoints(2, 13), 2));
    EXPECT_DOUBLE_EQ(0, LTextLinesHeightPoints(0, 13));
    EXPECT_DOUBLE_EQ(17 + 2 * 5, LTextLinesHeightPoints(1, 17));
}

class TextMeasureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(window.Create(400, 300));
        LStaticFlags flags;
        window.AddStatic(1, "Some words to wrap in a narrow box", flags, 10, 10, 200, 40);
    }
    void TearDown() override
    {
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(30);
        [pool drain];
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow window;
};

TEST_F(TextMeasureTest, WidthsGrowWithTheText)
{
    int one = window.MeasureStaticTextWidthPixels("W");
    int two = window.MeasureStaticTextWidthPixels("WW");
    EXPECT_GT(one, 0);
    EXPECT_GE(two, 2 * one - 1);
    EXPECT_EQ(0, window.MeasureStaticTextWidthPixels(""));
    EXPECT_EQ(window.MeasureTextWidth(0, "Server"), window.MeasureStaticTextWidthPixels("Server"));
    EXPECT_GT(window.MeasureTextWidth(1), window.MeasureTextWidth(1, "Some"));
    EXPECT_EQ(0, window.MeasureTextWidth(99, "x"));
    EXPECT_EQ(0, window.MeasureTextWidth(99));
}

TEST_F(TextMeasureTest, HeightsFollowTheLineCount)
{
    NSFont* font = [NSFont labelFontOfSize:13];
    int oneLine = window.MeasureTextHeight(font, @"short", 1000);
    EXPECT_EQ(13 + 2 * 4, oneLine);
    int wrapped = window.MeasureTextHeight(font, @"several words that cannot fit on one line", 60);
    EXPECT_GT(wrapped, oneLine);
    EXPECT_EQ(0, (wrapped - 4) % (13 + 4));  // n x 13 + (n + 1) x 4
    EXPECT_EQ(0, window.MeasureTextHeight(font, @"", 100));
    EXPECT_GT(window.MeasureStaticTextHeightPixels(1, 50), window.MeasureStaticTextHeightPixels(1, 1000));
    EXPECT_EQ(0, window.MeasureTextHeight(99, "x", 100));
    int ascent = 0, descent = 0;
    window.GetTextMetricsPixels(1, ascent, descent);
    EXPECT_GT(ascent, 0);
    EXPECT_GT(descent, 0);
    window.GetTextMetricsPixels(99, ascent, descent);
    EXPECT_EQ(0, ascent);
}

}  // namespace
