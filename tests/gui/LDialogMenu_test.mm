// Under Xvfb: the choice dialog driven as a user would: a link clicked with the pointer, Return
// on the default link, the check box, Escape, and a dialog that only a link can close.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LPlatformMainQueue.h"
#import "LPlatformApplication.h"
#include "gui/LCommandCodes.h"
#include "gui/LDialogMenu.h"
#include "gui/LMainMenu.h"
#include "gui/support/GuiTestFocus.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

const LDialogMenuItem kItems[] = {
    {5001, "Download the update", "Version 3.1 is ready: fetch it now and install it when you quit."},
    {5002, "Remind me later", "Ask again in a week."},
    {0, nullptr, nullptr},
};

bool gTimedOut = false;

// Runs step once inside the dialog's modal loop once it has the keyboard; a loop still running
// 15 s later is ended, so a lost click fails the test instead of hanging it.
void InModal(void (^step)(NSWindow*), std::shared_ptr<bool> ran = std::make_shared<bool>(false), int tries = 0)
{
    LPlatformMainQueueAfter(20, ^{
        if (*ran) return;  // the run loop may take a perform again from a nested mode
        NSWindow* modal = [NSApp modalWindow];
        if (modal && [modal isKeyWindow] && GuiWindowHasInputFocus(modal)) {
            *ran = true;
            step(modal);
            LPlatformMainQueueAfter(15000, ^{
                if ([NSApp modalWindow] != modal) return;
                gTimedOut = true;
                LPlatformStopModalWithCode(LFourCC("tout"));
            });
        } else if (tries < 500) {
            if (tries == 50 && modal) GuiActivateWindow(modal);
            InModal(step, ran, tries + 1);
        } else {
            gTimedOut = true;
            if (modal) LPlatformStopModalWithCode(LFourCC("tout"));
        }
    });
}

class DialogMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        gTimedOut = false;
    }
    void TearDown() override
    {
        EXPECT_FALSE(gTimedOut) << "the dialog was never answered";
        EXPECT_EQ(0u, LMainMenu::uRefCount);
        GuiPumpEvents(30);
        [pool drain];
    }
    NSAutoreleasePool* pool = nil;
};

TEST_F(DialogMenuTest, ClickedLinkGivesItsItemAndTheDefaultIsTheSecond)
{
    LDialogMenu dialog(nil, "Update", "A new version is available.", "You are running version 3.0.", kItems, 5002,
                       false);
    __block int defaultLink = 0;
    __block bool haveSecond = false, cancelShown = false;
    __block pid_t click = -1;
    LDialogMenu* d = &dialog;
    InModal(^(NSWindow*) {
        defaultLink = d->DefaultLinkId();
        haveSecond = d->GetControlHandle(LDialogMenu::kMessage2Id) != nil;
        NSView* cancel = d->GetControlHandle(kCmdCancel);
        cancelShown = cancel && ![cancel isHiddenOrHasHiddenAncestor];
        TakeScreenshot("choice-dialog");
        NSPoint p = GuiScreenCentre(d->GetControlHandle(LDialogMenu::kFirstLinkId));
        click = GuiStartClick((int)p.x, (int)p.y);
    });
    EXPECT_EQ(5001, dialog.Run());
    EXPECT_EQ(0, GuiWaitProcessPumping(click, 10000));
    EXPECT_EQ(201, defaultLink);
    EXPECT_TRUE(haveSecond);
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(2, dialog.itemCount);
}

TEST_F(DialogMenuTest, ReturnChoosesTheDefaultLinkAndTheCheckBoxComesBack)
{
    LDialogMenu dialog(nil, "Update", "A new version is available.", "", kItems, 5002, false);
    dialog.bShowCheckBox = true;
    __block bool noSecond = false, cellKept = false;
    __block pid_t key = -1;
    LDialogMenu* d = &dialog;
    InModal(^(NSWindow*) {
        noSecond = d->GetControlHandle(LDialogMenu::kMessage2Id) == nil;
        cellKept = d->pMessage2Cell != nullptr && d->pMessage2Cell->minHeight == 0;
        EXPECT_TRUE(d->GetCheck(LDialogMenu::kCheckBoxId));
        [(NSButton*)d->GetControlHandle(LDialogMenu::kCheckBoxId) performClick:nil];
        key = GuiStartKey("Return");
    });
    EXPECT_EQ(5002, dialog.Run());
    EXPECT_EQ(0, GuiWaitProcessPumping(key, 10000));
    EXPECT_FALSE(dialog.bCheckBoxState);
    EXPECT_TRUE(noSecond);
    EXPECT_TRUE(cellKept);
}

TEST_F(DialogMenuTest, EscapeAndCloseStyle)
{
    // An unknown default id makes the first link the default; "Close" ends with -1.
    LDialogMenu dialog(nil, "Rate", "Do you like Ravelin FTP?", nullptr, kItems, 7, true);
    __block int defaultLink = 0;
    __block bool closable = false;
    __block std::string title;
    __block pid_t key = -1;
    LDialogMenu* d = &dialog;
    InModal(^(NSWindow* modal) {
        defaultLink = d->DefaultLinkId();
        closable = ([modal styleMask] & NSClosableWindowMask) != 0;
        title = [[(NSButton*)d->GetControlHandle(kCmdCancel) title] UTF8String];
        key = GuiStartKey("Escape");
    });
    EXPECT_EQ(-1, dialog.Run());
    EXPECT_EQ(0, GuiWaitProcessPumping(key, 10000));
    EXPECT_EQ(200, defaultLink);
    EXPECT_TRUE(closable);
    EXPECT_EQ("Close", title);
}

TEST_F(DialogMenuTest, WithCancelForbiddenOnlyALinkCloses)
{
    LDialogMenu dialog(nil, "Licence", "Please choose how to go on.", nullptr, kItems, 5001, false);
    dialog.bCancelAllowed = false;
    __block bool cancelShown = true, stillOpen = false;
    __block pid_t key = -1, click = -1;
    LDialogMenu* d = &dialog;
    InModal(^(NSWindow* modal) {
        NSView* cancel = d->GetControlHandle(kCmdCancel);
        cancelShown = cancel && ![cancel isHiddenOrHasHiddenAncestor];
        key = GuiStartKey("Escape");
        LPlatformMainQueueAfter(400, ^{
            d->SendCommand(kCmdCancel);
            [modal performClose:nil];
            LPlatformMainQueueAfter(200, ^{
                stillOpen = [NSApp modalWindow] == modal;
                NSPoint p = GuiScreenCentre(d->GetControlHandle(LDialogMenu::kFirstLinkId + 1));
                click = GuiStartClick((int)p.x, (int)p.y);
            });
        });
    });
    EXPECT_EQ(5002, dialog.Run());
    EXPECT_EQ(0, GuiWaitProcessPumping(key, 10000));
    EXPECT_EQ(0, GuiWaitProcessPumping(click, 10000));
    EXPECT_FALSE(cancelShown);
    EXPECT_TRUE(stillOpen);
}

TEST_F(DialogMenuTest, NoItemsGivesOnlyTheMessages)
{
    const LDialogMenuItem none[] = {{0, nullptr, nullptr}};
    LDialogMenu dialog(nil, "Empty", "Nothing to choose.", nullptr, none, 1, false);
    __block bool noLink = false;
    __block pid_t key = -1;
    LDialogMenu* d = &dialog;
    InModal(^(NSWindow*) {
        noLink = d->GetControlHandle(LDialogMenu::kFirstLinkId) == nil;
        key = GuiStartKey("Return");  // no default link: Return does nothing
        LPlatformMainQueueAfter(300, ^{ d->SendCommand(kCmdCancel); });
    });
    EXPECT_EQ(-1, dialog.Run());
    EXPECT_EQ(0, GuiWaitProcessPumping(key, 10000));
    EXPECT_TRUE(noLink);
    EXPECT_EQ(0, dialog.itemCount);
}

}  // namespace
