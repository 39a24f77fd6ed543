// The table of the layout: rows of cells whose columns and rows share extra space by weight,
// a responsive scale search, hidden columns below a minimum scale and a stacked fallback.
// Kinds: the root table of a window, a one-row box and a one-cell-per-row box.
#pragma once

#include "gui/LGUILayoutCellTemplate.h"

// What a column remembers between measurements: whether it shows, and the scale below which it is
// hidden.
struct LGUILayoutTableColumnAttributes {
    uint64_t reserved = 0;
    bool bVisible = true;
    bool bHasMinScale = false;
    double minScale = 2.0;
    // Makes Layout act on bVisible even in a column without a minimum scale.
    bool bVisibilityPending = false;
};

// Used in three steps: cells are added row by row, a measurement turns their minimum sizes and
// weights into position arrays, and Layout stretches those positions to the size given and places
// the cells. The table is itself a cell, so tables nest; AddCell clears bSelfMeasuring, which
// leaves the scale search to the outermost table. The table owns its rows, and through them the
// cells, but not the window.
template <class W>
class LGUILayoutTableTemplate : public LGUILayoutCellTemplate<W> {
protected:
    using Cell = LGUILayoutCellTemplate<W>;
    using Row = LGUILayoutHorizontalTemplate<W>;

public:
    explicit LGUILayoutTableTemplate(W* w) : Cell(0, 0, 100, 100, 1, 1), window(w) {}
    ~LGUILayoutTableTemplate() override { DeleteRows(); }
    LGUILayoutTableTemplate(const LGUILayoutTableTemplate&) = delete;
    LGUILayoutTableTemplate& operator=(const LGUILayoutTableTemplate&) = delete;

    // ---- Cell operations ----
    void Measure() override { MeasureMinWidthResponsive(2.0); }

    // Measures at scale d; returns the next smaller scale worth trying.
    double MeasureMinWidthResponsive(double d) override
    {
        // A row still open is not in the list yet and would be missed by the loops below.
        EndRow();
        // Stacking applies at stackingScale and below: with 0.6, scale 1.0 gives the grid and 0.6
        // the stack.
        if (bStackingAllowed) bStacked = stackingScale >= d;
        // Ends as the largest threshold found below d, or stays d when there is none. At d = 1.5
        // with step scales 2.0, 0.6 and 1.0 it goes 1.5, 0.6, 1.0.
        double e = d;
        auto lower = [&](double t) {
            if (t < d) e = (e == d) ? t : (e > t ? e : t);
        };
        // The cells are measured first because the grid and the stack are built from the sizes,
        // weights and step scales this leaves in them.
        for (Row* r = rows; r; r = r->next) {
            r->MeasureMinWidthResponsive(d);
            for (Cell* c = r->firstCell; c; c = c->next)
                if (c->bInLayout) lower(c->stepScale);
        }
        if (bStackingAllowed && !bStacked) lower(stackingScale);

        colCount = 0;
        rowCount = 0;
        int index = 0;
        for (Row* r = rows; r; r = r->next, index++) {
            int cols = 0, span = 0;
            for (Cell* c = r->firstCell; c; c = c->next) {
                if (!c->bInLayout) continue;
                cols += c->colSpan;
                if (c->rowSpan > span) span = c->rowSpan;
            }
            if (cols > colCount) colCount = cols;
            if (span > 0) {
                // A span can reach past the last row: a cell in row 1 with a rowSpan of 2 makes
                // three rows.
                if (index + span > rowCount) rowCount = index + span;
            } else {
                rowCount += 1;
            }
        }
        // The array grows but is not cut back here, so the settings of a column outlast a
        // measurement with fewer columns.
        if (columns.size < (size_t)colCount) {
            size_t old = columns.size;
            if (columns.SetSize(colCount))
                for (size_t i = old; i < columns.size; i++)
                    columns[i] = LGUILayoutTableColumnAttributes();
        }

        // The largest minimum scale among the columns still visible, which is where the next
        // column would disappear.
        double g = 0;
        for (size_t i = 0; i < columns.size; i++) {
            LGUILayoutTableColumnAttributes& a = columns[i];
            if (!a.bHasMinScale) continue;
            bool visible = d >= a.minScale;
            a.bVisible = visible;
            if (visible && a.minScale > g) g = a.minScale;
        }
        // Steps just below that threshold so that the next try hides the column. At d = 1.0 with
        // minimum scales 0.6 and 1.0 both columns show, g is 1.0 and e becomes 0.9999. A cell's
        // larger step, say 0.8 against g = 0.6, is kept and tried first.
        if (g > 0 && (e < g || e == d)) e = g - 0.0001;

        // Runs after the visibility update, since both ways of measuring skip cells that start in
        // a hidden column.
        if (bStacked) {
            MeasureStacked();
        } else {
            MeasureGrid();
        }
        // An enclosing table reads this as one of its own candidate scales.
        this->stepScale = e;
        bMeasured = true;
        return e;
    }

    // Second half of a measurement: with the width settled, the rows are built again from the
    // heights the cells need at their real widths. Column positions and weights stay as
    // MeasureMinWidthResponsive left them.
    void MeasureMinHeightForWidth(int width) override
    {
        if (!bMeasured || bStacked) return;
        Distribute(colPos, colSum, colCount, this->minWidth, this->weightX, width, colPosForSize);
        for (int i = 0; i <= rowCount; i++)
            rowPos[i] = 0;
        int index = 0;
        for (Row* r = rows; r; r = r->next, index++) {
            int k = 0;
            for (Cell* c = r->firstCell; c; c = c->next) {
                if (!c->bInLayout) continue;
                int start = k;
                k += c->colSpan;
                if (!ColumnVisibleOrBeyond(start)) continue;
                // The cell gets the width of all the columns it spans. A nested table updates its
                // minHeight here, which Push reads next; plain cells keep theirs.
                c->MeasureMinHeightForWidth(colPosForSize[start + c->colSpan] - colPosForSize[start]);
                Push(rowPos, rowCount, index, c->rowSpan, c->minHeight);
            }
        }
        // Must equal the last row position, because Distribute takes size less minHeight as the
        // space to share out.
        this->minHeight = rowPos[rowCount];
    }

    void Layout(W& w, int x, int y, int width, int height) override
    {
        // A nested table skips this: its parent has already measured it at the chosen scale, and a
        // search of its own could settle on another one.
        if (this->bSelfMeasuring) {
            double s = this->GetDefaultResponsiveWidthScale(w, width);
            // Tries smaller scales until the minimum width fits or no smaller step is left. The
            // scale strictly falls from one try to the next. In 500 pixels, a table needing 620 at
            // 1.0 that returns 0.6 is measured again at 0.6.
            for (;;) {
                double n = MeasureMinWidthResponsive(s);
                if (width >= this->minWidth) break;
                if (n >= s) break;
                s = n;
            }
            // Waits for the search to end, as heights depend on the final width and a new try
            // would overwrite them.
            MeasureMinHeightForWidth(width);
        }
        // The stack runs down from y at the cells' minimum heights; the height passed in is not
        // used.
        if (bStacked) {
            int cy = y;
            ForEachPlaced([&](Cell* c, int, int) {
                int cw = c->EffectiveMaxWidth() < width ? c->EffectiveMaxWidth() : width;
                int cx = Align(x, width, cw, c->alignX);
                c->Layout(w, cx, cy, cw, c->minHeight);
                currentWidth = cw;
                currentHeight = c->minHeight;
                cy += c->minHeight;
            });
        } else {
            Distribute(colPos, colSum, colCount, this->minWidth, this->weightX, width, colPosForSize);
            Distribute(rowPos, rowSum, rowCount, this->minHeight, this->weightY, height, rowPosForSize);
            int index = 0;
            for (Row* r = rows; r; r = r->next, index++) {
                int k = 0;
                for (Cell* c = r->firstCell; c; c = c->next) {
                    if (!c->bInLayout) continue;
                    int start = k;
                    k += c->colSpan;
                    // Skips a cell whose far edge has no position, such as one with a rowSpan past
                    // the last row or after an array could not be resized.
                    if (colPosForSize.size < (size_t)(start + c->colSpan + 1)) continue;
                    if (rowPosForSize.size < (size_t)(index + c->rowSpan + 1)) continue;
                    int aw = colPosForSize[start + c->colSpan] - colPosForSize[start];
                    int ah = rowPosForSize[index + c->rowSpan] - rowPosForSize[index];
                    // A cell without weight keeps its minimum size and is aligned inside its area;
                    // a weighted one fills the area up to its maximum.
                    int cw = c->EffectiveMaxWidth() < aw ? c->EffectiveMaxWidth() : aw;
                    int ch = c->EffectiveMaxHeight() < ah ? c->EffectiveMaxHeight() : ah;
                    int cx = Align(x + colPosForSize[start], aw, cw, c->alignX);
                    int cy = Align(y + rowPosForSize[index], ah, ch, c->alignY);
                    c->Layout(w, cx, cy, cw, ch);
                    currentWidth = cw;
                    currentHeight = ch;
                }
            }
        }
        // The grid pass also places cells of hidden columns, so hiding them is left to this step.
        // The column a cell starts in decides for the whole cell.
        ForEachCellInLayout([&](Cell* c, int start) {
            if ((size_t)start >= columns.size) return;
            LGUILayoutTableColumnAttributes& a = columns[start];
            // Other columns are left alone, so that Layout does not undo a visibility the caller
            // set on their controls.
            if (!a.bHasMinScale && !a.bVisibilityPending) return;
            c->SetVisible(w, a.bVisible);
            a.bVisibilityPending = false;
        });
    }

    void SetVisible(W& w, bool visible) override
    {
        // Showing the table must not bring back cells whose column is hidden at the current scale.
        ForEachCellInLayout([&](Cell* c, int start) { c->SetVisible(w, ColumnVisibleOrBeyond(start) ? visible : false); });
    }
    bool IsVisible(W& w) const override
    {
        for (Row* r = rows; r; r = r->next)
            if (r->IsVisible(w)) return true;
        return false;
    }
    int GetCurrentWidthPixels() const override { return currentWidth; }
    int GetCurrentHeightPixels() const override { return currentHeight; }
    // Depth-first in row order, first match wins. A row that has not been added to the list is not
    // searched. Cells without an id report -1, so asking for -1 finds the first of those.
    Cell* ChildCellGetById(int id) override
    {
        for (Row* r = rows; r; r = r->next)
            for (Cell* c = r->firstCell; c; c = c->next) {
                if (c->IdGet() == id) return c;
                if (Cell* inner = c->ChildCellGetById(id)) return inner;
            }
        return nullptr;
    }
    void ChildCellsGetById(int id, LVector<Cell*>& list) override
    {
        for (Row* r = rows; r; r = r->next)
            for (Cell* c = r->firstCell; c; c = c->next)
                c->ChildCellsGetById(id, list);
    }
    // Includes controls that are out of layout or in hidden columns.
    void GetAllControlIDs(LVector<int>& list) override
    {
        for (Row* r = rows; r; r = r->next)
            for (Cell* c = r->firstCell; c; c = c->next)
                c->GetAllControlIDs(list);
    }
    // The caller owns the copy. It carries no measurements and has to be measured before its
    // positions mean anything.
    Cell* Duplicate() const override
    {
        auto* t = new LGUILayoutTableTemplate(window);
        CopyTableTo(*t);
        return t;
    }

    // ---- Building ----
    virtual void StartTable(W& w)
    {
        window = &w;
        DeleteRows();
        rowCount = 0;
        colCount = 0;
        bMeasured = false;
    }
    virtual void EndTable(W&) { EndRow(); }
    virtual void Clear() { DeleteRows(); }
    // The new row stays outside the list until EndRow adds it; until then openRow is what owns it.
    virtual void StartRow()
    {
        EndRow();
        openRow = new Row(window);
    }
    virtual void EndRow()
    {
        if (!openRow) return;
        AppendRow(openRow);
        openRow = nullptr;
    }
    // Takes ownership of cell and opens a row if none is open. Null adds an empty spacer, which
    // still takes up a column.
    virtual Cell* AddCell(Cell* cell)
    {
        if (!openRow) StartRow();
        if (!cell) cell = new LGUILayoutSpacerTemplate<W>(0, 0, 0, 0);
        openRow->Append(cell);
        cell->bSelfMeasuring = false;
        return cell;
    }

    // The width is fixed, and with weightX 0 it also keeps its column from growing, because a
    // column takes the smallest weight among its cells.
    Cell* AddHSpaceVElastic(int width, int weight)
    {
        return AddCell(new LGUILayoutSpacerTemplate<W>(width, 0, 0, weight));
    }

    // A row of one centred control cell.
    Cell* AddRowControlElastic(int id, int minW, int minH, int wx, int wy)
    {
        StartRow();
        if (!openRow) StartRow();
        auto* cell = new LGUILayoutControlTemplate<W>(id);
        cell->minWidth = minW;
        cell->minHeight = minH;
        cell->weightX = wx;
        cell->weightY = wy;
        cell->alignX = 1;
        cell->alignY = 1;
        // Appended directly, because AddCell in LGUILayoutVerticalTemplate would put the cell in a
        // row of its own.
        openRow->Append(cell);
        cell->bSelfMeasuring = false;
        EndRow();
        return cell;
    }

    // A row of one spacer [0.59 ch] high.
    Cell* AddVSpaceRowStandard()
    {
        StartRow();
        // Rounded to the nearest pixel: a character height of 20 gives 11.8 and so 12. Without a
        // window the row has no height.
        int h = window ? (int)(0.59 * window->charHeightPixels + 0.5) : 0;
        // The weight of 100 across keeps this spacer from holding its column at a fixed width.
        Cell* cell = AddCell(new LGUILayoutSpacerTemplate<W>(0, h, 100, 0));
        EndRow();
        return cell;
    }

    // Rebuilds the table as margins around a new inner table and returns the inner table, into
    // which the caller adds its rows. All extra space goes to the inner table.
    LGUILayoutTableTemplate* ApplyMargins(W& w, int left, int top, int right, int bottom)
    {
        // Deletes the existing rows, so pointers to earlier cells become invalid.
        StartTable(w);
        StartRow();
        AddCell(new LGUILayoutSpacerTemplate<W>(0, top, 100, 0));
        StartRow();
        // The side margins need weight 100 downwards: a row takes its smallest weight, and 0 here
        // would stop the inner table from growing in height. Across, the weights come out as 0,
        // 100, 0.
        AddHSpaceVElastic(left, 100);
        auto* inner = new LGUILayoutTableTemplate(&w);
        inner->StartTable(w);
        AddCell(inner);
        AddHSpaceVElastic(right, 100);
        StartRow();
        AddCell(new LGUILayoutSpacerTemplate<W>(0, bottom, 100, 0));
        // The caller may still add rows afterwards; a row left open is closed by the next
        // measurement.
        inner->EndTable(w);
        EndTable(w);
        return inner;
    }

    bool HasRows() const { return rows != nullptr || openRow != nullptr; }
    Row* FirstRow() const { return rows; }

    // Fields, in order (after the cell's).
    Row* openRow = nullptr;
    bool bMeasured = false;
    W* window;
    int rowCount = 0, colCount = 0;
    // Positions have one entry more than there are columns, the last being the total: widths 40
    // and 60 give 0, 40, 100. colSum is the running sum of weights in the same layout, and
    // colPosForSize is colPos stretched to the actual width.
    LVector<int> colPos, colSum, colPosForSize;
    LVector<int> rowPos, rowSum, rowPosForSize;
    Row* rows = nullptr;
    int currentWidth = 0, currentHeight = 0;
    LVector<LGUILayoutTableColumnAttributes> columns;
    bool bStackingAllowed = false;
    double stackingScale = 2.0;
    bool bStacked = false;

protected:
    void AppendRow(Row* row)
    {
        row->next = nullptr;
        Row** at = &rows;
        while (*at)
            at = &(*at)->next;
        *at = row;
    }
    // Tells the two kinds of open row apart: a plain table's is outside the list, a one-row box's
    // is already in it.
    bool RowInList(const Row* row) const
    {
        for (Row* r = rows; r; r = r->next)
            if (r == row) return true;
        return false;
    }
    void DeleteRows()
    {
        // An open row that is also in the list is freed by the loop below; deleting it here as
        // well would free it twice.
        if (openRow && !RowInList(openRow)) delete openRow;
        openRow = nullptr;
        while (rows) {
            Row* n = rows->next;
            delete rows;
            rows = n;
        }
    }
    // Everything Duplicate carries over into t (a fresh table of the same kind).
    void CopyTableTo(LGUILayoutTableTemplate& t) const
    {
        t.CopyCellFields(*this);
        t.window = window;
        if (t.columns.SetSize(columns.size))
            for (size_t i = 0; i < columns.size; i++)
                t.columns[i] = columns[i];
        t.bStackingAllowed = bStackingAllowed;
        t.stackingScale = stackingScale;
        for (Row* r = rows; r; r = r->next) {
            Row* copy = r->Duplicate();
            t.AppendRow(copy);
            // Later cells added to a copied one-row box must go into the copied row, not the
            // source's.
            if (r == openRow) t.openRow = copy;
        }
        if (openRow && !RowInList(openRow)) t.openRow = openRow->Duplicate();
    }

    // A column without an entry counts as visible, which covers tables that have not been measured
    // yet.
    bool ColumnVisibleOrBeyond(int k) const { return (size_t)k >= columns.size || columns[k].bVisible; }

    // f(cell, start column) for every cell in layout, rows in order.
    template <class F>
    void ForEachCellInLayout(F f)
    {
        for (Row* r = rows; r; r = r->next) {
            int k = 0;
            for (Cell* c = r->firstCell; c; c = c->next) {
                if (!c->bInLayout) continue;
                f(c, k);
                // The column is counted from this row's cells alone; a cell reaching down from an
                // earlier row does not shift it.
                k += c->colSpan;
            }
        }
    }
    // f(cell, row index, start column) for every cell in layout in a visible column.
    template <class F>
    void ForEachPlaced(F f)
    {
        int index = 0;
        for (Row* r = rows; r; r = r->next, index++) {
            int k = 0;
            for (Cell* c = r->firstCell; c; c = c->next) {
                if (!c->bInLayout) continue;
                if (ColumnVisibleOrBeyond(k)) f(c, index, k);
                k += c->colSpan;
            }
        }
    }

    static int Align(int start, int avail, int size, int align)
    {
        // A cell too large for its area starts at the near edge instead of getting a negative
        // offset. Otherwise, with start 10, avail 100 and size 40, centre gives 40 and end gives
        // 70.
        if (size >= avail) return start;
        if (align == 1) return start + (avail - size) / 2;
        if (align == 2) return start + avail - size;
        return start;
    }

    static void SetZero(LVector<int>& v, int n)
    {
        if (!v.SetSize(n)) return;
        for (int i = 0; i < n; i++)
            v[i] = 0;
    }

    // Raises pos[start + span] to pos[start] + size, moving every later position by as much.
    static void Push(LVector<int>& pos, int count, int start, int span, int size)
    {
        if (start + span > count) return;
        int e = pos[start] + size - pos[start + span];
        if (e <= 0) return;
        for (int i = start + span; i <= count; i++)
            pos[i] += e;
    }

    // Positions for size: extra space shared by the weight sums, else the minimum positions.
    static void Distribute(const LVector<int>& pos, const LVector<int>& sum, int count, int minSize, int weight,
                           int size, LVector<int>& out)
    {
        if (!out.SetSize(count + 1)) return;
        bool grow = minSize < size && weight >= 1 && sum.size >= (size_t)(count + 1);
        for (int k = 0; k <= count; k++) {
            int p = pos.size > (size_t)k ? pos[k] : 0;
            // Sharing by running sums keeps rounding from losing pixels. Positions 0, 40, 100 with
            // sums 0, 1, 4 stretched from 100 to 200 become 0, 65, 200. The product is formed in
            // 64 bits because it can exceed an int.
            out[k] = grow ? (int)((long long)(size - minSize) * sum[k] / weight) + p : p;
        }
    }

    // The stack is as wide as its widest cell and as high as all of them together. It grows across
    // but not down, and the grid positions are emptied because they no longer apply.
    void MeasureStacked()
    {
        int minW = 0, minH = 0, maxW = 0;
        ForEachPlaced([&](Cell* c, int, int) {
            if (c->minWidth > minW) minW = c->minWidth;
            minH += c->minHeight;
            if (c->EffectiveMaxWidth() > maxW) maxW = c->EffectiveMaxWidth();
        });
        this->minWidth = minW;
        this->minHeight = minH;
        this->maxWidth = maxW;
        this->maxHeight = Cell::kUnlimited;
        this->weightX = 100;
        this->weightY = 0;
        colPos.SetSize(0);
        colSum.SetSize(0);
        rowPos.SetSize(0);
        rowSum.SetSize(0);
    }

    void MeasureGrid()
    {
        // Differs from 0 so that a column where no cell starts is told apart from one whose cells
        // refuse to grow.
        const int unset = -1;
        LVector<int> rowWeight, colWeight, rowMax, colMax;
        rowWeight.SetSize(rowCount);
        rowMax.SetSize(rowCount);
        colWeight.SetSize(colCount);
        colMax.SetSize(colCount);
        for (int i = 0; i < rowCount; i++)
            rowWeight[i] = rowMax[i] = unset;
        for (int k = 0; k < colCount; k++)
            colWeight[k] = colMax[k] = unset;
        auto minSet = [&](int& slot, int v) { slot = (slot == unset || v < slot) ? v : slot; };
        auto maxSet = [&](int& slot, int v) { slot = (slot == unset || v > slot) ? v : slot; };
        ForEachPlaced([&](Cell* c, int r, int k) {
            // The smallest weight wins, so one fixed cell holds its row or column, while the
            // largest maximum wins. A spanning cell counts for its first row and column.
            minSet(rowWeight[r], c->weightY);
            minSet(colWeight[k], c->weightX);
            maxSet(rowMax[r], c->EffectiveMaxHeight());
            maxSet(colMax[k], c->EffectiveMaxWidth());
        });
        for (int k = 0; k < colCount; k++)
            if (!ColumnVisibleOrBeyond(k) && colWeight[k] != unset) colWeight[k] = 0;

        auto total = [&](const LVector<int>& weights, const LVector<int>& maxima, int n, int& weight, int& maximum) {
            weight = 0;
            long long m = 0;
            for (int i = 0; i < n; i++) {
                if (weights[i] == unset) continue;
                weight += weights[i];
                // One unlimited entry makes the total unlimited, and other sums stop at that limit
                // instead of overflowing.
                if (m == Cell::kUnlimited || maxima[i] == Cell::kUnlimited)
                    m = Cell::kUnlimited;
                else
                    m = m + maxima[i] > Cell::kUnlimited ? Cell::kUnlimited : m + maxima[i];
            }
            maximum = (int)m;
        };
        total(rowWeight, rowMax, rowCount, this->weightY, this->maxHeight);
        total(colWeight, colMax, colCount, this->weightX, this->maxWidth);

        SetZero(colPos, colCount + 1);
        SetZero(rowPos, rowCount + 1);
        // Single cells go first so that spanning ones add just what is lacking. Columns of 40 and
        // 50 under a span of 100 end at 100; with the span taken first, the 40 would push the
        // total to 140.
        for (int pass = 0; pass < 2; pass++) {
            ForEachPlaced([&](Cell* c, int r, int k) {
                if (pass == 1 || c->colSpan == 1) Push(colPos, colCount, k, c->colSpan, c->minWidth);
                if (pass == 1 || c->rowSpan == 1) Push(rowPos, rowCount, r, c->rowSpan, c->minHeight);
            });
        }
        SetZero(colSum, colCount + 1);
        for (int k = 0; k < colCount; k++)
            colSum[k + 1] = colSum[k] + (colWeight[k] == unset ? 0 : colWeight[k]);
        SetZero(rowSum, rowCount + 1);
        for (int i = 0; i < rowCount; i++)
            rowSum[i + 1] = rowSum[i] + (rowWeight[i] == unset ? 0 : rowWeight[i]);
        this->minWidth = colPos[colCount];
        this->minHeight = rowPos[rowCount];
    }
};

// The root table of a window; responsive mode 1 searches the scale by the window's width.
template <class W>
class LGUILayoutRootTableTemplate : public LGUILayoutTableTemplate<W> {
    using Cell = LGUILayoutCellTemplate<W>;

public:
    explicit LGUILayoutRootTableTemplate(W* w, int mode = 0) : LGUILayoutTableTemplate<W>(w), responsiveMode(mode) {}
    double GetDefaultResponsiveWidthScale(W& window, int width) override
    {
        // Other modes start at the top scale whatever the width, and step down if the table does
        // not fit.
        if (responsiveMode != 1) return 2.0;
        return LGUILayoutTableTemplate<W>::GetDefaultResponsiveWidthScale(window, width);
    }
    Cell* Duplicate() const override
    {
        auto* t = new LGUILayoutRootTableTemplate(this->window, responsiveMode);
        this->CopyTableTo(*t);
        return t;
    }
    int responsiveMode;
};

// A table of one row: every added cell joins it.
template <class W>
class LGUILayoutHBoxTemplate : public LGUILayoutTableTemplate<W> {
    using Base = LGUILayoutTableTemplate<W>;
    using Cell = LGUILayoutCellTemplate<W>;

public:
    explicit LGUILayoutHBoxTemplate(W* w) : Base(w) {}
    // The row joins the list at once and stays open, so the box can be measured and still take
    // more cells.
    void StartRow() override
    {
        if (this->openRow) return;
        this->openRow = new LGUILayoutHorizontalTemplate<W>(this->window);
        this->AppendRow(this->openRow);
    }
    // Must do nothing: the base method would append the listed row again and link it to itself.
    void EndRow() override {}
    Cell* Duplicate() const override
    {
        auto* t = new LGUILayoutHBoxTemplate(this->window);
        this->CopyTableTo(*t);
        return t;
    }
};

// A table with one cell per row.
template <class W>
class LGUILayoutVerticalTemplate : public LGUILayoutTableTemplate<W> {
    using Base = LGUILayoutTableTemplate<W>;
    using Cell = LGUILayoutCellTemplate<W>;

public:
    explicit LGUILayoutVerticalTemplate(W* w) : Base(w) {}
    Cell* AddCell(Cell* cell) override
    {
        // A row opened through StartRow goes in first, which keeps the order of the calls.
        this->EndRow();
        if (!cell) cell = new LGUILayoutSpacerTemplate<W>(0, 0, 0, 0);
        auto* row = new LGUILayoutHorizontalTemplate<W>(this->window);
        row->Append(cell);
        cell->bSelfMeasuring = false;
        this->AppendRow(row);
        return cell;
    }
    Cell* AddVSpaceRowElastic(int height, int weight)
    {
        return AddCell(new LGUILayoutSpacerTemplate<W>(0, height, 100, weight));
    }
    Cell* Duplicate() const override
    {
        auto* t = new LGUILayoutVerticalTemplate(this->window);
        this->CopyTableTo(*t);
        return t;
    }
};

// Works as its base does; Duplicate is overridden so that a copy keeps this type.
template <class W>
class LGUILayoutVBoxTemplate : public LGUILayoutVerticalTemplate<W> {
    using Cell = LGUILayoutCellTemplate<W>;

public:
    explicit LGUILayoutVBoxTemplate(W* w) : LGUILayoutVerticalTemplate<W>(w) {}
    Cell* Duplicate() const override
    {
        auto* t = new LGUILayoutVBoxTemplate(this->window);
        this->CopyTableTo(*t);
        return t;
    }
};
