// The property sheet's geometry and its OK check over visited pages, with fake tabs.
#include <gtest/gtest.h>

#include <vector>

#include "gui/LPropertySheetLayout.h"

namespace {

// Checks the property sheet's arithmetic and its OK rule without a window. The layout tests pass
// tab metrics, scale, cell size, label widths and page size to one function and compare the window
// and tab rectangles. The OK tests run LPropertySheetAskVisitedPages on FakeTabs, which answers
// from plain flags and records the questions and the selection.
TEST(LPropertySheetLayout, SizesTable)
{
    const double shortLabels[] = {40, 52};
    const double wideLabels[] = {400, 420};
    struct Case {
        const char* name;
        LTabViewMetrics metrics;
        double scale;
        const double* labels;
        int count;
        int pageW, pageH;
        LPropertySheetLayout want;
    };
    LTabViewMetrics classic = LTabViewMetricsClassic();
    LTabViewMetrics here = LTabViewMetricsThisPlatform();
    // With a 652 x 296 page the window is 652 + 2 x 16 = 684 wide and 296 + 117 = 413 high. tabX
    // is 16 less the left inset: 9 for the classic 7, 15 for this platform's 1. The tab width adds
    // both insets: 652 + 7 + 7 = 666, or 652 + 1 + 2 = 655. Wide labels need 400 + 24 + 420 + 24 =
    // 868, which replaces 652.
    const Case cases[] = {
        // The classic tab view: 652 x 296 points at scale 1.
        {"classic", classic, 1.0, shortLabels, 2, 652, 296, {684, 413, 9, 8, 666, 360}},
        // Labels wider than the page: the tabs' width, 24 added per label.
        {"wide labels", classic, 1.0, wideLabels, 2, 652, 296, {868 + 32, 413, 9, 8, 868 + 14, 360}},
        // No tabs at all.
        {"no tabs", classic, 1.0, nullptr, 0, 300, 100, {332, 217, 9, 8, 314, 164}},
        // This platform's insets: one point left, two right.
        {"this platform", here, 1.0, shortLabels, 2, 652, 296, {684, 413, 15, 8, 655, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LPropertySheetLayout got =
            LPropertySheetComputeLayout(c.metrics, c.scale, 8.0f, 17.0f, c.labels, c.count, c.pageW, c.pageH);
        EXPECT_EQ(c.want.windowWidth, got.windowWidth);
        EXPECT_EQ(c.want.windowHeight, got.windowHeight);
        EXPECT_EQ(c.want.tabX, got.tabX);
        EXPECT_EQ(c.want.tabY, got.tabY);
        EXPECT_EQ(c.want.tabWidth, got.tabWidth);
        EXPECT_EQ(c.want.tabHeight, got.tabHeight);
    }
}

TEST(LPropertySheetLayout, ScaleTwoDoublesEveryPart)
{
    const double labels[] = {40.6, 52.9};  // labels are truncated before the room is added
    LPropertySheetLayout got =
        LPropertySheetComputeLayout(LTabViewMetricsClassic(), 2.0, 16.0f, 34.0f, labels, 2, 652, 296);
    EXPECT_EQ(1304 + 64, got.windowWidth);
    // The sum is 826, twice the 413 of the classic case at scale 1.
    EXPECT_EQ(592 + 4 * 32 + 2 * 32 + 42, got.windowHeight);
    EXPECT_EQ(32 - 14, got.tabX);
    EXPECT_EQ(16, got.tabY);
    EXPECT_EQ(1304 + 28, got.tabWidth);
}

TEST(LPropertySheetLayout, PageSizeTakesTheLargerOfTemplateAndTable)
{
    int w = 0, h = 0;
    // The first pair is in points, the second in pixels: 401 / 2 becomes 201 and loses to 300, 100
    // / 2 loses to 200. Width and height are compared separately.
    LPropertyPageSizePoints(300, 200, 401, 100, 2.0, w, h);  // 200.5 rounds up
    EXPECT_EQ(300, w);
    EXPECT_EQ(200, h);
    LPropertyPageSizePoints(100, 50, 401, 201, 2.0, w, h);
    EXPECT_EQ(201, w);
    EXPECT_EQ(101, h);
}

class FakeTabs : public LPropertySheetTabs {
public:
    struct Page {
        bool hasPage = true, visited = false, ok = true;
        int asked = 0;
    };
    std::vector<Page> pages;
    int selected = 0;
    int TabCount() override { return (int)pages.size(); }
    bool HasPage(int i) override { return pages[i].hasPage; }
    bool IsVisited(int i) override { return pages[i].visited; }
    bool PageOk(int i) override
    {
        // Counting the calls lets a test tell a page that agreed from one that was not asked.
        pages[i].asked++;
        return pages[i].ok;
    }
    void SelectTab(int i) override { selected = i; }
};

TEST(LPropertySheetLayout, OkAsksOnlyVisitedPages)
{
    FakeTabs tabs;
    tabs.pages.resize(2);
    tabs.pages[0].visited = true;
    tabs.pages[1].ok = false;  // never shown: its refusal is never heard
    EXPECT_TRUE(LPropertySheetAskVisitedPages(tabs));
    EXPECT_EQ(1, tabs.pages[0].asked);
    EXPECT_EQ(0, tabs.pages[1].asked);
}

TEST(LPropertySheetLayout, RefusingVisitedPageIsSelected)
{
    FakeTabs tabs;
    tabs.pages.resize(3);
    for (FakeTabs::Page& p : tabs.pages)
        p.visited = true;
    tabs.pages[1].ok = false;
    tabs.selected = 2;
    EXPECT_FALSE(LPropertySheetAskVisitedPages(tabs));
    // The refusing page replaces the earlier selection, so the user lands on the page that needs
    // attention.
    EXPECT_EQ(1, tabs.selected);
    EXPECT_EQ(0, tabs.pages[2].asked);  // the pages after the refusal are not asked
}

TEST(LPropertySheetLayout, NoTabsAcceptsAndMissingPageRefuses)
{
    FakeTabs none;
    EXPECT_TRUE(LPropertySheetAskVisitedPages(none));
    FakeTabs broken;
    broken.pages.resize(2);
    // This page is not visited either, so a missing page must refuse before the visited flag can
    // skip it.
    broken.pages[0].hasPage = false;
    EXPECT_FALSE(LPropertySheetAskVisitedPages(broken));
}

}  // namespace
