// LMacWindow: the views of embedded windows and the painted controls under them.
#include "gui/LMacWindow.h"

#import <AppKit/AppKit.h>

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCocoaWindowContentView.h"
#import "cocoa/LCustomCocoaScrollView.h"
#include "gui/LPaintControl.h"
#include "gui/LWindow.h"

NSView* LMacWindow::CreateEmbeddedWindow(LWindow& parent, bool hScroller, bool vScroller)
{
    if (contentView || !parent.contentView) return nil;
    LCocoaWindowContentView* view = nil;
    NSView* outer = nil;
    if (hScroller || vScroller) {
        LCustomCocoaScrollView* sv = [[LCustomCocoaScrollView alloc] initWithRect:NSZeroRect cid:-1];
        [sv setHasHorizontalScroller:hScroller ? YES : NO];
        [sv setHasVerticalScroller:vScroller ? YES : NO];
        NSSize size = [sv contentSize];
        view = [[LCocoaWindowContentView alloc] initWithRect:NSMakeRect(0, 0, size.width, size.height) llibWindow:this];
        [view setIsParentEmbeddedWindow:YES];
        [sv setSubView:view];
        [[sv contentView] setCopiesOnScroll:NO];
        outer = [sv autorelease];
    } else {
        view = [[LCocoaWindowContentView alloc] initWithRect:NSZeroRect llibWindow:this];
        [view setIsParentEmbeddedWindow:YES];
        outer = view;
    }
    [parent.contentView addSubview:outer];
    contentView = view;  // the alloc reference is ours until Destroy
    return view;
}

void LMacWindow::DestroyPaintControls(NSView* view)
{
    if (!view) return;
    NSMutableArray* pages = [NSMutableArray array];
    if ([view isKindOfClass:[NSTabView class]]) {
        for (NSTabViewItem* item in [(NSTabView*)view tabViewItems])
            if ([item view]) [pages addObject:[item view]];
        for (NSView* page in pages)
            DestroyPaintControls(page);
    }
    for (NSView* sub in [[[view subviews] copy] autorelease])
        if (![pages containsObject:sub]) DestroyPaintControls(sub);
    if ([view isKindOfClass:[LCocoaPaintControlImpl class]]) {
        LPaintControl* control = [(LCocoaPaintControlImpl*)view paintControl];
        if (control) control->DestroyPaintControl();
    }
}

void LMacWindow::UpdateScrollEmbeddedWindow()
{
    if (bTopLevel || !pEmbedding) return;
    if (bHasHorzScroller) EvScrollX(0);
    if (bHasVertScroller) EvScrollY(0);
}
