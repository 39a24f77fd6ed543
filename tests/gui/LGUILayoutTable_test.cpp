// The table layout over a fake window: distribution, alignment, spans, the responsive scale
// search, hidden columns, stacking, margins, queries and deep copies.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "gui/LGUILayoutTableTemplate.h"

namespace {

// Stands in for a real window: it offers the character size, the move and show calls and the
// visibility question that the layout templates use, and records the calls in two maps. A test
// builds a table between StartTable and EndTable, then either calls Measure and reads the minimum
// sizes and positions, or calls Layout and compares the rectangles recorded in moved. Cells are
// added as raw pointers, and the tests delete only the root tables they created or duplicated on
// the heap.
struct FakeWindow {
    struct Rect {
        int x, y, w, h;
        bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    };
    float charWidthPixels = 8.0f;
    float charHeightPixels = 17.0f;
    std::map<int, Rect> moved;
    std::map<int, bool> shown;
    // A later call for the same id replaces the earlier one, so moved holds the latest placement.
    // Reading an absent id with [] adds an all-zero rectangle.
    void MoveControlPixels(int id, int x, int y, int w, int h) { moved[id] = {x, y, w, h}; }
    void ShowControl(int id, bool show) { shown[id] = show; }
};
// The templates find this through the type of the window argument, so it must stay in the same
// namespace as FakeWindow. A control that was never shown or hidden counts as hidden.
bool LGUILayoutControlIsVisible(const FakeWindow& w, int id)
{
    auto it = w.shown.find(id);
    return it != w.shown.end() && it->second;
}

using Cell = LGUILayoutCellTemplate<FakeWindow>;
using Control = LGUILayoutControlTemplate<FakeWindow>;
using Table = LGUILayoutTableTemplate<FakeWindow>;
using Root = LGUILayoutRootTableTemplate<FakeWindow>;

// Alignment 0 places a control at the start of its cell, 1 in the middle and 2 at the end. The
// weights are shares of the extra space, and 0 takes none.
Control* MakeControl(int id, int minW, int minH, int wx, int wy, int ax = 0, int ay = 0)
{
    auto* c = new Control(id);
    c->minWidth = minW;
    c->minHeight = minH;
    c->weightX = wx;
    c->weightY = wy;
    c->alignX = ax;
    c->alignY = ay;
    return c;
}

// The result has one entry more than there are columns or rows, because the end of the last one is
// included.
std::vector<int> Positions(const LVector<int>& v) { return std::vector<int>(v.data, v.data + v.size); }

TEST(LGUILayoutTable, ExtraWidthSharedByColumnWeights)
{
    FakeWindow w;
    Root t(&w, 1);
    t.StartTable(w);
    t.AddCell(MakeControl(1, 100, 20, 100, 0));
    t.AddCell(MakeControl(2, 50, 20, 300, 0));
    t.EndTable(w);
    t.Layout(w, 0, 0, 250, 20);
    Table* asTable = &t;
    // The minimum is 150, so 100 pixels are left to share by 100 to 300: 25 for the first column
    // and 75 for the second. 100 + 25 and 50 + 75 both give 125.
    EXPECT_EQ(std::vector<int>({0, 125, 250}), Positions(asTable->colPosForSize));
    EXPECT_EQ((FakeWindow::Rect{0, 0, 125, 20}), w.moved[1]);
    EXPECT_EQ((FakeWindow::Rect{125, 0, 125, 20}), w.moved[2]);
    EXPECT_EQ(150, t.minWidth);
    EXPECT_EQ(400, t.weightX);
}

TEST(LGUILayoutTable, NarrowCellAlignedInItsColumn)
{
    struct Case {
        int align;
        int x;
    } cases[] = {{0, 0}, {1, 30}, {2, 60}};
    for (const Case& c : cases) {
        FakeWindow w;
        Root t(&w, 1);
        t.StartTable(w);
        // This row sets the column to 100 wide and puts the next row at y = 10. The 40 wide
        // control then has 60 to spare, hence x = 0, 30 or 60.
        t.AddRowControlElastic(1, 100, 10, 100, 0);
        t.StartRow();
        t.AddCell(MakeControl(2, 40, 10, 0, 0, c.align, 0));
        t.EndTable(w);
        t.Layout(w, 0, 0, 100, 20);
        EXPECT_EQ((FakeWindow::Rect{c.x, 10, 40, 10}), w.moved[2]) << "alignment " << c.align;
    }
}

TEST(LGUILayoutTable, SpanningCellWidensOnlyItsLastColumn)
{
    FakeWindow w;
    Root t(&w);
    t.StartTable(w);
    t.AddCell(MakeControl(1, 50, 10, 0, 0));
    t.AddCell(MakeControl(2, 50, 10, 0, 0));
    t.StartRow();
    Cell* wide = t.AddCell(MakeControl(3, 150, 10, 0, 0));
    // The span is set on the cell after it was added, so it must be in place before Measure runs.
    wide->colSpan = 2;
    t.EndTable(w);
    t.Measure();
    // The two columns offer 100 and the wide cell needs 150. The missing 50 all go to the second
    // column, which grows from 50 to 100.
    EXPECT_EQ(std::vector<int>({0, 50, 150}), Positions(t.colPos));
    EXPECT_EQ(150, t.minWidth);
}

TEST(LGUILayoutTable, DefaultScaleByWidthInCharacterCells)
{
    FakeWindow w;
    Root responsive(&w, 1), fixed(&w, 0);
    struct Case {
        int width;
        double scale;
    } cases[] = {{240, 0.3}, {248, 0.6}, {480, 0.6}, {800, 1.0}, {1000, 1.25}, {1008, 1.5}};
    for (const Case& c : cases) {
        // With characters 8 pixels wide, 240 pixels are 30 cells and still give 0.3, while 31
        // cells give 0.6. Likewise 125 cells give 1.25 and 126 give 1.5.
        EXPECT_DOUBLE_EQ(c.scale, responsive.GetDefaultResponsiveWidthScale(w, c.width)) << c.width;
        EXPECT_DOUBLE_EQ(2.0, fixed.GetDefaultResponsiveWidthScale(w, c.width)) << c.width;
    }
    // A character width of 0 cannot be divided by. The lowest scale is expected then, however wide
    // the window is.
    w.charWidthPixels = 0;
    EXPECT_DOUBLE_EQ(0.3, responsive.GetDefaultResponsiveWidthScale(w, 5000));
}

TEST(LGUILayoutTable, ColumnBelowItsMinimumScaleIsHidden)
{
    FakeWindow w;
    Root t(&w, 1);
    t.StartTable(w);
    t.AddCell(MakeControl(1, 500, 10, 100, 0));
    t.AddCell(MakeControl(2, 500, 10, 100, 0));
    t.EndTable(w);
    t.Measure();
    // The columns can be indexed only after Measure has counted them, so the size is checked
    // before the column settings are changed.
    ASSERT_EQ(2u, t.columns.size);
    t.columns[1].bHasMinScale = true;
    t.columns[1].minScale = 1.0;

    // The return value is the next lower scale worth trying, just under the column's minimum of
    // 1.0. At exactly 1.0 the column is still visible; it is hidden only below that.
    EXPECT_DOUBLE_EQ(0.9999, t.MeasureMinWidthResponsive(1.0));
    EXPECT_TRUE(t.columns[1].bVisible);
    EXPECT_EQ(1000, t.minWidth);
    t.MeasureMinWidthResponsive(0.9999);
    EXPECT_FALSE(t.columns[1].bVisible);
    EXPECT_EQ(500, t.minWidth);

    // 800 pixels start the search at 1.0: 1000 do not fit, so 0.9999 hides the column.
    t.Layout(w, 0, 0, 800, 10);
    EXPECT_EQ(500, t.minWidth);
    EXPECT_FALSE(w.shown[2]);
    // The hidden column takes no space, so the first one gets the full 800.
    EXPECT_EQ(800, w.moved[1].w);
    t.Layout(w, 0, 0, 1600, 10);  // 1.5: both fit
    EXPECT_TRUE(w.shown[2]);
    // Hiding is not permanent. 1600 pixels leave 600 beyond the minimum of 1000, and equal weights
    // give each column 300 more.
    EXPECT_EQ((FakeWindow::Rect{800, 0, 800, 10}), w.moved[2]);
}

TEST(LGUILayoutTable, RowWithoutCellsIsARowOfHeightZero)
{
    FakeWindow w;
    Root t(&w);
    t.StartTable(w);
    t.AddRowControlElastic(1, 10, 20, 0, 0);
    t.StartRow();
    t.EndRow();
    t.AddRowControlElastic(2, 10, 30, 0, 0);
    t.EndTable(w);
    t.Measure();
    EXPECT_EQ(3, t.rowCount);
    // The empty row shows as the repeated 20: it begins and ends where the first row ends, and the
    // third row starts there too.
    EXPECT_EQ(std::vector<int>({0, 20, 20, 50}), Positions(t.rowPos));
    t.Layout(w, 0, 0, 10, 50);
    EXPECT_EQ(20, w.moved[2].y);
}

TEST(LGUILayoutTable, EmptyTableMeasuresZeroAndPlacesNothing)
{
    FakeWindow w;
    Root t(&w, 1);
    t.StartTable(w);
    t.EndTable(w);
    t.Layout(w, 0, 0, 300, 200);
    EXPECT_EQ(0, t.minWidth);
    EXPECT_EQ(0, t.minHeight);
    EXPECT_TRUE(w.moved.empty());
    // StartTable and EndTable alone create no row. A row comes only from StartRow or from adding a
    // cell.
    EXPECT_FALSE(t.HasRows());
}

TEST(LGUILayoutTable, MarginsTakeNoExtraSpace)
{
    FakeWindow w;
    Root t(&w, 1);
    // The returned table is the middle cell of a grid of three rows and three columns, and content
    // goes into it. The outer cells are the margins: left 10, top 20, right 30, bottom 40.
    Table* inner = t.ApplyMargins(w, 10, 20, 30, 40);
    inner->AddRowControlElastic(1, 100, 50, 100, 100);
    t.Measure();
    // Measure must come first, since it sets the minWidth passed here. The results are 10 + 100 +
    // 30 = 140 and 20 + 50 + 40 = 110.
    t.MeasureMinHeightForWidth(t.minWidth);
    EXPECT_EQ(140, t.minWidth);
    EXPECT_EQ(110, t.minHeight);
    EXPECT_EQ(3, t.rowCount);
    EXPECT_EQ(3, t.colCount);
    t.Layout(w, 0, 0, 300, 200);
    // The margins keep their size and the middle takes the rest: 300 - 40 = 260 wide and 200 - 60
    // = 140 high.
    EXPECT_EQ((FakeWindow::Rect{10, 20, 260, 140}), w.moved[1]);
    // The same rectangle offset by the table's origin.
    t.Layout(w, 5, 7, 300, 200);
    EXPECT_EQ((FakeWindow::Rect{15, 27, 260, 140}), w.moved[1]);
}

TEST(LGUILayoutTable, NestedTableHeightFollowsTheWidthItGets)
{
    // A cell that needs more height when narrower: its height is 6000 / width.
    struct Wrapping : Control {
        Wrapping() : Control(7)
        {
            minWidth = 50;
            weightX = 100;
        }
        // The height is known only once a width is given, so the outer table has to pass the real
        // column width down through the nested one. The test for 0 avoids a division by zero.
        void MeasureMinHeightForWidth(int width) override { minHeight = width > 0 ? 6000 / width : 0; }
    };
    FakeWindow w;
    Root t(&w, 1);
    t.StartTable(w);
    t.AddCell(MakeControl(1, 100, 10, 0, 0));
    auto* inner = new Table(&w);
    inner->StartTable(w);
    inner->AddCell(new Wrapping());
    inner->EndTable(w);
    t.AddCell(inner);
    t.EndTable(w);
    // The first column keeps 100 of the 160, which leaves 60, and 6000 / 60 = 100. At 400 the rest
    // is 300 and the height 20. The offered height of 0 is less than needed, so the row keeps its
    // minimum.
    t.Layout(w, 0, 0, 160, 0);
    EXPECT_EQ(100, t.minHeight);  // 60 wide
    EXPECT_EQ((FakeWindow::Rect{100, 0, 60, 100}), w.moved[7]);
    t.Layout(w, 0, 0, 400, 0);
    EXPECT_EQ(20, t.minHeight);  // 300 wide
}

TEST(LGUILayoutTable, StackedBelowTheStackingScale)
{
    FakeWindow w;
    Root t(&w, 1);
    t.StartTable(w);
    t.AddCell(MakeControl(1, 100, 10, 100, 0));
    t.AddCell(MakeControl(2, 60, 15, 0, 0, 2, 0));
    t.EndTable(w);
    t.bStackingAllowed = true;
    t.stackingScale = 0.6;
    // 240 pixels (30 cells) start at 0.3: stacked.
    t.Layout(w, 0, 0, 240, 100);
    EXPECT_TRUE(t.bStacked);
    // Stacked cells lie one below the other, so the minimum width is the larger of 100 and 60 and
    // the height is the sum 10 + 15.
    EXPECT_EQ(100, t.minWidth);
    EXPECT_EQ(25, t.minHeight);
    EXPECT_EQ((FakeWindow::Rect{0, 0, 240, 10}), w.moved[1]);
    // The cell has the full 240, and alignment 2 moves the control to 240 - 60 = 180.
    EXPECT_EQ((FakeWindow::Rect{180, 10, 60, 15}), w.moved[2]);
    // 800 pixels start at 1.0: a grid.
    t.Layout(w, 0, 0, 800, 100);
    EXPECT_FALSE(t.bStacked);
    EXPECT_EQ(160, t.minWidth);
    // Side by side again, the widths add up to 160. Only the first column has a weight, so it
    // takes all 640 extra pixels and ends at 740.
    EXPECT_EQ((FakeWindow::Rect{740, 0, 60, 15}), w.moved[2]);
}

TEST(LGUILayoutTable, QueriesDepthFirst)
{
    FakeWindow w;
    Root t(&w);
    t.StartTable(w);
    t.AddCell(MakeControl(1, 10, 10, 0, 0));
    auto* inner = new LGUILayoutHBoxTemplate<FakeWindow>(&w);
    inner->StartTable(w);
    Cell* first3 = inner->AddCell(MakeControl(3, 10, 10, 0, 0));
    inner->AddCell(MakeControl(4, 10, 10, 0, 0));
    inner->EndTable(w);
    t.AddCell(inner);
    t.StartRow();
    Cell* second3 = t.AddCell(MakeControl(3, 10, 10, 0, 0));
    t.EndTable(w);

    // The nested box lies in the first row, so its control 3 is reached before the one in the
    // second row.
    EXPECT_EQ(first3, t.ChildCellGetById(3));
    EXPECT_EQ(nullptr, t.ChildCellGetById(99));
    LVector<Cell*> threes;
    t.ChildCellsGetById(3, threes);
    ASSERT_EQ(2u, threes.size);
    EXPECT_EQ(first3, threes[0]);
    EXPECT_EQ(second3, threes[1]);
    LVector<int> ids;
    t.GetAllControlIDs(ids);
    // The ids come in the same depth-first order, and an id used twice is listed twice.
    EXPECT_EQ(std::vector<int>({1, 3, 4, 3}), std::vector<int>(ids.data, ids.data + ids.size));

    // Nothing has been shown yet, so the fake window reports the controls as hidden. SetVisible
    // must also reach control 4 inside the nested box.
    EXPECT_FALSE(t.IsVisible(w));
    t.SetVisible(w, true);
    EXPECT_TRUE(w.shown[4]);
    EXPECT_TRUE(t.IsVisible(w));
}

TEST(LGUILayoutTable, BoxesPutCellsInOneRowOrOnePerRow)
{
    FakeWindow w;
    LGUILayoutHBoxTemplate<FakeWindow> h(&w);
    h.StartTable(w);
    for (int i = 1; i <= 3; i++) {
        // The horizontal box does not begin a new row here: three StartRow and EndRow pairs still
        // end in one row of three columns.
        h.StartRow();
        h.AddCell(MakeControl(i, 10, 10, 0, 0));
        h.EndRow();
    }
    h.EndTable(w);
    h.Measure();
    EXPECT_EQ(1, h.rowCount);
    EXPECT_EQ(3, h.colCount);

    LGUILayoutVBoxTemplate<FakeWindow> v(&w);
    v.StartTable(w);
    v.AddCell(MakeControl(1, 10, 10, 0, 0));
    v.AddCell(MakeControl(2, 10, 10, 0, 0));
    v.AddVSpaceRowElastic(5, 0);
    // A null cell still takes a row of its own, with height 0. The total is 10 + 10 + 5 + 0 = 25
    // in four rows.
    v.AddCell(nullptr);
    v.EndTable(w);
    v.Measure();
    EXPECT_EQ(4, v.rowCount);
    EXPECT_EQ(1, v.colCount);
    EXPECT_EQ(25, v.minHeight);
}

TEST(LGUILayoutTable, DuplicateIsDeep)
{
    FakeWindow w;
    // On the heap, because the original has to be deleted while its copy is still in use.
    auto* t = new Root(&w, 1);
    Table* inner = t->ApplyMargins(w, 4, 4, 4, 4);
    inner->AddCell(MakeControl(1, 100, 20, 100, 0));
    auto* box = new LGUILayoutHBoxTemplate<FakeWindow>(&w);
    box->StartTable(w);
    box->AddCell(MakeControl(2, 30, 20, 0, 0));
    inner->AddCell(box);
    inner->StartRow();
    inner->AddCell(MakeControl(3, 50, 10, 0, 0, 1, 0));
    t->columns.SetSize(0);
    t->bStackingAllowed = true;
    // This lies below 0.3, the lowest default scale tested above, so the flag can be copied and
    // checked without the table starting out stacked.
    t->stackingScale = 0.1;
    inner->EndRow();

    Cell* copy = t->Duplicate();
    // Duplicate returns the base type. This proves that the copy is a root table, on which the
    // static_casts below depend.
    ASSERT_NE(nullptr, dynamic_cast<Root*>(copy));
    EXPECT_EQ(1, static_cast<Root*>(copy)->responsiveMode);
    EXPECT_TRUE(static_cast<Root*>(copy)->bStackingAllowed);
    EXPECT_NE(t->ChildCellGetById(2), copy->ChildCellGetById(2));
    ASSERT_NE(nullptr, copy->ChildCellGetById(3));
    EXPECT_EQ(1, copy->ChildCellGetById(3)->alignX);

    t->Layout(w, 0, 0, 400, 200);
    // The rectangles are copied out before the window's map is cleared, so what the map holds
    // later can come only from the duplicate.
    auto original = w.moved;
    delete t;  // the copy shares nothing
    w.moved.clear();
    copy->Layout(w, 0, 0, 400, 200);
    // Compare the sizes before the loop: looking up a missing id in w.moved would add it and hide
    // the difference.
    EXPECT_EQ(original.size(), w.moved.size());
    for (auto& m : original)
        EXPECT_EQ(m.second, w.moved[m.first]) << m.first;
    delete copy;
}

TEST(LGUILayoutTable, DuplicateKeepsTheOpenRow)
{
    FakeWindow w;
    Root t(&w);
    t.StartTable(w);
    t.AddCell(MakeControl(1, 10, 10, 0, 0));  // still open
    Cell* copy = t.Duplicate();
    Root* r = static_cast<Root*>(copy);
    ASSERT_NE(nullptr, r->openRow);
    EXPECT_NE(t.openRow, r->openRow);
    // An open row is kept apart from the finished rows, so the copy has no first row yet although
    // it already holds a cell.
    EXPECT_EQ(nullptr, r->FirstRow());
    r->AddCell(MakeControl(2, 10, 10, 0, 0));
    r->Measure();
    // The new cell joins the copied open row beside the copy of control 1, and Measure counts that
    // row although nobody closed it.
    EXPECT_EQ(2, r->colCount);
    // The original row still ends after its one cell, so adding to the copy did not reach it.
    EXPECT_EQ(nullptr, t.openRow->firstCell->next);
    delete copy;
}

}  // namespace
