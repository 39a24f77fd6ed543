#import "cocoa/LCocoaFrameworkCalls.h"

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaTooltipImpl.h"
#import "cocoa/LCocoaViewBase.h"
#include "gui/LWindowRegistry.h"

bool LCocoaWindowExists(const LCocoaWindow* window)
{
    return window != nullptr && LWindowRegistryContains(window);
}

bool LCocoaIsWindowLive(const LCocoaWindow* window)
{
    return LCocoaWindowExists(window) && window->IsWindowValid();
}

bool LCocoaIsWindowLiveForView(NSView* view, const LMacWindow* window)
{
    if (!LCocoaIsWindowLive(window)) return false;
    NSView* content = window->GetContentView();
    if (view == nil || content == nil) return false;
    return view == content || [view isDescendantOf:content];
}

LWindow* LCocoaWindowAttachedToView(NSView* view)
{
    LWindow* w = (LWindow*)(uintptr_t)[LAssociatedData getDataForObject:view withKey:&kAssociatedLWindowKey];
    return LCocoaWindowExists(w) ? w : nullptr;
}

void LCocoaWindowBubbleTipHide(LMacWindow* window)
{
    if (!LCocoaIsWindowLive(window)) return;
    LMacWindow::BubbleTip& tip = window->bubbleTip;
    tip.control = nullptr;
    if (tip.tipView != nil) [tip.tipView hide];
}

bool LCocoaWindowIsEmbedded(const LMacWindow* window)
{
    return LCocoaWindowExists(window) && !window->bTopLevel && window->pEmbedding != nullptr;
}

void LCocoaWindowUpdateScrollEmbeddedWindow(LMacWindow* window)
{
    if (!LCocoaWindowIsEmbedded(window)) return;
    if (window->bHasHorzScroller) window->EvScrollX(0);
    if (LCocoaWindowExists(window) && window->bHasVertScroller) window->EvScrollY(0);
}

void LCocoaCoolButtonCustomDraw(LCoolButtonContainer* container, int tag, NSGraphicsContext* context, NSRect dirty)
{
    if (container) container->EvCoolButtonCustomDraw(tag, context, dirty);
}
