#include "gui/LEmbeddedWindow.h"

#import <AppKit/AppKit.h>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaWindowContentView.h"
#import "cocoa/LCustomCocoaScrollView.h"
#import "cocoa/LMacWindowManager.h"
#include "gui/LCommandCodes.h"
#include "gui/LEmbeddedWindowLayout.h"

LEmbeddedWindow::LEmbeddedWindow()
{
    bTopLevel = false;
    pEmbedding = &scroll;
}

LEmbeddedWindow::~LEmbeddedWindow()
{
    if (contentView) Destroy();
    pEmbedding = nullptr;
}

void LEmbeddedWindow::CmHelp() { PostParentCommand(kCmdHelp); }

int LEmbeddedWindow::ScrollerWidthPixels() const
{
    // The room a vertical scroller takes here (with its separating line), not only its width.
    NSBorderType border = scroll.scrollView ? [scroll.scrollView borderType] : NSNoBorder;
    NSSize with = [NSScrollView frameSizeForContentSize:NSMakeSize(100, 100)
                                  hasHorizontalScroller:NO
                                    hasVerticalScroller:YES
                                             borderType:border];
    NSSize without = [NSScrollView frameSizeForContentSize:NSMakeSize(100, 100)
                                     hasHorizontalScroller:NO
                                       hasVerticalScroller:NO
                                                borderType:border];
    double room = with.width - without.width;
    if (room <= 0) room = [NSScroller scrollerWidthForControlSize:NSRegularControlSize];
    return (int)(GetBackingScaleFactor() * room);
}

void LEmbeddedWindow::EmbeddedWindowInitCommon(LWindow& parent)
{
    if (contentView) return;
    NSView* view = CreateEmbeddedWindow(parent, bHorzScroller, bVertScroller);
    if (!view) return;
    if (bHorzScroller || bVertScroller) {
        NSScrollView* enclosing = [view enclosingScrollView];
        if (![enclosing isKindOfClass:[LCustomCocoaScrollView class]]) return;
        scroll.Init(parent, enclosing, view);
    }
    if (!parent.bTopLevel && parent.pEmbedding && ![parent.contentView isOpaque]) bOpaque = false;
    if ([LAssociatedData getDataForObject:parent.contentView withKey:&kPaintBackgroundKey]) bOpaque = false;
    [(LCocoaWindowContentView*)view setOpaque:bOpaque ? YES : NO];

    NSWindow* window = [parent.contentView window];
    if (!window) return;
    id delegate = [window delegate];
    if (![delegate isKindOfClass:[LMacWindowManager class]]) return;
    cocoaWindow = window;
    windowManager = (LMacWindowManager*)delegate;  // the parent's; never released here
    [windowManager addEmbeddedWindow:this];
    [LAssociatedData setData:(uint64_t)(uintptr_t) static_cast<LWindow*>(this)
                   forObject:view
                     withKey:&kAssociatedLWindowKey];
    SetParent(&parent);
    pParent = &parent;
    charWidthPixels = [windowManager charWidthPixels];
    charHeightPixels = [windowManager charHeightPixels];
    charWidthPoints = [windowManager charWidthPoints];
    charHeightPoints = [windowManager charHeightPoints];
    PostCommand(kCmdWindowReady);
}

void LEmbeddedWindow::Init(LWindow& parent, int w, int h)
{
    EmbeddedWindowInitCommon(parent);
    MovePixels(0, 0, w, h);
    InitDialog();
    bInitialised = true;
    MovePixels(0, 0, w, h);
    EnableControls();
}

void LEmbeddedWindow::Init(LWindow& parent, const LDialogGenData& data)
{
    bCreatedFromTemplate = true;
    EmbeddedWindowInitCommon(parent);
    if (data.builder && contentView) data.builder(*this, 0, 0, false);
    double s = GetBackingScaleFactor();
    int width = (int)(data.width * s), height = (int)(data.height * s);
    if (rootTable.HasRows()) {
        rootTable.MeasureMinWidthResponsive(2.0);
        rootTable.MeasureMinHeightForWidth(rootTable.minWidth);
        if (rootTable.minWidth > width) width = rootTable.minWidth;
        int needed = rootTable.minHeight + GetBottomLayoutInset();
        if (needed > height) height = needed;
    }
    if (bHorzScroller || bVertScroller) SetContentSize(width, height);
    MovePixels(0, 0, width, height);
    InitDialog();
    bInitialised = true;
    MovePixels(0, 0, width, height);
    EnableControls();
}

void LEmbeddedWindow::MovePixels(int x, int y, int w, int h)
{
    if (!pParent || !contentView) return;
    int sw = ScrollerWidthPixels();
    bool scrolled = bHorzScroller || bVertScroller;
    if (scrolled) {
        scroll.MoveScrollViewPixels(x, y, w, h);
        bVertShown = bVertScroller && scroll.IsVScrollVisible();
        bHorzShown = bHorzScroller && scroll.IsHScrollVisible();
        if (bVertShown) w -= sw;
        if (bHorzShown) h -= sw;
    } else {
        pParent->MoveControlPixels(contentView, x, y, w, h);
    }
    if (!bInitialised) return;
    bNotLayingOut = false;
    LayoutControls(0, 0, w, h);
    if (scrolled) {
        bool vNow = bVertScroller && scroll.IsVScrollVisible();
        bool hNow = bHorzScroller && scroll.IsHScrollVisible();
        bool changed = LEmbeddedScrollerAdjust(bVertScroller, bVertShown, vNow, sw, w);
        changed = LEmbeddedScrollerAdjust(bHorzScroller, bHorzShown, hNow, sw, h) || changed;
        bVertShown = vNow;
        bHorzShown = hNow;
        if (changed) LayoutControls(0, 0, w, h);
    }
    bNotLayingOut = true;
}

void LEmbeddedWindow::SetContentSize(int w, int h)
{
    if (!contentView) return;
    if ((w == 0 || h == 0) && pParent) {
        int pw = 0, ph = 0;
        pParent->GetClientSize(pw, ph);
        if (w == 0) w = pw;
        if (h == 0) h = ph;
    }
    if (bHorzScroller || bVertScroller) {
        scroll.SetContentSize(w, h);
        return;
    }
    double s = GetBackingScaleFactor();
    [contentView setFrameSize:NSMakeSize(w / s, h / s)];
    [contentView setNeedsDisplay:YES];
}

void LEmbeddedWindow::GetContentSize(int& w, int& h) const
{
    if (bHorzScroller || bVertScroller) {
        w = scroll.contentWidth;
        h = scroll.contentHeight;
        return;
    }
    GetClientSize(w, h);
}

int LEmbeddedWindow::GetClientAreaWidth() const
{
    int x = 0, y = 0, w = 0, h = 0;
    if (bHorzScroller || bVertScroller)
        scroll.GetViewSize(x, y, w, h);
    else
        GetClientSize(w, h);
    return w;
}

int LEmbeddedWindow::GetClientAreaHeight() const
{
    int x = 0, y = 0, w = 0, h = 0;
    if (bHorzScroller || bVertScroller)
        scroll.GetViewSize(x, y, w, h);
    else
        GetClientSize(w, h);
    return h;
}

void LEmbeddedWindow::RelayoutWindow()
{
    if (!pParent || !bInitialised || !contentView) return;
    int w = 0, h = 0;
    if (bHorzScroller || bVertScroller) {
        w = scroll.GetPageWidthPixels();
        h = scroll.GetPageHeightPixels();
    } else {
        double s = GetBackingScaleFactor();
        NSRect b = [contentView bounds];
        w = (int)((int)b.size.width * s);
        h = (int)((int)b.size.height * s);
    }
    if (w > 0 || h > 0) LayoutControls(0, 0, w, h);
}

void LEmbeddedWindow::LayoutControls(int x, int y, int w, int h)
{
    if (!rootTable.HasRows()) return;
    int cw = 0, ch = 0;
    if (scroll.scrollView && scroll.documentView) {
        int vx = 0, vy = 0;
        scroll.GetViewSize(vx, vy, cw, ch);
    } else {
        GetClientSize(cw, ch);
    }
    rootTable.Layout(*this, x, y, w, h);
    LEmbeddedLayoutFit fit =
        LEmbeddedLayoutFitFor(cw, ch, w, h, rootTable.minWidth, rootTable.minHeight, ScrollerWidthPixels());
    if (fit.relayout) rootTable.Layout(*this, x, y, fit.availableWidth, fit.availableHeight);
    int newW = fit.contentWidth, newH = fit.contentHeight;
    int curW = 0, curH = 0;
    GetContentSize(curW, curH);
    if (newW != curW || newH != curH) SetContentSize(newW, newH);
}

void LEmbeddedWindow::EnableWindow(bool enable)
{
    NSView* view = (bHorzScroller || bVertScroller) ? (NSView*)scroll.scrollView : contentView;
    if (!view) return;
    EnableControl(view, enable);
}

void LEmbeddedWindow::Destroy()
{
    if (!contentView) return;
    bClosing = true;
    NSView* view = [[contentView retain] autorelease];
    NSWindow* window = [view window];
    if (window && [window firstResponder] && [[window firstResponder] isKindOfClass:[NSView class]] &&
        [(NSView*)[window firstResponder] isDescendantOf:view])
        [window makeFirstResponder:nil];
    DestroyDialog();
    [[NSNotificationCenter defaultCenter] postNotificationName:@"LMacWindowDestroyNotification" object:view];
    DestroyPaintControls(view);
    // In a scroll view the clip view keeps the document view: it lets go of it there.
    if (scroll.scrollView && [scroll.scrollView documentView] == view)
        [scroll.scrollView setDocumentView:nil];
    else
        [view removeFromSuperview];
    DestroyAttachedObjects();
    if (windowManager) [windowManager removeEmbeddedWindow:this];
    SetParent(nullptr);
    [LAssociatedData setDataDirect:nil forObject:view withKey:&kAssociatedParentWindowHandleKey];
    pParent = nullptr;
    if (scroll.scrollView) {
        [[scroll.scrollView retain] autorelease];
        [scroll.scrollView removeFromSuperview];
        scroll.Detach();
    }
    [LAssociatedData setData:0 forObject:view withKey:&kAssociatedLWindowKey];
    if ([view respondsToSelector:@selector(setLlibWindow:)]) [(LCocoaViewBase*)view setLlibWindow:NULL];
    [view release];  // the reference CreateEmbeddedWindow gave this object
    contentView = nullptr;
    bClosing = false;
    bInitialised = false;
    windowManager = nullptr;
    cocoaWindow = nullptr;
}
