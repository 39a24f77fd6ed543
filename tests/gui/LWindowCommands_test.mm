// Under Xvfb: the window object's life, the command rule, posted and sent commands, timers,
// modal sessions, waits, and notifications from worker threads.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gui/support/GuiTestWindow.h"
#include "LPlatformMainQueue.h"
#import "LPlatformApplication.h"
#include "gui/LEventQueue.h"
#include "gui/LMacWindowPower.h"
#include "gui/LQueuedNotifyData.h"
#include "gui/LThreadQueuedNotify.h"
#include "gui/LWindowRegistry.h"
#include "support/GuiEventPump.h"

namespace {

class WindowCommandsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override { pool = [[NSAutoreleasePool alloc] init]; }
    void TearDown() override
    {
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(30);
        [pool drain];
    }
    void Open(GuiTestWindow& w)
    {
        ASSERT_TRUE(w.Create());
        w.InitCommon(kLCocoaDialogCenterScreen, true);
        ASSERT_TRUE(GuiPumpUntil([&] { return w.IsWindowVisible() && w.readyCount > 0; }, 3000));
    }
    NSAutoreleasePool* pool = nil;
    GuiTestWindow window;
};

TEST_F(WindowCommandsTest, CreateInitShowAndWindowReadyPostedOnce)
{
    ASSERT_TRUE(window.Create());
    window.InitCommon(kLCocoaDialogCenterScreen, true);
    EXPECT_EQ(1, window.initDialogCount);
    EXPECT_TRUE(window.IsReadyToCallLayoutControls());
    EXPECT_EQ(0, window.readyCount);  // 'wrdy' is posted, not sent
    EXPECT_EQ(kLPlacementCenteredOnScreen, window.placementState);
    ASSERT_TRUE(GuiPumpUntil([&] { return window.readyCount > 0; }, 3000));
    EXPECT_EQ(1, window.readyCount);
    EXPECT_TRUE(window.IsWindowValid());
    EXPECT_TRUE(window.IsWindowVisible());
    EXPECT_EQ(&window, LMacWindow::GetWindowFromView(window.contentView));
    GuiPumpEvents(100);
    EXPECT_EQ(1, window.readyCount);
}

TEST_F(WindowCommandsTest, WindowPlacedDuringInitDialogIsNotCentredOrShownTwice)
{
    window.onInitDialog = [](GuiTestWindow& w) {
        w.MoveWindowPixels(40, 60, 300, 200, false);
        w.ShowWindow(true);
    };
    ASSERT_TRUE(window.Create());
    window.InitCommon(kLCocoaDialogCenterScreen, true);
    EXPECT_EQ(kLPlacementMoved, window.placementState);
    // While the window manager frames the new window the toolkit's frame can be off by the
    // decoration for a moment (seen: 39, 40): the position is read once the window is up.
    ASSERT_TRUE(GuiPumpUntil([&] { return window.IsWindowVisible() && window.readyCount > 0; }, 3000));
    int x = 0, y = 0;
    GuiPumpUntil([&] {
        window.GetWindowPosition(x, y);
        return x == 40 && y == 60;
    },
                 2000);
    GuiPumpEvents(100);
    window.GetWindowPosition(x, y);
    EXPECT_EQ(40, x);
    EXPECT_EQ(60, y);
    EXPECT_EQ(kLPlacementMoved, window.placementState);
}

TEST_F(WindowCommandsTest, CommandRule)
{
    Open(window);
    struct Case {
        const char* name;
        int id;
        bool cancelAnswer;
        bool enableExpected;
        bool staysOpen;
    };
    const Case cases[] = {
        {"help: never EnableControls", kCmdHelp, true, false, true},
        {"an id nobody handles still refreshes", 4711, true, true, true},
        {"-1 refreshes", -1, true, true, true},
        {"cancel refused: stays open and refreshes", kCmdCancel, false, true, true},
        {"cancel agreed: closes, no refresh after", kCmdCancel, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(window.IsWindowValid());
        window.cancelAnswer = c.cancelAnswer;
        int before = window.enableCount;
        window.SendCommand(c.id);
        EXPECT_TRUE(window.Received(c.id));
        EXPECT_EQ(c.enableExpected, window.enableCount > before);
        EXPECT_EQ(c.staysOpen, window.IsWindowValid());
    }
    EXPECT_EQ(1, window.helpCount);
    EXPECT_EQ(2, window.cancelCount);
    ASSERT_EQ(1u, window.closeCodes.size());
    EXPECT_EQ(kCmdCancel, window.closeCodes[0]);
    EXPECT_EQ(nullptr, window.contentView);
    EXPECT_EQ(1, window.destroyDialogCount);
    // A closed window takes no more commands.
    size_t n = window.commands.size();
    window.SendCommand(12);
    window.PostCommand(13);
    GuiPumpEvents(50);
    EXPECT_EQ(n, window.commands.size());
}

TEST_F(WindowCommandsTest, HiddenWindowGetsCommandsButNoRefresh)
{
    Open(window);
    window.ShowWindow(false);
    EXPECT_FALSE(window.IsWindowVisible());
    EXPECT_FALSE(LMacWindow::IsWindowReallyVisible(window.contentView));
    int before = window.enableCount;
    window.SendCommand(501);
    EXPECT_TRUE(window.Received(501));
    EXPECT_EQ(before, window.enableCount);
    window.ShowWindow(true);
    ASSERT_TRUE(GuiPumpUntil([&] { return window.IsWindowVisible(); }, 2000));
    EXPECT_TRUE(LMacWindow::IsWindowReallyVisible(window.contentView));
    window.SendCommand(502);
    EXPECT_GT(window.enableCount, before);
    // The window's own enabled flag: a disabled window answers not enabled.
    [(id)window.cocoaWindow setEnabled:NO];
    EXPECT_FALSE(window.IsWindowEnabled());
    [(id)window.cocoaWindow setEnabled:YES];
}

TEST_F(WindowCommandsTest, OkClosesWithOk)
{
    Open(window);
    window.SendCommand(kCmdOk);
    ASSERT_EQ(1u, window.closeCodes.size());
    EXPECT_EQ(kCmdOk, window.closeCodes[0]);
    EXPECT_FALSE(window.IsWindowValid());
}

TEST_F(WindowCommandsTest, PostDeliversLaterInOrderSendAtOnce)
{
    Open(window);
    window.commands.clear();
    window.PostCommand(1);
    window.PostCommand(2);
    EXPECT_TRUE(window.commands.empty());
    window.SendCommand(3);
    ASSERT_EQ(1u, window.commands.size());
    EXPECT_EQ(3, window.commands[0].id);
    ASSERT_TRUE(GuiPumpUntil([&] { return window.commands.size() == 3; }, 2000));
    EXPECT_EQ(1, window.commands[1].id);
    EXPECT_EQ(2, window.commands[2].id);
}

TEST_F(WindowCommandsTest, PostedCommandToClosedWindowIsDropped)
{
    Open(window);
    window.commands.clear();
    window.PostCommand(21);
    window.Close();
    int enables = window.enableCount;
    GuiPumpEvents(100);
    EXPECT_FALSE(window.Received(21));
    EXPECT_EQ(enables, window.enableCount);
}

TEST_F(WindowCommandsTest, PostedCommandToDeletedWindowObjectIsDropped)
{
    unsigned long liveBefore = LWindowRegistryCount();
    GuiTestWindow* doomed = new GuiTestWindow;
    ASSERT_TRUE(doomed->Create());
    doomed->InitCommon(kLCocoaDialogCenterScreen, true);
    doomed->PostCommand(31);
    delete doomed;  // its owner frees it without closing it first
    EXPECT_EQ(liveBefore, LWindowRegistryCount());
    // Posts are delivered in order: once a later one reached a live window, the queued 'wrdy' and
    // 31 have found no window object and went nowhere else.
    Open(window);
    window.commands.clear();
    window.PostCommand(32);
    ASSERT_TRUE(GuiPumpUntil([&] { return window.Received(32); }, 3000));
    EXPECT_FALSE(window.Received(31));
    EXPECT_EQ(1u, window.commands.size());
}

TEST_F(WindowCommandsTest, ClosingAModalWindowEndsTheLoopWithTheCodeAndDestroysAfter)
{
    Open(window);
    window.bModalRunning = true;
    window.PostCommand(kCmdCancel);
    NSInteger code = [NSApp runModalForWindow:window.cocoaWindow];
    EXPECT_EQ(kCmdCancel, code);
    EXPECT_FALSE(window.bModalRunning);
    EXPECT_NE(nullptr, window.contentView);  // the modal run's owner destroys it
    EXPECT_TRUE(window.bClosing);
    window.DestroyCommon();
    EXPECT_FALSE(window.bClosing);
    EXPECT_EQ(nullptr, window.contentView);
}

TEST_F(WindowCommandsTest, PostedCommandsAndTimersDeliveredInsideAModalSession)
{
    Open(window);
    GuiTestWindow modal;
    ASSERT_TRUE(modal.Create(200, 120));
    modal.InitCommon(kLCocoaDialogCenterScreen, true);
    window.commands.clear();
    window.timers.clear();
    // From inside the modal loop: a timer of the main window fires, posts a command to it,
    // and that command ends the loop.
    window.onTimer = [](GuiTestWindow& w, int id) {
        if (id == 5) w.PostCommand(55);
    };
    window.onCommand = [](GuiTestWindow&, int id) {
        if (id == 55) LPlatformStopModalWithCode(55);
    };
    window.TimerSet(5, 100);
    NSInteger code = [NSApp runModalForWindow:modal.cocoaWindow];
    EXPECT_EQ(55, code);
    ASSERT_EQ(1u, window.timers.size());
    EXPECT_TRUE(window.Received(55));
    window.onTimer = nullptr;
    window.onCommand = nullptr;
    modal.DestroyCommon();
}

TEST_F(WindowCommandsTest, TimerSetTwiceFiresOnceAtTheLaterTimeAndRearms)
{
    Open(window);
    window.timers.clear();
    uint64_t start = LPlatformMonotonicMilliseconds();
    uint64_t firedAt = 0;
    window.onTimer = [&](GuiTestWindow&, int) { firedAt = LPlatformMonotonicMilliseconds(); };
    window.TimerSet(1, 50);
    window.TimerSet(1, 300);
    window.TimerSet(-1, 10);  // ignored
    ASSERT_TRUE(GuiPumpUntil([&] { return !window.timers.empty(); }, 3000));
    EXPECT_GE(firedAt - start, 290u);
    GuiPumpEvents(200);
    EXPECT_EQ(1u, window.timers.size());
    EXPECT_TRUE(window.TimerExists(1));  // a fired timer stays until reset
    // Re-armed by its owner: from the callback itself, twice more.
    int rounds = 0;
    window.onTimer = [&](GuiTestWindow& w, int id) {
        if (++rounds < 3) w.TimerSet(id, 20);
    };
    window.TimerSet(1, 20);
    ASSERT_TRUE(GuiPumpUntil([&] { return rounds == 3; }, 3000));
    GuiPumpEvents(100);
    EXPECT_EQ(3, rounds);
    // Reset before it fires: nothing.
    window.TimerSet(2, 30);
    window.TimerReset(2);
    EXPECT_FALSE(window.TimerExists(2));
    GuiPumpEvents(150);
    EXPECT_EQ(4u, window.timers.size());
    window.onTimer = nullptr;
    window.TimerDestroy();
}

// A handler that runs a modal loop (a progress window, an alert) does not get its one-shot
// timer again from inside that loop.
TEST_F(WindowCommandsTest, TimerFiresOnceWhenItsHandlerRunsAModalLoop)
{
    Open(window);
    window.timers.clear();
    GuiTestWindow modal;
    ASSERT_TRUE(modal.Create(200, 120));
    window.onTimer = [&](GuiTestWindow&, int id) {
        if (id != 7 || window.timers.size() > 1) return;
        modal.InitCommon(kLCocoaDialogCenterScreen, true);
        LPlatformMainQueueAfter(400, ^{ LPlatformStopModalWithCode(77); });
        [NSApp runModalForWindow:modal.cocoaWindow];
    };
    window.TimerSet(7, 30);
    ASSERT_TRUE(GuiPumpUntil([&] { return !window.timers.empty(); }, 3000));
    GuiPumpEvents(700);
    EXPECT_EQ(std::vector<int>{7}, window.timers);
    window.onTimer = nullptr;
    modal.DestroyCommon();
    window.TimerDestroy();
}

TEST_F(WindowCommandsTest, TimerBoundToADestroyedWindowDoesNothing)
{
    Open(window);
    window.TimerInit(window);
    window.timers.clear();
    window.TimerSet(3, 30);
    window.Close();
    GuiPumpEvents(150);
    EXPECT_TRUE(window.timers.empty());
    window.TimerDestroy(window);
}

TEST_F(WindowCommandsTest, TimerOfADeletedHandlerNeverFires)
{
    GuiTestWindow* w = new GuiTestWindow;
    w->TimerSet(1, 20);
    delete w;
    // A later timer of a live handler firing shows the deleted one's time has passed.
    Open(window);
    window.timers.clear();
    window.TimerSet(2, 60);
    ASSERT_TRUE(GuiPumpUntil([&] { return !window.timers.empty(); }, 3000));
    EXPECT_EQ(std::vector<int>{2}, window.timers);
    window.TimerDestroy();
}

TEST_F(WindowCommandsTest, WaitRunsTheLoopAndStopsWhenTheWindowGoes)
{
    Open(window);
    uint64_t start = LPlatformMonotonicMilliseconds();
    EXPECT_TRUE(window.Wait(200));
    uint64_t elapsed = LPlatformMonotonicMilliseconds() - start;
    EXPECT_GE(elapsed, 200u);
    EXPECT_LT(elapsed, 2000u);
    window.PostCommand(kCmdCancel);
    start = LPlatformMonotonicMilliseconds();
    EXPECT_FALSE(window.Wait(5000));
    EXPECT_LT(LPlatformMonotonicMilliseconds() - start, 2000u);
}

TEST_F(WindowCommandsTest, RunUntilTimeoutBeatsTheConditionOnTheSamePass)
{
    struct Ctx {
        uint64_t due;
    } ctx{LPlatformMonotonicMilliseconds() + 120};
    auto afterDue = [](void* c) { return LPlatformMonotonicMilliseconds() >= static_cast<Ctx*>(c)->due; };
    EXPECT_EQ(2, LEventQueueRunUntilStopConditionOrTimeout(afterDue, &ctx, true, 120));
    auto yes = [](void*) { return true; };
    EXPECT_EQ(1, LEventQueueRunUntilStopConditionOrTimeout(yes, nullptr, true, 1000));
}

}  // namespace

// A plain button's target that sends the window a command, as a control of the back end does.
@interface GWCommandSender : NSObject {
@public
    LWindow* window;
    int command;
}
- (void)clicked:(id)sender;
@end
@implementation GWCommandSender
- (void)clicked:(id)sender
{
    (void)sender;
    window->SendCommand(command);
}
@end

namespace {

TEST_F(WindowCommandsTest, ClickThatClosesTheWindowFromItsOwnEvent)
{
    Open(window);
    GWCommandSender* sender = [[GWCommandSender alloc] init];
    sender->window = &window;
    sender->command = kCmdOk;
    NSButton* button = [[NSButton alloc] initWithFrame:NSMakeRect(20, 20, 160, 40)];
    [button setTitle:@"OK"];
    [button setTarget:sender];
    [button setAction:@selector(clicked:)];
    [window.contentView addSubview:button];
    [button release];
    GuiPumpEvents(300);
    ASSERT_TRUE(GuiClickView(button));
    ASSERT_TRUE(GuiPumpUntil([&] { return !window.closeCodes.empty(); }, 5000));
    EXPECT_EQ(kCmdOk, window.closeCodes[0]);
    EXPECT_EQ(nullptr, window.contentView);
    GuiPumpEvents(200);  // the AppKit side goes away once the event is done, without a crash
    [sender release];
}

TEST(LEventQueue, ModalWindowBlocksKeyAndMouseOnly)
{
    for (unsigned long t : {1ul, 2ul, 5ul, 6ul, 10ul, 11ul, 22ul, 25ul, 26ul, 27ul})
        EXPECT_TRUE(LEventTypeIsBlockedByModalWindow(t)) << t;
    for (unsigned long t : {0ul, 12ul, 13ul, 14ul, 15ul, 16ul, 21ul, 23ul, 24ul, 28ul})
        EXPECT_FALSE(LEventTypeIsBlockedByModalWindow(t)) << t;
}

class CountingNotify : public LThreadQueuedNotify {
public:
    std::atomic<int> count{0};
    std::atomic<bool> onMain{false};
    void EvNotify() override
    {
        onMain = [NSThread isMainThread];
        count++;
    }
};

class DataHandler : public LQueuedNotifyDataHandler {
public:
    struct Item {
        unsigned code;
        std::string bytes;
        bool hadData;
        unsigned long length;
        bool onMain;
    };
    std::vector<Item> items;
    void EvQueuedNotifyData(unsigned code, const void* data, unsigned long length) override
    {
        items.push_back({code, data ? std::string((const char*)data, length) : std::string(), data != nullptr, length,
                         (bool)[NSThread isMainThread]});
    }
};

TEST_F(WindowCommandsTest, NotificationFromWorkerRunsOnMainThread)
{
    CountingNotify notify;
    notify.PostQueueNotify();  // on the main thread: at once
    EXPECT_EQ(1, notify.count.load());
    std::thread worker([&] { notify.PostQueueNotify(); });
    worker.join();
    EXPECT_EQ(1, notify.count.load());  // queued, not run on the worker
    ASSERT_TRUE(GuiPumpUntil([&] { return notify.count == 2; }, 2000));
    EXPECT_TRUE(notify.onMain);
    // After destroy, queued and later posts do nothing.
    std::thread late([&] { notify.PostQueueNotify(); });
    late.join();
    notify.ThreadQueuedNotifyDestroy();
    GuiPumpEvents(100);
    EXPECT_EQ(2, notify.count.load());
}

TEST_F(WindowCommandsTest, DataNotificationsCopyInOrderAndDropAfterDestroy)
{
    DataHandler handler;
    LQueuedNotifyDataSender sender(&handler);
    sender.PostNotify(1, "abc", 3);
    EXPECT_TRUE(handler.items.empty());  // never at once, also on the main thread
    std::thread worker([&] {
        char buf[8] = "xyz";
        sender.PostNotify(2, buf, 3);
        buf[0] = '!';  // the bytes were copied when posted
        sender.PostNotify(3, nullptr, 42);
    });
    worker.join();
    ASSERT_TRUE(GuiPumpUntil([&] { return handler.items.size() == 3; }, 2000));
    EXPECT_EQ(1u, handler.items[0].code);
    EXPECT_EQ("abc", handler.items[0].bytes);
    EXPECT_EQ("xyz", handler.items[1].bytes);
    EXPECT_FALSE(handler.items[2].hadData);
    EXPECT_EQ(42u, handler.items[2].length);
    for (const auto& i : handler.items)
        EXPECT_TRUE(i.onMain);
    sender.NotifyData(4);
    handler.QueuedNotifyDataHandlerDestroy();
    sender.NotifyData(5);
    GuiPumpEvents(100);
    EXPECT_EQ(3u, handler.items.size());
}

TEST_F(WindowCommandsTest, SendFromWorkerWaitsForTheMainThread)
{
    Open(window);
    LIOSEventHandlerRecord* record = gIOSEventHandlerList.FindOrInstallEventHandlerRecord(&window);
    ASSERT_NE(nullptr, record);
    record->handler = &window;
    std::atomic<bool> done{false};
    std::atomic<bool> result{false};
    std::atomic<size_t> seenWhenReturned{0};
    std::thread worker([&] {
        result = LIOSEventHandler::Send(window.contentView, 7, 3, 0);
        seenWhenReturned = window.messages.size();
        done = true;
    });
    ASSERT_TRUE(GuiPumpUntil([&] { return done.load(); }, 3000));
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_EQ(1u, seenWhenReturned.load());  // delivered before Send returned
    ASSERT_EQ(1u, window.messages.size());
    EXPECT_EQ(7003, window.messages[0]);
    EXPECT_TRUE(window.messageOnMainThread);
    // -1 is a command for the bound window.
    EXPECT_TRUE(LIOSEventHandler::Send(window.contentView, -1, 66, 0));
    EXPECT_TRUE(window.Received(66));
    // Removed: nothing is delivered.
    LIOSEventHandler::Remove(&window);
    std::thread again([&] { result = LIOSEventHandler::Send(window.contentView, 8, 0, 0); done = true; });
    done = false;
    ASSERT_TRUE(GuiPumpUntil([&] { return done.load(); }, 3000));
    again.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(1u, window.messages.size());
}

TEST_F(WindowCommandsTest, PowerVetoCounts)
{
    Open(window);
    EXPECT_EQ(0, LMacWindow::PowerDownDenyCount());
    window.SetPowerDownAllow();  // no matching deny: nothing
    EXPECT_EQ(0, LMacWindow::PowerDownDenyCount());
    EXPECT_TRUE(LMacWindowPowerEvent(kLPowerCanSystemSleep));
    window.SetPowerDownDeny();
    EXPECT_FALSE(LMacWindowPowerEvent(kLPowerCanSystemSleep));
    EXPECT_FALSE(LMacWindowPowerEvent(kLPowerCanSystemPowerOff));
    window.HandlePowerSuspendStandBy(901);
    window.commands.clear();
    EXPECT_TRUE(LMacWindowPowerEvent(kLPowerSystemWillSleep));
    EXPECT_TRUE(window.Received(901));
    window.SetPowerDownAllow();
    EXPECT_TRUE(LMacWindowPowerEvent(kLPowerCanSystemSleep));
    EXPECT_EQ(0, LMacWindow::SleepDenyCount());
}

TEST_F(WindowCommandsTest, ParentLinksAndParentCommands)
{
    Open(window);
    GuiTestWindow child;
    ASSERT_TRUE(child.CreateCocoaWindow(200, 100, NSTitledWindowMask, false, window.contentView));
    EXPECT_EQ(window.contentView, LMacWindow::GetParentHandle(child.contentView));
    EXPECT_EQ(&child, child.GetRealParent());  // a top-level window contains itself
    child.SetParent(&window);
    EXPECT_EQ(window.contentView, LMacWindow::GetParentHandle(child.contentView));
    window.commands.clear();
    child.PostParentCommand(77);
    EXPECT_FALSE(window.Received(77));
    ASSERT_TRUE(GuiPumpUntil([&] { return window.Received(77); }, 2000));
    child.InitCommon(kLCocoaDialogCenterParent, true);
    EXPECT_EQ(kLPlacementCenteredOnParent, child.placementState);
    child.DestroyCommon();
    EXPECT_EQ(nil, LMacWindow::GetParentHandle(nil));
}

TEST_F(WindowCommandsTest, ClientAndScreenPixelsRoundTrip)
{
    Open(window);
    window.MoveWindowPixels(100, 80, 400, 300, false);
    GuiPumpEvents(200);
    LPoint p{25, 40};
    window.ClientToScreen(window.contentView, &p);
    int wx = 0, wy = 0;
    window.GetWindowPosition(wx, wy);
    // The frame holds the window manager's decoration (a border of a pixel or two as well).
    EXPECT_NEAR(100 + 25, p.x, 2);
    EXPECT_NEAR(wy + LMacWindow::GetTitleBarHeightPixels(window.contentView) + 40, p.y, 2);
    window.ScreenToClient(window.contentView, &p);
    EXPECT_EQ(25, p.x);
    EXPECT_EQ(40, p.y);
    window.Close();
    LPoint q{5, 6};
    window.ClientToScreen(window.contentView, &q);  // no window: unchanged
    EXPECT_EQ(5, q.x);
    EXPECT_EQ(6, q.y);
}

}  // namespace
