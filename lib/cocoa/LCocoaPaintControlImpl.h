// LCocoaPaintControlImpl: the base view hosting one painted control (LPaintControl) of the
// framework. Forwards drawing, size changes (in device pixels: int(points x backing scale +
// 0.5), of the enclosing scroll view when it is one's document view), showing and hiding; mouse
// and keys come through LCocoaViewBase. The paint control is borrowed and detaches itself with
// setPaintControl: NULL.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import "cocoa/LCocoaViewBase.h"

class LPaintControl;

@interface LCocoaPaintControlImpl : LCocoaViewBase {
@private
    LPaintControl* pPaintControl;  // not owned
    NSImage* imgLayer;             // owned copy, nil at creation
    unsigned char enabled;         // YES at creation
    BOOL _ignoresMouseEvents;      // NO at creation
    int64_t tag;
}
- (instancetype)initWithRect:(NSRect)frame cid:(intptr_t)controlId llibWindow:(LMacWindow*)window;
- (void)setPaintControl:(LPaintControl*)control;
- (LPaintControl*)paintControl;
- (void)setIgnoresMouseEvents:(BOOL)ignore;
- (BOOL)ignoresMouseEvents;
- (void)setEnabled:(BOOL)enable;
- (BOOL)isEnabled;
- (NSInteger)tag;
- (void)setTag:(NSInteger)value;
// Recomputes the pixel size; calls EvSize() only when it changed.
- (void)updatePaintControlSize;
- (void)updateLayerWithImage:(NSImage*)image width:(int)width height:(int)height alpha:(int)alpha;
- (void)handleFrameChange:(NSNotification*)note;
@end
