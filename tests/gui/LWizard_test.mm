// Under Xvfb: wizards driven inside their modal loop as a user drives them: Next, Back and
// Finish clicked with xdotool over pages one of which does not apply, a page that asks for Next
// by itself, pages refusing to be left, the close box, and the process page: its job runs on
// arrival, Cancel clicked while it runs stops it and closes the wizard, a job that ends advances,
// its error shows an alert while the page stays, reports after the stop change nothing, and a
// Cancel before the job's timer fired means the job never runs. Also the connect job against a
// peer that holds back its PASS reply.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include "LPlatformMainQueue.h"
#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "gui/LMainMenu.h"
#include "gui/LModalAnswerer.h"
#include "gui/LWizard.h"
#include "gui/LWizardProcessBase.h"
#include "gui/LWizardProcessTemplate.h"
#include "gui/support/GuiModalScript.h"
#include "gui/support/GuiTestWindow.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpJobs.h"
#include "net/support/FtpScriptPeer.h"
#include "support/GuiEventPump.h"

namespace {

constexpr int kPageLabel = 501;

class TestPage : public LWizardPage {
public:
    void InitDialog() override
    {
        initDialogCount++;
        LStaticFlags flags;
        AddStatic(kPageLabel, "A wizard page", flags, 20, 10, 300, 20);
        if (askNextInInit) AskNext();
    }
    bool IsPageValid() const override { return valid; }
    void Activate() override { activations++; }
    void Deactivate() override { deactivations++; }
    bool CmOk() override
    {
        okCount++;
        return true;
    }
    bool CmCancel() override
    {
        cancelCount++;
        return acceptCancel;
    }
    int initDialogCount = 0, activations = 0, deactivations = 0, okCount = 0, cancelCount = 0;
    bool valid = true, acceptCancel = true, askNextInInit = false;
};

// A job that reports until it is stopped (or for a number of passes), then moves on.
class LoopJobPage : public LWizardProcessBase {
public:
    void Start() override
    {
        starts++;
        DisableAllButtons();
        for (int i = 0; passes < 0 || i < passes; i++) {
            if (IsToStop()) {
                stopSeen = true;
                break;
            }
            char text[64];
            snprintf(text, sizeof text, "Working %d", i);
            SetStatus(text, 0);
            SetProgress((i % 100) / 100.0);
            ProcessWait(10);
        }
        if (!error.empty()) SetError(error.c_str());
        if (stopSeen) {
            SetStatus("reported after the stop", 1);
            char text[260];
            GetStaticText(kIdWizardProcessStatus2, text);
            textAfterStop = text;
        }
        EnableChangePage(true);
        NextOrFinish();
        finished = true;
    }
    void Activate() override
    {
        LWizardProcessBase::Activate();
        if (cancelOnActivate) pWizard->SendCommand(kCmdCancel);
    }
    int starts = 0, passes = -1;
    bool stopSeen = false, finished = false, cancelOnActivate = false;
    std::string error, textAfterStop = "unset";
};

class ConnectPage : public LWizardProcessBase {
public:
    void Start() override
    {
        DisableAllButtons();
        result = Process(*this, *record);
        EnableChangePage(true);
        NextOrFinish();
    }
    bool IsToStop() override
    {
        bool stop = LWizardProcessBase::IsToStop();
        sawStop = sawStop || stop;
        return stop;
    }
    LProcessSecureFtpConnect* record = nullptr;
    int result = -1;
    bool sawStop = false;
};

pid_t ClickControl(LWindow& w, int id)
{
    NSView* view = w.GetControlHandle(id);
    if (!view) return -1;
    return GuiStartClick((int)GuiScreenCentre(view).x, (int)GuiScreenCentre(view).y);
}

bool Shown(LWindow& w, int id)
{
    NSView* v = w.GetControlHandle(id);
    return v && ![v isHidden];
}

bool Enabled(LWindow& w, int id)
{
    NSControl* c = (NSControl*)w.GetControlHandle(id);
    return c && [c isEnabled];
}

// Starts a click and waits for xdotool from later steps.
struct Clicker {
    pid_t pid = -1;
    bool ended = false;
    int status = -1;
    bool Click(LWindow& w, int id)
    {
        pid = ClickControl(w, id);
        ended = false;
        return pid > 0;
    }
    bool Done()
    {
        if (!ended && pid > 0) ended = GuiPollProcess(pid, status);
        return ended && status == 0;
    }
};

class WizardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override { pool = [[NSAutoreleasePool alloc] init]; }
    void TearDown() override
    {
        GuiPumpEvents(30);
        [pool drain];
    }
    // Waits until the wizard shows page index and has settled where the window manager put it:
    // managed, the X server holding the window where the application thinks it is (clicks are
    // aimed from the application's frame), and so for 300 ms on end.
    std::function<bool()> OnPage(LWizard& w, int index)
    {
        return [&w, index, since = std::make_shared<uint64_t>(0)] {
            if (!Placed(w) || w.CurrentIndex() != index) {
                *since = 0;
                return false;
            }
            if (*since == 0) *since = LPlatformMonotonicMilliseconds();
            return LPlatformMonotonicMilliseconds() - *since > 300;
        };
    }
    static bool Placed(LWizard& w)
    {
        if (!w.IsWindowValid() || ![w.cocoaWindow isVisible]) return false;
        unsigned long xid = (unsigned long)(uintptr_t)[w.cocoaWindow windowRef];
        int x = 0, y = 0;
        if (!GuiXWindowManaged(xid) || !GuiXWindowOrigin(xid, x, y)) return false;
        NSRect frame = [w.cocoaWindow contentRectForFrameRect:[w.cocoaWindow frame]];
        double screenHeight = [[NSScreen mainScreen] frame].size.height;
        return x == (int)lround(NSMinX(frame)) && y == (int)lround(screenHeight - NSMaxY(frame));
    }
    NSAutoreleasePool* pool = nil;
};

TEST_F(WizardTest, NextBackAndFinishClickedOverAPageThatDoesNotApply)
{
    LWizard wizard;
    TestPage p1, p2, p3;
    p2.valid = false;
    wizard.AddPage(p1, "Welcome", "What this wizard does", 200, 80, true);
    wizard.AddPage(p2, "Skipped", "Never shown", 200, 80, false);
    wizard.AddPage(p3, "Done", "The last page", 240, 100, false);
    EXPECT_EQ(0, p1.initDialogCount);  // windows come when a page is first shown
    GuiModalScript script;
    Clicker click;
    NSRect cancelOnFirst = NSZeroRect, cancelOnLast = NSZeroRect;
    bool firstButtons = false, lastButtons = false;
    int titleY = 0, pageY = 0;
    script.Add("page 1", OnPage(wizard, 0));
    script.Add("buttons of page 1", [&] {
        firstButtons = Shown(wizard, kCmdOk) && !Shown(wizard, kCmdWizardBack) && !Shown(wizard, kCmdWizardFinish) &&
                       Shown(wizard, kCmdHelp);
        cancelOnFirst = [wizard.GetControlHandle(kCmdCancel) frame];
        titleY = (int)[[p1.headerView titleLabel] frame].origin.y;
        pageY = (int)[p1.contentView frame].origin.y;
        TakeScreenshot("wizard-page");
        return click.Click(wizard, kCmdOk);
    });
    auto onLast = OnPage(wizard, 2), onFirst = OnPage(wizard, 0), onLastAgain = OnPage(wizard, 2);
    script.Add("Next skips page 2", [&] { return click.Done() && onLast(); });
    script.Add("buttons of page 3", [&] {
        lastButtons = !Shown(wizard, kCmdOk) && Shown(wizard, kCmdWizardBack) && Shown(wizard, kCmdWizardFinish) &&
                      !Shown(wizard, kCmdHelp);
        cancelOnLast = [wizard.GetControlHandle(kCmdCancel) frame];
        return click.Click(wizard, kCmdWizardBack);
    });
    script.Add("Back skips page 2", [&] { return click.Done() && onFirst(); });
    script.Add("Next again", [&] { return click.Click(wizard, kCmdOk); });
    script.Add("on page 3", [&] { return click.Done() && onLastAgain(); });
    script.Add("Finish", [&] { return click.Click(wizard, kCmdWizardFinish); });
    script.Start();
    EXPECT_TRUE(wizard.Open(nil, "Setup"));
    EXPECT_EQ("", script.Failed());
    EXPECT_TRUE(firstButtons);
    EXPECT_TRUE(lastButtons);
    EXPECT_TRUE(NSEqualRects(cancelOnFirst, cancelOnLast));  // Cancel keeps its place when Back hides
    // The header from the page's cell: title at [0.5 ch], the page under [3.13 ch] + 16 points.
    double s = wizard.GetBackingScaleFactor();
    EXPECT_EQ((int)((int)(0.5f * p1.charHeightPixels + 0.5f) / s), titleY);
    EXPECT_EQ((int)((int)(3.13f * p1.charHeightPixels + 0.5f) / s + 16), pageY);
    EXPECT_EQ(0, p2.initDialogCount);
    EXPECT_EQ(2, p1.okCount);  // each Next asks the page
    EXPECT_EQ(1, p3.okCount);  // Finish asks it
    EXPECT_EQ(2, p1.activations);
    EXPECT_EQ(2, p3.activations);
    EXPECT_EQ(nullptr, p1.contentView);
    EXPECT_EQ(0u, LMainMenu::uRefCount);
}

TEST_F(WizardTest, APageAskingForNextInItsInitDialogIsAdvancedOnceSelected)
{
    LWizard wizard;
    TestPage p1, p2, p3;
    p2.askNextInInit = true;
    wizard.AddPage(p1, "One", "", 200, 80, false);
    wizard.AddPage(p2, "Two", "", 200, 80, false);
    wizard.AddPage(p3, "Three", "", 200, 80, false);
    GuiModalScript script;
    script.Add("page 1", OnPage(wizard, 0));
    script.Add("Next", [&] {
        wizard.PostCommand(kCmdOk);
        return true;
    });
    script.Add("lands on page 3", OnPage(wizard, 2));
    script.Add("Finish", [&] {
        wizard.PostCommand(kCmdWizardFinish);
        return true;
    });
    script.Start();
    EXPECT_TRUE(wizard.Open(nil, "Advance"));
    EXPECT_EQ("", script.Failed());
    EXPECT_EQ(1, p2.activations);
    EXPECT_EQ(1, p2.okCount);
    EXPECT_EQ(1, p2.deactivations);
}

TEST_F(WizardTest, APageRefusingCancelKeepsTheWizardOpenAlsoForTheCloseBox)
{
    LWizard wizard;
    TestPage p1, p2;
    p1.acceptCancel = false;
    wizard.AddPage(p1, "One", "", 200, 80, false);
    wizard.AddPage(p2, "Two", "", 200, 80, false);
    GuiModalScript script;
    Clicker click;
    bool openAfterClick = false, openAfterClose = false;
    script.Add("page 1", OnPage(wizard, 0));
    script.Add("Cancel", [&] { return click.Click(wizard, kCmdCancel); });
    script.Add("refused", [&] {
        if (!click.Done() || p1.cancelCount < 1) return false;
        openAfterClick = wizard.IsWindowValid();
        [wizard.cocoaWindow performClose:nil];  // what the window manager's close button asks
        return true;
    });
    script.Add("close refused", [&] {
        if (p1.cancelCount < 2) return false;
        openAfterClose = wizard.IsWindowValid();
        p1.acceptCancel = true;
        [wizard.cocoaWindow performClose:nil];
        return true;
    });
    script.Start();
    EXPECT_FALSE(wizard.Open(nil, "Refusing"));
    EXPECT_EQ("", script.Failed());
    EXPECT_TRUE(openAfterClick);
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(3, p1.cancelCount);
    EXPECT_EQ(0, p2.activations);
}

TEST_F(WizardTest, CancelClickedWhileTheJobRunsStopsItAndClosesTheWizard)
{
    LWizard wizard;
    TestPage p1, p3;
    LoopJobPage job;
    wizard.AddPage(p1, "Start", "", 304, 72, false);
    wizard.AddPage(job, LWizardProcessGenData(), "Working", "Please wait", false);
    wizard.AddPage(p3, "Done", "", 304, 72, false);
    GuiModalScript script;
    Clicker click;
    bool linesGreyed = false, emptyLines = false, placed = false, nextDisabled = false;
    script.Add("page 1", OnPage(wizard, 0));
    script.Add("Next", [&] {
        wizard.PostCommand(kCmdOk);
        return true;
    });
    script.Add("job reports", [&] {
        if (job.starts == 0 || !job.IsWindowValid()) return false;
        char t[260];
        job.GetStaticText(kIdWizardProcessStatus1, t);
        if (strncmp(t, "Working", 7) != 0) return false;
        char t2[260], t3[260];
        job.GetStaticText(kIdWizardProcessStatus2, t2);
        job.GetStaticText(kIdWizardProcessStatus3, t3);
        emptyLines = !*t2 && !*t3;
        linesGreyed = !Enabled(job, kIdWizardProcessStatus2) && !Enabled(job, kIdWizardProcessStatus3) &&
                      Enabled(job, kIdWizardProcessStatus1);
        int x, y, w, h;
        double s = job.GetBackingScaleFactor();
        placed = job.GetControlPixels(kIdWizardProcessStatus3, x, y, w, h) && x == (int)(34 * s) &&
                 y == (int)(82 * s) && w == (int)(540 * s);
        nextDisabled = Shown(wizard, kCmdOk) && !Enabled(wizard, kCmdOk);
        GuiPumpEvents(100);
        TakeScreenshot("wizard-process");
        return true;
    });
    script.Add("settled", OnPage(wizard, 1));
    script.Add("Cancel", [&] { return click.Click(wizard, kCmdCancel); });
    script.Start();
    EXPECT_FALSE(wizard.Open(nil, "Job"));
    EXPECT_TRUE(click.Done() || GuiWaitProcessPumping(click.pid, 10000) == 0);
    EXPECT_EQ("", script.Failed());
    EXPECT_EQ(1, job.starts);
    EXPECT_TRUE(job.stopSeen);
    EXPECT_TRUE(job.finished);
    EXPECT_EQ("", job.textAfterStop);  // the report after the stop changed nothing
    EXPECT_TRUE(emptyLines);
    EXPECT_TRUE(linesGreyed);
    EXPECT_TRUE(placed);
    EXPECT_TRUE(nextDisabled);
    EXPECT_EQ(0, p3.activations);  // the step's last NextOrFinish did nothing
    EXPECT_EQ(nullptr, job.modalSession);
    EXPECT_EQ(0u, LMainMenu::uRefCount);
}

TEST_F(WizardTest, AJobThatEndsAdvancesAndItsErrorIsShownWhileThePageStays)
{
    class Answerer : public LModalAnswerer {
    public:
        int Answer(const Question& q) override
        {
            pageWhenAsked = wizard ? wizard->CurrentIndex() : -9;
            return LModalAnswerer::Answer(q);
        }
        LWizard* wizard = nullptr;
        int pageWhenAsked = -1;
    } answerer;
    LWizard wizard;
    answerer.wizard = &wizard;
    TestPage p1, p3;
    LoopJobPage job;
    job.passes = 5;
    job.error = "The disk is full.";
    wizard.AddPage(p1, "Start", "", 304, 72, false);
    wizard.AddPage(job, LWizardProcessGenData(), "Working", "", false);
    wizard.AddPage(p3, "Done", "", 304, 72, false);
    GuiModalScript script;
    script.Add("page 1", OnPage(wizard, 0));
    script.Add("Next", [&] {
        wizard.PostCommand(kCmdOk);
        return true;
    });
    script.Add("advanced to page 3", OnPage(wizard, 2));
    script.Add("Finish", [&] {
        wizard.PostCommand(kCmdWizardFinish);
        return true;
    });
    script.Start();
    EXPECT_TRUE(wizard.Open(nil, "Job"));
    EXPECT_EQ("", script.Failed());
    EXPECT_EQ(1, job.starts);
    EXPECT_FALSE(job.stopSeen);
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("The disk is full.", answerer.log[0].text);
    EXPECT_EQ(1, answerer.pageWhenAsked);
    EXPECT_EQ(1, p3.activations);
}

TEST_F(WizardTest, ACancelBeforeTheJobsTimerFiredMeansTheJobNeverRuns)
{
    LWizard wizard;
    TestPage p1;
    LoopJobPage job;
    job.cancelOnActivate = true;
    wizard.AddPage(p1, "Start", "", 304, 72, false);
    wizard.AddPage(job, LWizardProcessGenData(), "Working", "", false);
    GuiModalScript script;
    script.Add("page 1", OnPage(wizard, 0));
    script.Add("Next", [&] {
        wizard.PostCommand(kCmdOk);
        return true;
    });
    script.Start();
    EXPECT_FALSE(wizard.Open(nil, "Job"));
    GuiPumpEvents(200);  // a timer left armed would fire now
    EXPECT_EQ("", script.Failed());
    EXPECT_EQ(0, job.starts);
    EXPECT_FALSE(job.TimerExists(LWizardProcessBase::kJobTimer));
}

TEST_F(WizardTest, TheConnectJobIsCancelledWhileThePeerHoldsBackItsPassReply)
{
    FtpScriptPeer peer({Answer("USER *", "331 Password please\r\n"),
                        {"PASS *", {{Pause(4000), Reply("230 Late\r\n")}}}});
    std::string address = peer.Address();
    LFileTransferProtocol protocol;
    LProcessSecureFtpConnect record;
    record.protocol = &protocol;
    record.server = address.c_str();
    record.user = "tester";
    record.password = "secret";
    LWizard wizard;
    ConnectPage connect;
    connect.record = &record;
    TestPage p3;
    wizard.AddPage(connect, LWizardProcessGenData(), "Connecting", "", false);
    wizard.AddPage(p3, "Done", "", 304, 72, false);
    GuiModalScript script;
    uint64_t clicked = 0;
    script.Add("PASS sent", [&] {
        for (const std::string& line : peer.Commands())
            if (line.rfind("PASS", 0) == 0) return true;
        return false;
    });
    script.Add("settled", OnPage(wizard, 0));
    script.Add("Cancel", [&] {
        // The real button from the run loop (an xdotool click during the connect's wait has ended
        // the test's X connection; the loop job's test clicks with xdotool).
        [(NSButton*)wizard.GetControlHandle(kCmdCancel) performClick:nil];
        clicked = LPlatformMonotonicMilliseconds();
        return true;
    });
    script.Start();
    EXPECT_FALSE(wizard.Open(nil, "Connect"));
    printf("click to return: %llu ms\n", (unsigned long long)(LPlatformMonotonicMilliseconds() - clicked));
    EXPECT_EQ("", script.Failed());
    EXPECT_TRUE(connect.sawStop);
    EXPECT_EQ(1, connect.result);
    EXPECT_EQ(0, p3.activations);
}

}  // namespace
