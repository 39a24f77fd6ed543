// Stand-ins for AppKit selectors that GNUstep 0.29 lacks, each the simplest form that keeps the
// caller's contract on X11. Prefixed names (lp...), so that nothing replaces a GNUstep method
// should GNUstep add one; callers use these names.
//
// Backing store: the scale is always 1 (X11 through GNUstep has no high-density backing), so
// the backing conversions answer their argument unchanged and the backing-aligned rectangle is
// each edge moved to the nearest whole pixel.
// Occlusion: a window is never occluded: visible while it is on screen and not miniaturised.
// Full screen: lpToggleFullScreen: toggles a maximised window: entering remembers the frame and
// gives the window its screen's visible frame; leaving restores the remembered frame. The
// delegate gets windowWillEnterFullScreen:/windowDidEnterFullScreen: (and the Exit pair) with
// an NSNotification whose object is the window, at once, when it implements them. The window's
// style mask is not changed (GNUstep has no full-screen style); ask lpIsInFullScreen instead.
// Main thread only.
#pragma once

#import <AppKit/AppKit.h>

// Same values as the platform's constants.
static const CGFloat LPlatformNoIntrinsicMetric = -1.0;
static const NSUInteger LPlatformWindowOcclusionStateVisible = 1u << 1;

@interface NSView (LPlatformStandIns)
- (CGFloat)lpBackingScaleFactor;  // 1
- (NSRect)lpConvertRectToBacking:(NSRect)rect;
- (NSRect)lpConvertRectFromBacking:(NSRect)rect;
- (NSPoint)lpConvertPointToBacking:(NSPoint)point;
- (NSPoint)lpConvertPointFromBacking:(NSPoint)point;
- (NSSize)lpConvertSizeToBacking:(NSSize)size;
- (NSSize)lpConvertSizeFromBacking:(NSSize)size;
// Each edge moved to the nearest whole pixel (options are accepted and ignored; every
// alignment rule of the platform gives this at scale 1 for "nearest"). Width and height never
// go below 0.
- (NSRect)lpBackingAlignedRect:(NSRect)rect options:(unsigned long long)options;
// A control's cell size ([[self cell] cellSize]) when it has a cell; otherwise
// {LPlatformNoIntrinsicMetric, LPlatformNoIntrinsicMetric}.
- (NSSize)lpIntrinsicContentSize;
@end

@interface NSWindow (LPlatformStandIns)
- (NSRect)lpConvertRectToBacking:(NSRect)rect;
- (NSRect)lpConvertRectFromBacking:(NSRect)rect;
- (NSRect)lpBackingAlignedRect:(NSRect)rect options:(unsigned long long)options;
// LPlatformWindowOcclusionStateVisible while visible and not miniaturised, else 0.
- (NSUInteger)lpOcclusionState;
- (void)lpToggleFullScreen:(id)sender;
- (BOOL)lpIsInFullScreen;
@end

@interface NSMenu (LPlatformStandIns)
// The size the menu takes when it opens (its menu view sized to fit), in points.
- (NSSize)lpSize;
@end

// Categories in a static library are linked only when something takes their object file in:
// every file that includes this header refers to it through this anchor.
#ifdef __cplusplus
extern "C"
#endif
    void
    LPlatformAppKitStandInsLinked(void);
__attribute__((used)) static void (*const kLPlatformAppKitStandInsLinkedAnchor)(void) = LPlatformAppKitStandInsLinked;
