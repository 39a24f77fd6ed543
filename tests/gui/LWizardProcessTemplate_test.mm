// Under Xvfb: the process page's template places its three lines and the bar at its
// rectangles, offset by the origin, and never adds buttons.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include "gui/LCommandCodes.h"
#include "gui/LWizardProcessTemplate.h"
#include "gui/support/GuiTestDialog.h"
#include "gui/support/GuiTestWindow.h"

namespace {

class WizardProcessTemplateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
};

TEST_F(WizardProcessTemplateTest, LinesAndBarAtTheirRectangles)
{
    const LDialogGenData& data = LWizardProcessGenData();
    EXPECT_EQ(608, data.width);
    EXPECT_EQ(144, data.height);
    EXPECT_STREQ("WizardProcess", data.caption);
    EXPECT_FALSE(data.closable);
    struct Case {
        int x0, y0;
        bool buttons;
    } cases[] = {{0, 0, false}, {10, 20, true}};
    for (const Case& c : cases) {
        GuiTestDialog d;
        ASSERT_TRUE(d.CreateCocoaWindow(700, 300, NSTitledWindowMask, false, nil));
        double s = d.GetBackingScaleFactor();
        data.builder(d, c.x0, c.y0, c.buttons);
        const int ids[] = {kIdWizardProcessStatus1, kIdWizardProcessStatus2, kIdWizardProcessStatus3};
        const int tops[] = {30, 56, 82};
        const char* texts[] = {"Progress1", "Progress2", "Progress3"};
        for (int i = 0; i < 3; i++) {
            int x, y, w, h;
            ASSERT_TRUE(d.GetControlPixels(ids[i], x, y, w, h)) << ids[i];
            EXPECT_EQ((int)((34 + c.x0) * s), x);
            EXPECT_EQ((int)((tops[i] + c.y0) * s), y);
            EXPECT_EQ((int)(540 * s), w);
            EXPECT_EQ((int)(21 * s), h);
            char text[260];
            d.GetStaticText(ids[i], text);
            EXPECT_STREQ(texts[i], text);
        }
        int x, y, w, h;
        ASSERT_TRUE(d.GetControlPixels(kIdWizardProcessBar, x, y, w, h));
        EXPECT_EQ((int)((34 + c.x0) * s), x);
        EXPECT_EQ((int)((108 + c.y0) * s), y);
        EXPECT_EQ((int)(540 * s), w);
        EXPECT_EQ(nullptr, d.GetControlHandle(kCmdOk));
        EXPECT_EQ(nullptr, d.GetControlHandle(kCmdCancel));
        d.DestroyCommon();
    }
}

}  // namespace
