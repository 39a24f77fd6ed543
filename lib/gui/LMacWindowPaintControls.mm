#import <AppKit/AppKit.h>

#import "cocoa/LCocoaPaintControlImpl.h"
#import "cocoa/LCustomCocoaScrollView.h"
#include "gui/LMacWindow.h"
#include "gui/LPaintControl.h"

NSView* LMacWindow::AddPaintControl(int cid, int x, int y, int w, int h, const LPaintControlFlags& flags)
{
    if (contentView == nil) return nil;
    NSRect frame = NSMakeRect(x, y, w, h);
    // Layer backing has no meaning here: the view always paints through its own surface.
    if (!flags.bHorzScrollBar && !flags.bVertScrollBar) {
        LCocoaPaintControlImpl* v = [[LCocoaPaintControlImpl alloc] initWithRect:frame cid:cid llibWindow:this];
        if (flags.bMouseTransparent) [v setIgnoresMouseEvents:YES];
        [contentView addSubview:v];
        [v release];
        return v;
    }
    LCustomCocoaScrollView* sv = [[LCustomCocoaScrollView alloc] initWithRect:frame cid:cid];
    [sv setHasHorizontalScroller:flags.bHorzScrollBar];
    [sv setHasVerticalScroller:flags.bVertScrollBar];
    NSSize inner = [sv contentSize];
    LCocoaPaintControlImpl* doc =
        [[LCocoaPaintControlImpl alloc] initWithRect:NSMakeRect(0, 0, inner.width, inner.height)
                                                 cid:-1
                                          llibWindow:this];
    if (flags.bMouseTransparent) [doc setIgnoresMouseEvents:YES];
    [sv setSubView:doc];
    [doc release];
    [[sv contentView] setCopiesOnScroll:NO];
    [contentView addSubview:sv];
    [sv release];
    return sv;
}

void LMacWindow::AddEditToolBar(int cid)
{
    LPaintControlFlags flags;
    AddPaintControl(cid, 0, -300, 500, 30, flags);
}
