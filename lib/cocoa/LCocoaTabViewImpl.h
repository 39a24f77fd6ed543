// LCocoaTabViewImpl: the tab control, its own delegate. Pages are views of the window; a page
// view carries its tab item under kTabViewItemKey. The selecting command goes before a tab is
// selected, the selected command after (-1: none). Flipped; tag is the control id.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <AppKit/AppKit.h>

class LWindow;

@interface LCocoaTabViewItemImpl : NSTabViewItem
@end

@interface LCocoaTabViewImpl : NSTabView {
@private
    LWindow* pWindow;  // not owned
    int iSelectingCmd;
    int iSelectedCmd;
    long long tag;
}
- (instancetype)initWithRect:(NSRect)frame cid:(int)cid llibWindow:(LWindow*)window;
- (void)addTab:(const char*)label;
- (void)insertTab:(const char*)label atIndex:(int)index;
- (void)addTab:(const char*)label withPage:(NSView*)page;
- (void)insertTab:(const char*)label withPage:(NSView*)page atIndex:(int)index;
- (void)removeTab:(int)index;
- (int)getCurrentTab;                   // -1 when none
- (void)selectTab:(int)index;           // past the last: the last; nothing without tabs
- (const char*)getTabLabel:(int)index;  // "" for an index no tab has
- (void)setTab:(int)index label:(const char*)label;
- (int)count;
- (int)getTabHeight;
- (void)setSelectedCmd:(int)command;
- (int)selectedCmd;
- (void)setSelectingCmd:(int)command;
- (int)selectingCmd;
- (NSInteger)tag;
- (void)setTag:(NSInteger)value;
@end
