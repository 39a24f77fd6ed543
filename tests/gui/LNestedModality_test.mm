// Under Xvfb: modal loops inside modal loops. A dialog over the main window runs a progress
// window whose job raises an error alert (Continue clicked by xdotool) and a check-box alert;
// each loop returns its own result, the main menu stays grey and the main window takes no click.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <functional>

#import "LPlatformApplication.h"
#include "LPlatformMainQueue.h"
#include "gui/LAlert.h"
#include "gui/LCommandCodes.h"
#include "gui/LMainMenu.h"
#include "gui/LModalAnswerer.h"
#include "gui/LProgressDialog.h"
#include "gui/support/GuiTestDialog.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

struct FunctionJob {
    std::function<int(LProcessInterface&)> body;
};
int Process(LProcessInterface& job, FunctionJob& record) { return record.body(job); }

NSButton* ButtonTitled(NSView* view, NSString* title)
{
    if ([view isKindOfClass:[NSButton class]] && [[(NSButton*)view title] isEqualToString:title]) return (NSButton*)view;
    for (NSView* sub in [view subviews])
        if (NSButton* b = ButtonTitled(sub, title)) return b;
    return nil;
}

bool MenuGrey() { return ![[[LMainMenu::theMainMenu.pMenu itemArray] objectAtIndex:0] isEnabled]; }

// Once a modal window with a "Continue" button is up (polled from the run loop, inside the
// alert's loop): notes the menu state and clicks the button with xdotool.
struct AlertClicker {
    pid_t click = -1;
    std::vector<std::string> stacking;  // titles of the visible windows, bottom to top
    unsigned menuCount = 0;
    bool grey = false;
    bool stoppedByWatchdog = false;
};
void ClickContinueWhenShown(AlertClicker* c, int tries = 0)
{
    LPlatformMainQueueAfter(20, ^{
        NSWindow* modal = [NSApp modalWindow];
        NSButton* button = modal ? ButtonTitled([modal contentView], @"Continue") : nil;
        if (button && [modal isVisible] && tries > 10) {
            c->menuCount = LMainMenu::uRefCount;
            c->grey = MenuGrey();
            TakeScreenshot("nested-modal-alert");
            for (unsigned long xid : GuiXStackingOrder())
                for (NSWindow* w in [NSApp windows])
                    if ([w isVisible] && (unsigned long)(uintptr_t)[w windowRef] == xid) c->stacking.push_back([[w title] UTF8String]);
            c->click = GuiStartClick((int)GuiScreenCentre(button).x, (int)GuiScreenCentre(button).y);
            LPlatformMainQueueAfter(15000, ^{
                if ([NSApp modalWindow] != modal) return;
                c->stoppedByWatchdog = true;
                LPlatformStopModalWithCode(LFourCC("tout"));
            });
        } else if (tries < 500) {
            ClickContinueWhenShown(c, tries + 1);
        }
    });
}

class NestedModalityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
    }
    // The main menu, its bar in window.
    static void InstallMainMenu(LWindow* window)
    {
        NSMenu* menu = [[NSMenu alloc] initWithTitle:@"Main"];
        [menu setAutoenablesItems:NO];
        [[menu addItemWithTitle:@"File" action:@selector(terminate:) keyEquivalent:@""] setTag:4711];
        LMainMenu::SetMainMenu(menu, window);
        [menu release];
    }
    void TearDown() override
    {
        GuiPumpEvents(30);
        [pool drain];
    }
    NSAutoreleasePool* pool = nil;
};

TEST_F(NestedModalityTest, EachLoopReturnsItsOwnResultWhileTheMainWindowStaysOut)
{
    GuiTestWindow main;
    ASSERT_TRUE(main.Create(400, 240));
    main.AddPushButton(501, "Main button", 20, 20, 160, 25);
    InstallMainMenu(&main);
    [main.cocoaWindow makeKeyAndOrderFront:nil];
    GuiPumpEvents(300);
    NSView* mainButton = main.GetControlHandle(501);
    ASSERT_NE(nil, mainButton);

    unsigned countInJob = 0, countAfterAlerts = 0;
    bool greyInJob = false, checkState = false;
    int checkResult = -1, progressResult = -1, clickStatus = -1;
    AlertClicker clicker;
    std::vector<LModalAnswerer::Question> checkLog;
    GuiTestDialog dialog;
    bool dialogBar = true, mainBar = false;
    dialog.onReady = [&](GuiTestDialog& d) {
        dialogBar = [d.cocoaWindow menu] != nil;
        mainBar = [main.cocoaWindow menu] != nil;
        FunctionJob job;
        job.body = [&](LProcessInterface& p) {
            p.ProcessWait(300);
            countInJob = LMainMenu::uRefCount;
            greyInJob = MenuGrey();
            // A click on the main window's button while the loops run: nothing reaches it.
            pid_t click = GuiStartClick((int)GuiScreenCentre(mainButton).x, (int)GuiScreenCentre(mainButton).y);
            int status = -1;
            for (int i = 0; i < 500 && !GuiPollProcess(click, status); i++)
                p.ProcessWait(20);
            clickStatus = status;
            p.ProcessWait(300);

            ClickContinueWhenShown(&clicker);
            p.SetError("The disk is full.");
            for (int i = 0; i < 500 && clicker.click > 0 && !GuiPollProcess(clicker.click, status); i++)
                p.ProcessWait(20);

            LModalAnswerer answerer;
            answerer.answers = {1};
            answerer.checkAnswer = 1;
            LAlertWithButtonTextAndCheckBox a(nil, "Delete 3 files?", "Delete");
            a.bShowCheckBox = true;
            strcpy(a.checkBoxText, "Do not ask again");
            checkResult = a._Run();
            checkState = a.bCheckBoxState;
            checkLog = answerer.log;
            countAfterAlerts = LMainMenu::uRefCount;
            return 2;
        };
        LProcessDialog<FunctionJob> progress("Working", job);
        progress.Open(nil);
        progressResult = progress.iResult;
        d.PostCommand(kCmdOk);
    };
    LDialog::OpenGenData data("Owner", kTestLoginWidth, kTestLoginHeight, DlgGendlgTESTLOGIN, true);
    EXPECT_TRUE(dialog.Open(main.contentView, data));

    EXPECT_TRUE(mainBar) << "the menu bar is in the main window";
    EXPECT_FALSE(dialogBar) << "and not in the dialog";
    EXPECT_EQ(2, progressResult) << "the progress window's job result";
    EXPECT_EQ(1, checkResult) << "the check-box alert's button";
    EXPECT_TRUE(checkState);
    ASSERT_EQ(1u, checkLog.size());
    EXPECT_EQ("Do not ask again", checkLog[0].checkBox);
    EXPECT_EQ(0, clickStatus);
    EXPECT_GT(clicker.click, 0) << "the error alert was shown";
    EXPECT_FALSE(clicker.stoppedByWatchdog) << "Continue ended the alert";
    // The alert and the progress window share their title; each modal window is above its owner.
    const std::vector<std::string> stacked = {"Window", "Owner", "Working", "Working"};
    EXPECT_EQ(stacked, std::vector<std::string>(clicker.stacking.end() - std::min<size_t>(4, clicker.stacking.size()),
                                                clicker.stacking.end()));
    EXPECT_GE(countInJob, 2u);
    EXPECT_GT(clicker.menuCount, countInJob) << "the alert raises the count once more";
    EXPECT_EQ(countInJob, countAfterAlerts);
    EXPECT_TRUE(greyInJob);
    EXPECT_TRUE(clicker.grey);
    EXPECT_FALSE(main.Received(501)) << "the main window took the click";
    EXPECT_EQ(0u, LMainMenu::uRefCount);
    EXPECT_FALSE(MenuGrey());
    main.DestroyCommon();
}

}  // namespace
