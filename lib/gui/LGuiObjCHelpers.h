// Small Objective-C++ helpers of the window framework's own sources.
#pragma once

#import <AppKit/AppKit.h>

#include "gui/LGuiGeometry.h"

// The BOOL answer of a no-argument selector, NO when the object does not answer it (the back
// end's control classes are asked by name, so the framework needs none of their headers).
inline BOOL LGuiAskBool(id object, SEL sel)
{
    if (![object respondsToSelector:sel]) return NO;
    return ((BOOL(*)(id, SEL))[object methodForSelector:sel])(object, sel);
}

// A window's own enabled flag (the back end's windows keep one); other windows count as enabled.
inline BOOL LGuiWindowEnabled(NSWindow* window)
{
    if (!window) return NO;
    if ([window respondsToSelector:@selector(enabled)]) return LGuiAskBool(window, @selector(enabled));
    return YES;
}

// Point rectangles between AppKit's and the framework's form.
inline LRectReal LGuiRectFromNS(NSRect r) { return LRectReal{r.origin.x, r.origin.y, r.size.width, r.size.height}; }
inline NSRect LGuiRectToNS(const LRectReal& r) { return NSMakeRect(r.x, r.y, r.w, r.h); }
