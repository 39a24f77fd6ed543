// The info bar's measures and mouse states, without drawing.
#include <gtest/gtest.h>

#include "gui/LInfoBarRules.h"

namespace {

// Checks the info bar's layout arithmetic and its press and release logic on plain numbers. Layout
// passes fixed label and message sizes to LInfoBarLayout, so an expected edge can be worked out by
// hand from cells of 8 by 17 px. The mouse tests share a fixture that sets four rectangles and
// their commands before a test runs; they then feed points to Down, Move and Up and read back the
// command and action.
constexpr float kCw = 8, kCh = 17;

// Labels measured 30 px wide; the message 100 px on one line, 40 px high when wrapped.
LInfoBarGeometry Layout(int W, const float labels[3], float oneLine = 100)
{
    // The callback replaces real text measuring: offered 60 px, a 100 px message reports 60 wide
    // and 40 high; offered 100 or more, it reports 100 by 17.
    return LInfoBarLayout(W, LInfoBarHeight(kCh), kCw, kCh, false, labels, oneLine, [&](int r, float& w, float& h) {
        w = r < oneLine ? (float)r : oneLine;
        h = r < oneLine ? 40.0f : 17.0f;
    });
}

TEST(InfoBarRules, HeightAndCross)
{
    EXPECT_EQ(40, LInfoBarHeight(17));  // 40.375
    const float none[3] = {-1, -1, -1};
    LInfoBarGeometry g = Layout(800, none);
    EXPECT_EQ(800 - 16, g.crossRight);
    EXPECT_EQ(2, g.crossUnit);  // 12 / 6
    int l = g.crossRight - 8 * g.crossUnit;
    // At 800 px crossRight is 784 and the cross starts at 768; 16 px more on both sides give an
    // area from 752 to 800.
    EXPECT_EQ(l - 16, g.cross.left);
    EXPECT_EQ(g.crossRight + 16, g.cross.right);
    EXPECT_EQ(0, g.cross.top);
    EXPECT_EQ(40, g.cross.bottom);
}

TEST(InfoBarRules, ButtonsTakeTheirRoomAndFollowTheMessage)
{
    const float labels[3] = {30, 200, -1};
    LInfoBarGeometry g = Layout(1000, labels);
    EXPECT_EQ(120, g.buttonWidths[0]);       // at least 15 cells
    EXPECT_EQ(200 + 32, g.buttonWidths[1]);  // label + 2 x 2 cells
    EXPECT_EQ(0, g.buttonWidths[2]);
    int e = 120 + 232 + 16 + 2 * 10;  // widths, 2 cells, 1.25 cells each
    EXPECT_EQ(g.cross.left - e - 16, g.roomForMessage);
    EXPECT_FALSE(g.messageWraps);
    // Message and buttons are centred as one group: cross.left is 952 and e is 388, so (952 - 388
    // - 100) / 2 = 232.
    EXPECT_EQ((g.cross.left - e - 100) / 2, g.messageX);
    EXPECT_EQ(g.messageX + 100 + 16 + 10, g.buttons[0].left);
    EXPECT_EQ(g.buttons[0].right + 10, g.buttons[1].left);
    EXPECT_EQ(0, g.buttons[2].right - g.buttons[2].left);
}

TEST(InfoBarRules, NarrowBarWrapsTheMessage)
{
    const float labels[3] = {30, 30, 30};
    LInfoBarGeometry g = Layout(450, labels);
    // Three buttons at the 120 px minimum take 360 of the 402 px left of the cross's area, too
    // much for a 100 px line.
    EXPECT_LT(g.roomForMessage, 100);
    EXPECT_TRUE(g.messageWraps);
    EXPECT_EQ(39, g.messageH);  // cut to the bar's height less one
}

struct MouseFixture : ::testing::Test {
    LInfoBarMouse mouse;
    void SetUp() override
    {
        LRectangle rects[4] = {{10, 5, 50, 30}, {60, 5, 100, 30}, {}, {200, 0, 240, 40}};
        int commands[4] = {811, 812, -1, 813};
        mouse.SetTargets(rects, commands);
    }
};

TEST_F(MouseFixture, HitTestIsInclusiveLeftTopExclusiveRightBottom)
{
    EXPECT_EQ(811, mouse.HitTest(10, 5));
    EXPECT_EQ(-1, mouse.HitTest(50, 10));
    EXPECT_EQ(812, mouse.HitTest(99, 29));
    EXPECT_EQ(-1, mouse.HitTest(99, 30));
    EXPECT_EQ(813, mouse.HitTest(239, 39));
}

TEST_F(MouseFixture, PressAndReleaseOnOneButtonHidesAndSends)
{
    mouse.Down(20, 10);
    EXPECT_EQ(811, mouse.pressed);
    LInfoBarMouse::Release r = mouse.Up(21, 11);
    EXPECT_EQ(LInfoBarMouse::kHide, r.action);
    EXPECT_EQ(811, r.command);
    EXPECT_EQ(-1, mouse.hot);
}

TEST_F(MouseFixture, PressOnOneReleaseOnAnotherSendsNothing)
{
    mouse.Down(20, 10);
    EXPECT_TRUE(mouse.Move(70, 10));
    EXPECT_EQ(812, mouse.hot);
    LInfoBarMouse::Release r = mouse.Up(70, 10);
    EXPECT_EQ(LInfoBarMouse::kRepaint, r.action);
}

TEST_F(MouseFixture, AMissedPressForgetsAnEarlierOne)
{
    mouse.Down(20, 10);
    mouse.Up(150, 10);    // released elsewhere
    // This press hits nothing and must clear pressed; if 811 survived, the release at (20, 10)
    // would count as a click.
    mouse.Down(150, 10);  // a press on the empty bar
    EXPECT_EQ(-1, mouse.pressed);
    EXPECT_EQ(LInfoBarMouse::kRepaint, mouse.Up(20, 10).action);
}

TEST_F(MouseFixture, CrossAndEmptyButtons)
{
    mouse.Down(210, 20);
    LInfoBarMouse::Release r = mouse.Up(210, 20);
    EXPECT_EQ(LInfoBarMouse::kHide, r.action);
    EXPECT_EQ(813, r.command);
    // The third button has no label: no rectangle, nothing to press.
    EXPECT_EQ(-1, mouse.HitTest(0, 0));
    mouse.Out();
    EXPECT_EQ(-1, mouse.hot);
}

}  // namespace
