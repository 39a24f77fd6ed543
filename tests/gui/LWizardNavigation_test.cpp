// The wizard's show flags, navigation over fake pages, button row, frame and header geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/LCommandCodes.h"
#include "gui/LWizardLayout.h"
#include "gui/LWizardNavigation.h"

namespace {

// Checks the wizard's page flow and geometry without opening a window. The navigation tests set
// switches on FakePages, call LWizardNext, LWizardBack, LWizardFinish or LWizardCancel on it
// through the LWizardPages interface, then compare its journal, current page and close code.
// Comparing the whole journal fixes the order of the calls as well as their presence. The layout
// tests pass plain numbers and compare the places returned.
TEST(LWizardNavigation, ShowFlagsForOneTwoAndThreePages)
{
    struct Flags {
        bool back, next, finish;
    };
    struct Case {
        int count;
        // Only the first count entries are filled and compared; the rest are false by aggregate
        // initialisation and mean nothing.
        Flags want[3];
    };
    const Case cases[] = {
        {1, {{false, false, true}}},
        {2, {{false, true, false}, {true, false, true}}},
        {3, {{false, true, false}, {true, true, false}, {true, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        LWizardShowFlags pages[3];
        LWizardSetShowFlags(pages, c.count);
        for (int i = 0; i < c.count; i++) {
            EXPECT_EQ(c.want[i].back, pages[i].back) << i;
            EXPECT_EQ(c.want[i].next, pages[i].next) << i;
            EXPECT_EQ(c.want[i].finish, pages[i].finish) << i;
        }
    }
}

// Pages with a journal of what the navigation did to them.
class FakePages : public LWizardPages {
public:
    // The defaults describe a page that is there, applies, agrees to OK and cancel and has no
    // session to stop, so a test sets only what differs.
    struct Page {
        bool valid = true, ok = true, cancel = true, process = false, present = true;
    };
    std::vector<Page> pages;
    // -1 stands for no page selected; the cancel test relies on it for a wizard that has nothing
    // to ask.
    int current = -1;
    // Stays 0 until Close is called, which is how the tests tell that the wizard is still open.
    int closed = 0;
    // Every entry ends in a space, so expected strings do too. Queries and Close leave no entry.
    std::string log;

    explicit FakePages(int n) : pages(n) {}
    int PageCount() override { return (int)pages.size(); }
    int CurrentPage() override { return current; }
    // Indexes are not checked here or in the other overrides: the navigation must keep within 0 to
    // PageCount() - 1.
    bool HasPage(int i) override { return pages[i].present; }
    bool IsPageValid(int i) override { return pages[i].valid; }
    bool PageOk(int i) override
    {
        log += "ok" + std::to_string(i) + " ";
        return pages[i].ok;
    }
    bool PageCancel(int i) override
    {
        log += "cancel" + std::to_string(i) + " ";
        return pages[i].cancel;
    }
    void Deactivate(int i) override { log += "leave" + std::to_string(i) + " "; }
    bool IsProcessPage(int i) override { return pages[i].process; }
    void StopModalSession(int i) override { log += "stop" + std::to_string(i) + " "; }
    void SelectPage(int i) override
    {
        log += "select" + std::to_string(i) + " ";
        current = i;
    }
    void Close(int code) override { closed = code; }
};

TEST(LWizardNavigation, NextSkipsPagesThatDoNotApply)
{
    FakePages w(3);
    w.current = 0;
    // Page 1 is passed over without an entry of its own: only the page being left is asked for its
    // OK.
    w.pages[1].valid = false;
    LWizardNext(w);
    EXPECT_EQ("ok0 leave0 select2 ", w.log);
    EXPECT_EQ(0, w.closed);
}

TEST(LWizardNavigation, NextWithNoApplicablePageLeftClosesOk)
{
    FakePages w(3);
    w.current = 0;
    w.pages[1].valid = w.pages[2].valid = false;
    // A process page has its session stopped after it is left, hence stop0 as the last entry.
    w.pages[0].process = true;
    LWizardNext(w);
    EXPECT_EQ("ok0 leave0 stop0 ", w.log);
    EXPECT_EQ(kCmdOk, w.closed);
}

TEST(LWizardNavigation, NextStopsAtAMissingItemAndAtARefusal)
{
    FakePages missing(3);
    missing.current = 0;
    // Page 1 still counts as valid but is absent. The search ends there with kCmdOk instead of
    // going on to page 2, which could be shown.
    missing.pages[1].present = false;
    LWizardNext(missing);
    EXPECT_EQ(kCmdOk, missing.closed);
    EXPECT_EQ(0, missing.current);

    FakePages refusing(2);
    refusing.current = 0;
    // A refused OK ends the step at once: no leave entry and no close.
    refusing.pages[0].ok = false;
    LWizardNext(refusing);
    EXPECT_EQ("ok0 ", refusing.log);
    EXPECT_EQ(0, refusing.closed);
}

TEST(LWizardNavigation, BackOnTheFirstApplicablePageStays)
{
    FakePages w(3);
    w.pages[0].valid = false;
    w.current = 1;
    LWizardBack(w);
    EXPECT_EQ("leave1 ", w.log);  // left without OK, not selected again
    EXPECT_EQ(1, w.current);

    FakePages skip(3);
    skip.pages[1].valid = false;
    skip.current = 2;
    LWizardBack(skip);
    EXPECT_EQ("leave2 select0 ", skip.log);
}

TEST(LWizardNavigation, FinishAndCancel)
{
    FakePages w(2);
    w.current = 1;
    w.pages[1].process = true;
    LWizardFinish(w);
    EXPECT_EQ("ok1 leave1 stop1 ", w.log);
    EXPECT_EQ(kCmdOk, w.closed);

    FakePages refusing(2);
    refusing.current = 1;
    refusing.pages[1].ok = false;
    LWizardFinish(refusing);
    EXPECT_EQ(0, refusing.closed);

    // No page is current, so cancelling succeeds without asking one.
    FakePages none(2);
    EXPECT_TRUE(LWizardCancel(none));
    FakePages keep(2);
    keep.current = 0;
    keep.pages[0].cancel = false;
    keep.pages[0].process = true;
    EXPECT_FALSE(LWizardCancel(keep));
    EXPECT_EQ("cancel0 ", keep.log);  // the session of a page that stays goes on
    FakePages proc(2);
    proc.current = 1;
    proc.pages[1].process = true;
    EXPECT_TRUE(LWizardCancel(proc));
    // Unlike Finish, cancelling writes no leave entry before the stop.
    EXPECT_EQ("cancel1 stop1 ", proc.log);
}

TEST(LWizardLayout, MeasuresAtScaleOne)
{
    LWizardMeasures k = LWizardMeasuresFor(8.0f, 17.0f);
    EXPECT_EQ(16, k.m);
    EXPECT_EQ(16, k.g);
    EXPECT_EQ(53, k.h);
    EXPECT_EQ(21, k.b);
}

TEST(LWizardLayout, FrameTabViewAndLines)
{
    LWizardFrame f = LWizardComputeFrame(8.0f, 17.0f, 500, 300);
    // The page width plus a margin of 16 on both sides: 500 + 32.
    EXPECT_EQ(532, f.width);
    EXPECT_EQ(21 + 300 + 53 + 96, f.height);
    EXPECT_EQ(16, f.tabView.x);
    EXPECT_EQ(16, f.tabView.y);
    EXPECT_EQ(500, f.tabView.w);
    EXPECT_EQ(300 + 53 + 16, f.tabView.h);
    EXPECT_EQ(69, f.line76.y);
    EXPECT_EQ(300 + 53 + 64, f.line77.y);
    EXPECT_EQ(532, f.line77.w);
    EXPECT_EQ(2, f.line76.h);
}

TEST(LWizardLayout, ButtonRowPlaces)
{
    LWizardButtonWidths widths;
    widths.next = 60;
    widths.finish = 110;  // wider than the minimum of 96: Next takes Finish's width too
    widths.back = 50;
    widths.cancel = 70;
    LWizardButtonPlaces p = LWizardLayoutButtons(8.0f, 17.0f, 1.0, 0, 0, 600, 400, widths);
    // The row sits one button height and one margin above the bottom: 400 - 21 - 16 = 363.
    int top = 400 - 21 - 16;
    EXPECT_EQ(16, p.help.x);
    EXPECT_EQ(top, p.help.y);
    EXPECT_EQ(21, p.help.w);
    EXPECT_EQ(21, p.help.h);
    // The row is built from the right: 600 less the margin is 584, so Next starts at 474, Back at
    // 474 - 10 - 96 = 368 and Cancel at 262. Back and Cancel ask for 50 and 70 but get the minimum
    // of 96.
    EXPECT_EQ(584 - 110, p.next.x);
    EXPECT_EQ(110, p.next.w);
    EXPECT_EQ(p.next.x, p.finish.x);
    EXPECT_EQ(p.next.x - 10 - 96, p.back.x);
    EXPECT_EQ(96, p.back.w);
    EXPECT_EQ(p.back.x - 10 - 96, p.cancel.x);
    EXPECT_EQ(top, p.cancel.y);
    EXPECT_EQ(21, p.cancel.h);

    // Without a help button the row still ends at the right margin.
    widths.hasHelp = false;
    LWizardButtonPlaces q = LWizardLayoutButtons(8.0f, 17.0f, 1.0, 0, 0, 600, 400, widths);
    EXPECT_EQ(p.next.x, q.next.x);
    EXPECT_EQ(p.cancel.x, q.cancel.x);
    EXPECT_EQ(0, q.help.w);
}

TEST(LWizardLayout, HeaderAtScaleOneAndTwo)
{
    LWizardHeaderPlaces h = LWizardHeaderFor(8.0f, 17.0f, 1.0);
    EXPECT_EQ(20, h.titleX);
    EXPECT_EQ(9, h.titleY);
    EXPECT_EQ(40, h.subtitleX);
    EXPECT_EQ(28, h.subtitleY);
    EXPECT_EQ(20, h.labelHeight);
    EXPECT_EQ(69, h.pageY);
    // Sizes and scale are doubled together, so the places compared match those at scale one,
    // except titleY, which loses its fraction.
    LWizardHeaderPlaces d = LWizardHeaderFor(16.0f, 34.0f, 2.0);
    EXPECT_EQ(20, d.titleX);
    EXPECT_EQ(8, d.titleY);  // [17] / 2 truncated
    EXPECT_EQ(28, d.subtitleY);
    EXPECT_EQ(69, d.pageY);
}

}  // namespace
