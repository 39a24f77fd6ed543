// LCocoaTextManagerImpl: lays out, measures and draws a piece of text with one AppKit text
// system (layout manager, text storage, text container) and a paragraph style, in the paint
// context's font, colours and decorations, placed by a text format in a box (top-left
// coordinates).
//
// A paint context that has its own drawing surface (cg) is handed to the drawing layer's text
// (gui/LPaintTextLayout.h), which draws into that surface and measures what it draws; AppKit
// cannot draw into it. Otherwise the text is drawn into the current graphics context (a flipped
// view's focus, or a bitmap's context) and measured by AppKit.
//
// One shared instance serves the main thread; another thread makes its own instance per call
// (initWithPaintData:) and releases it. GNUstep's text system is not safe beside the main
// thread's: another thread's AppKit call runs on the main thread (LPlatformMainQueueSync, into
// the caller's graphics context) while the caller waits, so the main thread must be running
// its loop. The drawing layer's route runs on the calling thread.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

#include "gui/LDrawTextFormat.h"
#include "gui/LGuiColor.h"

class LPaintContext;

@interface LCocoaTextManagerImpl : NSObject {
@private
    NSLayoutManager* layoutManager;
    NSTextStorage* textStorage;
    NSTextContainer* textContainer;
    NSPoint originPoint;
    double dOriginPointOffset;
    NSString* nszText;
    NSMutableParagraphStyle* paragraphStyle;
    NSSize nsSizeContainer;
    LPaintContext* ppd;  // not owned; may be null
    bool bIsTransparent;
}
+ (LCocoaTextManagerImpl*)sharedTextManager;
- (instancetype)initWithPaintData:(LPaintContext*)context;
- (instancetype)init;

- (void)drawText:(NSString*)text
    withPaintData:(LPaintContext*)context
       textFormat:(LDrawTextFormat)format
           inRect:(LBoundingBox2T<float>)rect
       background:(bool)transparent;
- (NSSize)measureText:(NSString*)text
        withPaintData:(LPaintContext*)context
           textFormat:(LDrawTextFormat)format
               inRect:(LBoundingBox2T<float>)rect;

// The steps, also sent to itself.
- (void)setText:(NSString*)text;
- (void)setPaintData:(LPaintContext*)context;
- (void)setBoundingRect:(NSRect)rect;
- (void)setFormat:(LDrawTextFormat)format;
- (void)setTransparentBackground:(bool)transparent;
- (void)updateFont;
- (NSSize)measure;
- (void)draw;
- (void)trimText:(int)mode;
- (NSFont*)getTextStorageFont;
- (void)setTextStorageFont:(NSFont*)font;
// The paint context's font as an AppKit font (the argument is not used).
- (NSFont*)getCocoaFont:(id)unused;
- (void)setTextStorageForegroundColor:(const LGuiColorAlpha*)colour;
- (NSSize)getTextContainerSize;
- (void)setTextContainerSize:(NSSize)size;
- (NSFont*)createFontFromFont:(NSFont*)font withSize:(CGFloat)size;
// The vertical offset the last format gave, and the text as laid out after trimming (for tests).
- (double)originOffset;
- (NSString*)laidOutText;
@end
