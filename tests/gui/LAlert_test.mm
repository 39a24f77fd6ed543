// Under Xvfb: alerts answered through LModalAnswerer and by keys typed with xdotool.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>

#include "LPlatformMainQueue.h"
#import "LPlatformApplication.h"
#include "gui/LAlert.h"
#include "gui/LCommandCodes.h"
#include "gui/LMainMenu.h"
#include "gui/LModalAnswerer.h"
#include "gui/support/GuiTestFocus.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"

namespace {

bool gModalTimedOut = false;

// Presses key once a modal window has the keyboard (polled from the run loop, inside the
// alert's loop). A loop still running 15 s later is ended, so a lost key fails the test
// instead of hanging it.
void PressInModal(const char* key, pid_t* pid, bool screenshot, int tries = 0)
{
    LPlatformMainQueueAfter(20, ^{
        NSWindow* modal = [NSApp modalWindow];
        if (modal && [modal isKeyWindow] && GuiWindowHasInputFocus(modal)) {
            if (screenshot) TakeScreenshot("alert-three-buttons");
            *pid = GuiStartKey(key);
            LPlatformMainQueueAfter(15000, ^{
                if ([NSApp modalWindow] != modal) return;
                gModalTimedOut = true;
                LPlatformStopModalWithCode(LFourCC("tout"));
            });
        } else if (tries < 500) {
            if (tries == 50 && modal) GuiActivateWindow(modal);
            PressInModal(key, pid, screenshot, tries + 1);
        } else if (modal) {
            gModalTimedOut = true;
            LPlatformStopModalWithCode(LFourCC("tout"));
        }
    });
}

class AlertTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override { pool = [[NSAutoreleasePool alloc] init]; }
    void TearDown() override
    {
        GuiPumpEvents(30);
        [pool drain];
    }
    NSAutoreleasePool* pool = nil;
};

TEST_F(AlertTest, ThreeButtonsGiveOneTwoThree)
{
    for (int answer : {1, 2, 3}) {
        LModalAnswerer answerer;
        answerer.answers = {answer};
        int r = LAlertWithButtonText::DisplayYesNoCancel(nil, "Save the changes?", "Closing", "Save", "Cancel",
                                                         "Don't Save");
        EXPECT_EQ(answer, r);
        ASSERT_EQ(1u, answerer.log.size());
        EXPECT_EQ(std::vector<std::string>({"Save", "Don't Save", "Cancel"}), answerer.log[0].buttons);
        EXPECT_EQ("Closing", answerer.log[0].caption);
        EXPECT_EQ("Save the changes?", answerer.log[0].text);
    }
    EXPECT_EQ(0u, LMainMenu::uRefCount);
}

TEST_F(AlertTest, CheckBoxIsReadBack)
{
    struct Case {
        bool in;
        int answer;
        bool out;
    } cases[] = {{false, 1, true}, {true, 0, false}, {true, -1, true}};
    for (const Case& c : cases) {
        LModalAnswerer answerer;
        answerer.checkAnswer = c.answer;
        LAlertWithButtonTextAndCheckBox a(nil, "Delete 3 files?", "Delete");
        a.bShowCheckBox = true;
        strcpy(a.checkBoxText, "Do not ask again");
        a.bCheckBoxState = c.in;
        EXPECT_EQ(1, a._Run());
        EXPECT_EQ(c.out, a.bCheckBoxState) << c.in << " " << c.answer;
        ASSERT_EQ(1u, answerer.log.size());
        EXPECT_EQ("Do not ask again", answerer.log[0].checkBox);
        EXPECT_EQ(c.in, answerer.log[0].checkState);
    }
}

// The panel as it came up: its content, its text control's frame and the OK button's.
struct PanelFrames {
    NSRect text = NSZeroRect, ok = NSZeroRect, content = NSZeroRect;
};

NSView* FindTagged(NSView* root, NSInteger tag)
{
    if ([root tag] == tag) return root;
    for (NSView* child in [root subviews])
        if (NSView* found = FindTagged(child, tag)) return found;
    return nil;
}

PanelFrames RunAndMeasure(const char* text, const char* shot)
{
    struct Measuring : LModalAnswerer {
        PanelFrames frames;
        const char* shot = nullptr;
        int Answer(const Question& question) override
        {
            NSView* view = [[NSApp modalWindow] contentView];
            NSView* t = FindTagged(view, 202);
            NSView* b = FindTagged(view, kCmdOk);
            if (t) frames.text = [t convertRect:[t bounds] toView:view];
            if (b) frames.ok = [b convertRect:[b bounds] toView:view];
            frames.content = [view bounds];
            if (shot) {
                GuiPumpEvents(300);
                TakeScreenshot(shot);
            }
            return LModalAnswerer::Answer(question);
        }
    } answerer;
    answerer.shot = shot;
    answerer.answers = {1};
    LAlert alert(nil, text, "Caption");
    alert._Run();
    return answerer.frames;
}

TEST_F(AlertTest, ALongTextMakesThePanelTallerAndStaysAboveTheButtons)
{
    std::string longText;
    for (int i = 0; i < 12; i++)
        longText += "This sentence is long enough to wrap across the whole width of the alert panel. ";
    const PanelFrames small = RunAndMeasure("Short.", nullptr);
    const PanelFrames tall = RunAndMeasure(longText.c_str(), "alert-long-text");
    ASSERT_GT(NSHeight(small.content), 0);
    ASSERT_GT(NSHeight(tall.content), 0);
    EXPECT_GT(NSHeight(tall.content), NSHeight(small.content) + 50);
    EXPECT_GT(NSHeight(tall.text), NSHeight(small.text) + 50);
    // Text and button do not overlap, and both lie inside the panel.
    EXPECT_FALSE(NSIntersectsRect(tall.text, tall.ok));
    EXPECT_TRUE(NSContainsRect(tall.content, tall.text));
    EXPECT_TRUE(NSContainsRect(tall.content, tall.ok));
}

TEST_F(AlertTest, ErrorBox)
{
    LModalAnswerer answerer;
    PopupBoxError(nil, "The file could not be read.");
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("Ravelin FTP", answerer.log[0].caption);
    EXPECT_EQ(std::vector<std::string>({"OK"}), answerer.log[0].buttons);
}

TEST_F(AlertTest, ReturnChoosesTheDefaultAndEscapeTheSecond)
{
    pid_t key = -1;
    PressInModal("Return", &key, false);
    EXPECT_FALSE(LAlertWithButtonText::DisplayOkCancelDefaultCancel(nil, "Replace the file?", "Upload", "Replace",
                                                                    "Keep"));
    EXPECT_EQ(0, GuiWaitProcessPumping(key, 10000));

    key = -1;
    PressInModal("Escape", &key, true);
    LAlert a(nil, "Overwrite?", "Download");
    a.bShowCheckBox = true;
    strcpy(a.checkBoxText, "Apply to all");
    strcpy(a.button1, "Overwrite");
    strcpy(a.button2, "Skip");
    strcpy(a.button3, "Rename");
    EXPECT_EQ(2, a._Run());
    EXPECT_EQ(0, GuiWaitProcessPumping(key, 10000));
    EXPECT_FALSE(gModalTimedOut) << "the key never reached the alert";
}

// GNUstep's alert (no check box) and our alert panel (check box) answer the same keys alike.
TEST_F(AlertTest, BothAlertKindsAgreeOnReturnAndEscape)
{
    struct Case {
        const char* key;
        bool checkBox;
        int result;
    } cases[] = {{"Return", false, 1}, {"Return", true, 1}, {"Escape", false, 2}, {"Escape", true, 2}};
    for (const Case& c : cases) {
        gModalTimedOut = false;
        pid_t key = -1;
        PressInModal(c.key, &key, false);
        LAlert a(nil, "Overwrite?", "Download");
        a.bShowCheckBox = c.checkBox;
        strcpy(a.checkBoxText, "Apply to all");
        strcpy(a.button1, "Overwrite");
        strcpy(a.button2, "Skip");
        strcpy(a.button3, "Rename");
        EXPECT_EQ(c.result, a._Run()) << c.key << (c.checkBox ? " with" : " without") << " check box";
        EXPECT_EQ(0, GuiWaitProcessPumping(key, 10000));
        EXPECT_FALSE(gModalTimedOut) << c.key;
    }
}

}  // namespace
