// LPaintControlScrollableTemplate: a painted control inside a library scroll view. The scroll
// view's document view is the paint view, as large as the content the subclass measures; the
// subclass draws and measures its content in PaintScrolled, in content pixels from the top left
// (the document view's own coordinates, so nothing is shifted by the scroll position).
// Objective-C++ only; main thread.
#pragma once

#import <AppKit/AppKit.h>

#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCustomCocoaScrollView.h"
#include "gui/LPaintControl.h"
#include "gui/LScrollView.h"
#include "gui/LWindow.h"

class LPaintControlPrePaintScrollable : public LPaintControlPrePaint {
public:
    // Draws the content (measureOnly false) or only measures it; height and width come back as
    // the content's size. width goes in as the visible width.
    virtual void PaintScrolled(LPaintContext& ctx, int& height, int& width, bool measureOnly) = 0;
};

template <class T>
class LPaintControlScrollableTemplate : public LScrollView, public T {
public:
    ~LPaintControlScrollableTemplate() override { T::DestroyPaintControl(); }

    // Binds to control id when it is a library scroll view whose document view is a paint view;
    // measures the content and sizes the document view to it.
    void Init(LWindow& window, int cid) override
    {
        NSView* v = window.GetControlHandle(cid);
        if (![v isKindOfClass:[LCustomCocoaScrollView class]]) return;
        NSView* doc = [(NSScrollView*)v documentView];
        if (![doc isKindOfClass:[LCocoaPaintControlImpl class]]) return;
        LScrollView::Init(window, v, doc);
        T::bScrolled = true;
        T::UpdateSize();
        T::Init(window, cid);
        int w = 0, h = 0;
        Measure(w, h);
        if (w > 0 && h > 0) SetMeasuredSize(w, h);
    }
    void MoveScrollViewPixels(int x, int y, int w, int h) override
    {
        LScrollView::MoveScrollViewPixels(x, y, w, h);
        T::width = w;
        T::height = h;
        int mw = 0, mh = 0;
        Measure(mw, mh);
        if (mw > 0 && mh > 0) SetMeasuredSize(mw, mh > h ? mh : h);
    }
    // The scroll position moved.
    void UpdateScroll() override
    {
        if (!T::pWindow || !scrollView) {
            T::scrollX = T::scrollY = 0;
            return;
        }
        NSPoint o = [[scrollView contentView] bounds].origin;
        T::scrollX = (int)(o.x * T::backingScale);
        T::scrollY = (int)(o.y * T::backingScale);
        T::Update();
    }
    int GetScrollOffsetX() override { return GetScrolledPositionHorizontalPixels(); }
    int GetScrollOffsetY() override { return GetScrolledPositionVerticalPixels(); }
    // Measures again; a content of any size 0 keeps the old content size.
    void Update()
    {
        int w = 0, h = 0;
        Measure(w, h);
        if (w == 0 || h == 0) return;
        SetMeasuredSize(w, h);
        T::Update();
    }
    void Update(int x, int y, int w, int h) { T::Update(x, y, w, h); }
    // The visible area in pixels: the control less a scroller that shows.
    int GetWidthPixels() const
    {
        int w = T::width;
        if (IsVScrollVisible()) w -= (int)([NSScroller scrollerWidth] * T::backingScale);
        return w;
    }
    int GetHeightPixels() const
    {
        int h = T::height;
        if (IsHScrollVisible()) h -= (int)([NSScroller scrollerWidth] * T::backingScale);
        return h;
    }
    void Prepaint(LPaintContext& ctx) override
    {
        int w = GetWidthPixels(), h = GetHeightPixels();
        this->PaintScrolled(ctx, h, w, false);
    }

    // Content as wide as the visible area follows it (a vertical scroller here takes room from
    // the view, which would otherwise bring a horizontal one).
    void SetMeasuredSize(int w, int h) { SetContentSize(w <= GetWidthPixels() ? 1 : w, h); }
    // The content's size as PaintScrolled measures it for the visible width.
    void Measure(int& w, int& h)
    {
        LPaintContext ctx;
        ctx.view = T::view;
        w = GetWidthPixels();
        h = 0;
        this->PaintScrolled(ctx, h, w, true);
    }
};
