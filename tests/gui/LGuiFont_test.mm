// Fonts of the framework: creation by face with the system-font fallback, fonts made from a
// control, and applying a font to controls.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include "gui/LControlFlags.h"
#include "gui/LGuiFont.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

class GuiFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        ASSERT_TRUE(window.Create(300, 200));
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

TEST_F(GuiFontTest, RatioIsTheSystemLineHeightOverItsSize)
{
    float r = LMacFontSizeGetRatio();
    EXPECT_GT(r, 1.0f);
    EXPECT_LT(r, 2.0f);
    EXPECT_EQ(r, LMacFontSizeGetRatio());
}

TEST_F(GuiFontTest, FaceByFamilyElseTheSystemFont)
{
    NSString* family = [[NSFont userFontOfSize:12] familyName];
    ASSERT_TRUE(family != nil);
    LGuiFont f;
    ASSERT_TRUE(f.CocoaFontCreate([family UTF8String], 12, true, false, 0) != nil);
    EXPECT_FALSE(f.bSystem);
    EXPECT_TRUE([[f.font familyName] isEqualToString:family]);
    EXPECT_DOUBLE_EQ(12, [f.font pointSize]);
    ASSERT_TRUE(f.CocoaFontCreate("No Such Face Anywhere", 12, true, false, 0) != nil);
    EXPECT_TRUE(f.bSystem);
    EXPECT_TRUE(([[NSFontManager sharedFontManager] traitsOfFont:f.font] & NSBoldFontMask) != 0);
    LGuiFont copy = f;
    EXPECT_EQ(f.font, copy.font);
}

TEST_F(GuiFontTest, FromControlTakesItsFamilyAndStyles)
{
    LStaticFlags flags;
    window.AddStatic(1, "Label", flags, 10, 10, 200, 20);
    NSView* label = window.GetControlHandle(1);
    LGuiFont bigger = LGuiFont::CreateFromControl(label, 4, true, true);
    LGuiFont base;
    LMacWindow::GetControlFont(label, base);
    EXPECT_GT([bigger.font pointSize], [base.font pointSize]);
    EXPECT_TRUE(bigger.bUnderline);
    LGuiFont scaled = LGuiFont::CreateFromControl(label, 2.0f, nullptr, 2, 0, 1, 0);
    EXPECT_NEAR(2 * [base.font pointSize], [scaled.font pointSize], 0.01);
    EXPECT_TRUE(([[NSFontManager sharedFontManager] traitsOfFont:scaled.font] & NSBoldFontMask) != 0);
    EXPECT_FALSE(scaled.bUnderline);
}

TEST_F(GuiFontTest, SetControlFontOnStaticTextAndButton)
{
    LStaticFlags flags;
    window.AddStatic(1, "Static", flags, 10, 10, 200, 20);
    window.AddPushButton(2, "Button", 10, 40, 100, 21);
    LGuiFont bold = LGuiFont::CreateFromDialog(window.contentView, 2, true, true);
    LMacWindow::SetControlFont(window.GetControlHandle(1), bold);
    NSAttributedString* text = [(NSTextField*)window.GetControlHandle(1) attributedStringValue];
    NSFont* used = [text attribute:NSFontAttributeName atIndex:0 effectiveRange:NULL];
    EXPECT_DOUBLE_EQ([bold.font pointSize], [used pointSize]);  // scale 1
    NSParagraphStyle* style = [text attribute:NSParagraphStyleAttributeName atIndex:0 effectiveRange:NULL];
    EXPECT_DOUBLE_EQ(floor([used pointSize] / 3), [style lineSpacing]);
    EXPECT_NE(nil, [text attribute:NSUnderlineStyleAttributeName atIndex:0 effectiveRange:NULL]);
    LMacWindow::SetControlFont(window.GetControlHandle(2), bold);
    NSAttributedString* title = [(NSButton*)window.GetControlHandle(2) attributedTitle];
    EXPECT_NE(nil, [title attribute:NSUnderlineStyleAttributeName atIndex:0 effectiveRange:NULL]);
    LGuiFont empty;
    LMacWindow::SetControlFont(window.GetControlHandle(2), empty);  // no font: nothing
}

}  // namespace
