#include "gui/LScrollView.h"

#import <AppKit/AppKit.h>

#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCocoaViewBase.h"
#import "cocoa/LCustomCocoaScrollView.h"
#include "gui/LWindow.h"

namespace {

// A library scroll view holding a library document view, or nil.
LCustomCocoaScrollView* LibraryPair(NSView* view)
{
    if (![view isKindOfClass:[LCustomCocoaScrollView class]]) return nil;
    LCustomCocoaScrollView* sv = (LCustomCocoaScrollView*)view;
    if (![sv hasSubView] || ![[sv documentView] isKindOfClass:[LCocoaViewBase class]]) return nil;
    return sv;
}

}  // namespace

LScrollView::~LScrollView() { Detach(); }

void LScrollView::Detach()
{
    if (scrollView && [scrollView isKindOfClass:[LCustomCocoaScrollView class]] &&
        [(LCustomCocoaScrollView*)scrollView llibScrollView] == this)
        [(LCustomCocoaScrollView*)scrollView setLlibScrollView:NULL];
    pWindow = nullptr;
    scrollView = nullptr;
    documentView = nullptr;
}

double LScrollView::Scale() const { return pWindow ? pWindow->GetBackingScaleFactor() : 1.0; }

void LScrollView::Init(LWindow& window, NSView* sv, NSView* doc)
{
    if (scrollView || !window.contentView || [sv superview] != window.contentView) return;
    LCustomCocoaScrollView* pair = LibraryPair(sv);
    if (!pair || [pair documentView] != doc) return;
    pWindow = &window;
    scrollView = pair;
    documentView = doc;
    [pair setLlibScrollView:this];
}

void LScrollView::Init(LWindow& window, int cid, int, int)
{
    if (scrollView || !window.contentView) return;
    pWindow = &window;
    NSView* existing = window.GetControlHandle(cid);
    if (LCustomCocoaScrollView* pair = LibraryPair(existing)) {
        scrollView = pair;
        documentView = [pair documentView];
        [pair setLlibScrollView:this];
        return;
    }
    LCustomCocoaScrollView* sv = [[LCustomCocoaScrollView alloc] initWithRect:[window.contentView frame] cid:cid];
    scrollView = sv;
    [sv setLlibScrollView:this];
    if (cid < 1) EmbedSubControl(0);
    [window.contentView addSubview:sv];
    [sv release];  // the window's view keeps it
}

void LScrollView::EmbedSubControl(int cid)
{
    if (!pWindow || !scrollView) return;
    NSView* doc = nil;
    if (cid < 1) {
        doc = [[[LCocoaPaintControlImpl alloc] initWithRect:NSMakeRect(0, 0, 500, 30)
                                                        cid:cid
                                                 llibWindow:pWindow] autorelease];
    } else {
        doc = pWindow->GetControlHandle(cid);
        if (![doc isKindOfClass:[LCocoaViewBase class]]) return;
        [[doc retain] autorelease];
        [doc removeFromSuperview];
    }
    [(LCustomCocoaScrollView*)scrollView setSubView:doc];
    documentView = doc;
}

void LScrollView::MoveScrollViewPixels(int x, int y, int w, int h)
{
    if (!pWindow || !scrollView) return;
    pWindow->MoveControlPixels(scrollView, x, y, w, h);
    double s = Scale();
    // At least the visible area: this platform's scrollers take room from the view, so the
    // view's own size would bring a scroller of its own.
    NSSize visible = [[scrollView contentView] frame].size;
    double dw = (contentWidth > w ? contentWidth : w) / s, dh = (contentHeight > h ? contentHeight : h) / s;
    if (contentWidth <= w) dw = visible.width;
    if (contentHeight <= h) dh = visible.height;
    [documentView setFrameSize:NSMakeSize(dw, dh)];
    [scrollView setNeedsDisplay:YES];
    [documentView setNeedsDisplay:YES];
}

void LScrollView::SetContentSize(int w, int h)
{
    if (!pWindow) return;
    contentWidth = w;
    contentHeight = h;
    if (!scrollView) return;
    double s = Scale();
    double dw = w / s, dh = h / s;
    // Twice: a scroller that the new size brings takes room from the visible area here.
    for (int pass = 0; pass < 2; pass++) {
        NSSize visible = [[scrollView contentView] frame].size;
        [documentView setFrameSize:NSMakeSize(dw > visible.width ? dw : visible.width,
                                              dh > visible.height ? dh : visible.height)];
        [scrollView tile];
    }
    [scrollView setNeedsDisplay:YES];
    [documentView setNeedsDisplay:YES];
}

void LScrollView::GetViewSize(int& x, int& y, int& w, int& h) const
{
    if (!scrollView) return;
    double s = Scale();
    NSRect f = [scrollView frame];
    x = (int)floor(f.origin.x * s + 0.5);
    y = (int)floor(f.origin.y * s + 0.5);
    w = (int)floor(f.size.width * s + 0.5);
    h = (int)floor(f.size.height * s + 0.5);
    if (pWindow && pWindow->bTopLevel) y += pWindow->GetToolBarHeightPixels();
}

int LScrollView::GetPageWidthPixels() const { return scrollView ? (int)([scrollView contentSize].width * Scale()) : 0; }

int LScrollView::GetPageHeightPixels() const
{
    return scrollView ? (int)([scrollView contentSize].height * Scale()) : 0;
}

int LScrollView::GetScrolledPositionHorizontalPixels() const
{
    return scrollView ? (int)([[scrollView contentView] bounds].origin.x * Scale()) : 0;
}

int LScrollView::GetScrolledPositionVerticalPixels() const
{
    return scrollView ? (int)([[scrollView contentView] bounds].origin.y * Scale()) : 0;
}

void LScrollView::ScrollVerticallyToPixels(int y)
{
    if (!scrollView) return;
    NSClipView* clip = [scrollView contentView];
    NSPoint p = NSMakePoint([clip bounds].origin.x, y / Scale());
    [clip scrollToPoint:[clip constrainScrollPoint:p]];
    [scrollView reflectScrolledClipView:clip];
}

bool LScrollView::IsVScrollVisible() const
{
    if (!scrollView) return false;
    NSClipView* clip = [scrollView contentView];
    if (!clip) return [documentView frame].size.height > 0;
    NSScroller* v = [scrollView hasVerticalScroller] ? [scrollView verticalScroller] : nil;
    return v && ![v isHidden] && [clip bounds].size.height < [documentView frame].size.height;
}

bool LScrollView::IsHScrollVisible() const
{
    if (!scrollView) return false;
    NSClipView* clip = [scrollView contentView];
    if (!clip) return [documentView frame].size.width > 0;
    NSScroller* h = [scrollView hasHorizontalScroller] ? [scrollView horizontalScroller] : nil;
    return h && ![h isHidden] && [clip bounds].size.width < [documentView frame].size.width;
}
