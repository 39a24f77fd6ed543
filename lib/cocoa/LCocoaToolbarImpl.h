// LCocoaToolbarImpl: puts the framework's toolbar table (LToolBar) into the window's toolbar
// (LPlatformToolbar, this platform's stand-in for the AppKit toolbar). Each entry becomes an
// LCocoaToolbarItemImpl; separators take no place, the flexible space is the toolbar's own.
// Items are found, enabled and relabelled by command id; a click reaches the window as
// Command(command, 0) and EnableControls(). Customisation and autosave stay off: what is kept
// lives in the framework's settings. Main thread only.
#pragma once

#import <AppKit/AppKit.h>

#include "foundation/LVector.h"
#include "gui/LToolBar.h"

@class LPlatformToolbar;
class LWindow;

@interface LCocoaToolbarImpl : NSObject {
@private
    LPlatformToolbar* tlbr;
    LWindow* pWindow;
    const LVector<LToolBar::ToolBarItem*>* pItems;
    NSMutableArray* arrItems;
}
- (instancetype)initWithWindow:(LWindow*)window toolbarID:(const char*)identifier;
- (void)setItems:(const LVector<LToolBar::ToolBarItem*>*)items;
- (const LVector<LToolBar::ToolBarItem*>*)items;
- (void)createItems;
- (void)resetItems;
- (void)showToolbar:(BOOL)show;
- (BOOL)isToolbarVisible;
- (void)enableItem:(int)command isEnabled:(BOOL)enabled;
- (BOOL)isItemEnabled:(int)command;
- (BOOL)isItemVisible:(int)command;
- (void)showItem:(int)command isVisible:(BOOL)visible;
- (void)setItemLabel:(int)command label:(const char*)label;
- (void)setItemIcon:(int)command icon:(int)iconID;
- (void)setItemTooltip:(int)command toolTip:(const char*)text;
- (void)setToolbarItemIcon:(NSToolbarItem*)item icon:(int)iconID;
- (void)selectItem:(int)command isSelected:(BOOL)selected;
- (BOOL)isItemSelected:(int)command;
- (void)setDropDownCommand:(int)command dropDownCommand:(int)dropDownCommand;
// The item's rectangle in the content view's coordinates (points, flipped: y down from the
// top of the client area); the zero rectangle without such an item or its view.
- (NSRect)getDropDownItemBounds:(int)command;
- (void)destroyToolbar;
- (NSString*)getItemIdentifier:(int)position;
- (NSToolbarItem*)createItem:(int)position;
- (void)handleItemClick:(id)sender;
// The toolbar (tests).
- (LPlatformToolbar*)toolbar;
- (NSArray*)madeItems;
// The toolbar item with the command, or nil.
- (NSToolbarItem*)itemWithCommand:(int)command;
@end
