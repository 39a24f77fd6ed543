// LCocoaVolumeSliderImpl: a track bar between a quiet and a loud icon. Its inner track bar
// sends the slider's id for every change. Flipped.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;
@class LCocoaTrackBarImpl;

@interface LCocoaVolumeSliderImpl : NSView {
@private
    LWindow* pWindow;            // not owned
    LCocoaTrackBarImpl* slider;  // owned
    NSImageView* viewVolMin;     // owned
    NSImageView* viewVolMax;     // owned
    long long tag;
}
- (instancetype)initWithRect:(NSRect)frame;
- (void)setID:(int)cid;  // before initializeControl:
- (void)initializeControl:(LWindow*)window iconVolMin:(int)quiet iconVolMax:(int)loud;
- (void)setLevel:(int)level;
- (int)level;
- (void)setMinLevel:(int)v;
- (int)minLevel;
- (void)setMaxLevel:(int)v;
- (int)maxLevel;
- (void)setEnabled:(unsigned char)enable;
- (CGFloat)minimumWidthPoints;
- (LCocoaTrackBarImpl*)trackBar;
- (NSInteger)tag;
- (void)setTag:(NSInteger)value;
@end
