// Cells of the table layout: the base cell, a control, a spacer and a row of cells.
//
// Sizes and positions are device pixels. The window type W is LWindow in the library (see
// LGUILayoutWindow.h); it must offer MoveControlPixels(id, x, y, w, h), ShowControl(id, bool),
// the character cell fields charWidthPixels and charHeightPixels, and a free function
// LGUILayoutControlIsVisible(const W&, int id).
#pragma once

#include <limits.h>

#include "foundation/LVector.h"

template <class W>
class LGUILayoutCellTemplate;

// Appends value at the end of list (nothing when the list cannot grow).
template <class T>
inline void LGUILayoutAppend(LVector<T>& list, const T& value)
{
    if (list.SetSize(list.size + 1)) list[list.size - 1] = value;
}

template <class W>
class LGUILayoutCellTemplate {
public:
    static constexpr int kUnlimited = INT_MAX;

    LGUILayoutCellTemplate() {}
    LGUILayoutCellTemplate(int minW, int minH, int wx, int wy, int ax, int ay)
        : minWidth(minW), minHeight(minH), weightX(wx), weightY(wy), alignX(ax), alignY(ay) {}
    virtual ~LGUILayoutCellTemplate() {}

    virtual void Measure() {}
    virtual double MeasureMinWidthResponsive(double)
    {
        Measure();
        return stepScale;
    }
    virtual void MeasureMinHeightForWidth(int) {}
    virtual void Layout(W&, int, int, int, int) {}
    virtual void SetVisible(W&, bool) {}
    virtual bool IsVisible(W&) const { return false; }
    virtual int GetCurrentWidthPixels() const { return 0; }
    virtual int GetCurrentHeightPixels() const { return 0; }
    virtual LGUILayoutCellTemplate* ChildCellGetById(int) { return nullptr; }
    virtual int IdGet() { return -1; }
    virtual void ChildCellsGetById(int, LVector<LGUILayoutCellTemplate*>&) {}
    virtual void GetAllControlIDs(LVector<int>&) {}
    virtual LGUILayoutCellTemplate* Duplicate() const = 0;
    // The first scale of the search: by the width in character cells of the window.
    virtual double GetDefaultResponsiveWidthScale(W& window, int width)
    {
        int c = (int)(window.charWidthPixels + 0.5f);
        if (c <= 0) return 0.3;
        int n = width / c;
        if (n <= 30) return 0.3;
        if (n <= 60) return 0.6;
        if (n <= 100) return 1.0;
        if (n <= 125) return 1.25;
        return 1.5;
    }

    // The largest size the cell takes: its maximum where it grows, else its minimum.
    int EffectiveMaxWidth() const { return weightX != 0 ? maxWidth : minWidth; }
    int EffectiveMaxHeight() const { return weightY != 0 ? maxHeight : minHeight; }

    // Fields, in order.
    int minWidth = 0, minHeight = 0;
    int weightX = 0, weightY = 0;
    int alignX = 0, alignY = 0;  // 0 start, 1 centre, 2 end
    int colSpan = 1, rowSpan = 1;
    int maxWidth = kUnlimited, maxHeight = kUnlimited;
    LGUILayoutCellTemplate* next = nullptr;  // the following cell of the same row
    double stepScale = 2.0;
    bool bSelfMeasuring = true;
    bool bInLayout = true;

protected:
    // Every field but next.
    void CopyCellFields(const LGUILayoutCellTemplate& o)
    {
        minWidth = o.minWidth;
        minHeight = o.minHeight;
        weightX = o.weightX;
        weightY = o.weightY;
        alignX = o.alignX;
        alignY = o.alignY;
        colSpan = o.colSpan;
        rowSpan = o.rowSpan;
        maxWidth = o.maxWidth;
        maxHeight = o.maxHeight;
        stepScale = o.stepScale;
        bSelfMeasuring = o.bSelfMeasuring;
        bInLayout = o.bInLayout;
    }
};

template <class W>
class LGUILayoutControlTemplate : public LGUILayoutCellTemplate<W> {
    using Cell = LGUILayoutCellTemplate<W>;

public:
    explicit LGUILayoutControlTemplate(int id) : controlId(id) {}

    void Layout(W& window, int x, int y, int w, int h) override { window.MoveControlPixels(controlId, x, y, w, h); }
    void SetVisible(W& window, bool visible) override { window.ShowControl(controlId, visible); }
    bool IsVisible(W& window) const override { return LGUILayoutControlIsVisible(window, controlId); }
    Cell* ChildCellGetById(int id) override { return id == controlId ? this : nullptr; }
    int IdGet() override { return controlId; }
    void ChildCellsGetById(int id, LVector<Cell*>& list) override
    {
        if (id == controlId) LGUILayoutAppend<Cell*>(list, this);
    }
    void GetAllControlIDs(LVector<int>& list) override { LGUILayoutAppend(list, controlId); }
    Cell* Duplicate() const override
    {
        auto* c = new LGUILayoutControlTemplate(controlId);
        c->CopyCellFields(*this);
        return c;
    }

    int controlId;
};

template <class W>
class LGUILayoutSpacerTemplate : public LGUILayoutCellTemplate<W> {
    using Cell = LGUILayoutCellTemplate<W>;

public:
    LGUILayoutSpacerTemplate() {}
    LGUILayoutSpacerTemplate(int minW, int minH, int wx, int wy) : Cell(minW, minH, wx, wy, 0, 0) {}

    Cell* Duplicate() const override
    {
        auto* c = new LGUILayoutSpacerTemplate();
        c->CopyCellFields(*this);
        return c;
    }
};

// One row of a table; owns its cells.
template <class W>
class LGUILayoutHorizontalTemplate {
    using Cell = LGUILayoutCellTemplate<W>;

public:
    explicit LGUILayoutHorizontalTemplate(W* w) : window(w) {}
    virtual ~LGUILayoutHorizontalTemplate()
    {
        while (firstCell) {
            Cell* n = firstCell->next;
            delete firstCell;
            firstCell = n;
        }
    }
    LGUILayoutHorizontalTemplate(const LGUILayoutHorizontalTemplate&) = delete;
    LGUILayoutHorizontalTemplate& operator=(const LGUILayoutHorizontalTemplate&) = delete;

    virtual void SetVisible(W& w, bool visible)
    {
        for (Cell* c = firstCell; c; c = c->next)
            c->SetVisible(w, visible);
    }
    virtual bool IsVisible(W& w) const
    {
        for (Cell* c = firstCell; c; c = c->next)
            if (c->IsVisible(w)) return true;
        return false;
    }
    virtual void Measure()
    {
        for (Cell* c = firstCell; c; c = c->next)
            if (c->bInLayout) c->Measure();
    }
    virtual void MeasureMinWidthResponsive(double scale)
    {
        for (Cell* c = firstCell; c; c = c->next)
            if (c->bInLayout) c->MeasureMinWidthResponsive(scale);
    }
    virtual LGUILayoutHorizontalTemplate* Duplicate() const
    {
        auto* row = new LGUILayoutHorizontalTemplate(window);
        for (Cell* c = firstCell; c; c = c->next)
            row->Append(c->Duplicate());
        return row;
    }

    void Append(Cell* cell)
    {
        cell->next = nullptr;
        Cell** at = &firstCell;
        while (*at)
            at = &(*at)->next;
        *at = cell;
    }

    LGUILayoutHorizontalTemplate* next = nullptr;  // the following row
    Cell* firstCell = nullptr;
    W* window;
};
