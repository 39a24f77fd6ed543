// LScrollView: the framework's handle on a library scroll view (LCustomCocoaScrollView), its
// document view and a content size in pixels. Embedded windows with scrollers and scrollable
// painted controls use it. Every operation before Init does nothing and reports 0.
// Main thread; device pixels.
#pragma once

#include "gui/LGuiObjCTypes.h"

class LWindow;
#ifdef __OBJC__
@class NSScrollView;
#else
class NSScrollView;
#endif

class LScrollView {
public:
    LScrollView() {}
    virtual ~LScrollView();
    LScrollView(const LScrollView&) = delete;
    LScrollView& operator=(const LScrollView&) = delete;

    // Virtual operations, in this order.
    // Places the scroll view and keeps the document view at least as large as the view.
    virtual void MoveScrollViewPixels(int x, int y, int w, int h);
    // Called by the scroll view when its visible area moves while a scroller shows.
    virtual void UpdateScroll() {}

    // Adopts scrollView (a library scroll view directly in window's view) whose document view
    // is documentView, a library view. Nothing when already initialised or the pair does not fit.
    void Init(LWindow& window, NSView* scrollView, NSView* documentView);
    // Adopts the scroll view of control id, else makes one with window's view's frame (id < 1:
    // with a new painted-control view as its document view).
    void Init(LWindow& window, int id, int unused1, int unused2);
    // Makes control id (for id < 1 a new 500 x 30 point painted-control view) the document view.
    void EmbedSubControl(int id);
    void SetContentSize(int w, int h);
    void GetViewSize(int& x, int& y, int& w, int& h) const;
    int GetPageWidthPixels() const;
    int GetPageHeightPixels() const;
    int GetScrolledPositionHorizontalPixels() const;
    int GetScrolledPositionVerticalPixels() const;
    void ScrollVerticallyToPixels(int y);
    bool IsVScrollVisible() const;
    bool IsHScrollVisible() const;
    bool IsInitialised() const { return scrollView != nullptr; }
    // Forgets window, scroll view and document view (the scroll view is told first).
    void Detach();

    // Fields, in order.
    LWindow* pWindow = nullptr;
    int contentWidth = 0;
    int contentHeight = 0;
    NSScrollView* scrollView = nullptr;  // an LCustomCocoaScrollView; not owned
    NSView* documentView = nullptr;      // not owned

private:
    double Scale() const;
};
