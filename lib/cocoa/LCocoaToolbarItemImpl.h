// LCocoaToolbarItemImpl: a toolbar item made from one entry of the framework's toolbar table:
// its view is a button with the entry's icon above the entry's label in small text. Plain
// entries get a push button, drop-down entries an LCocoaDropDownButton (split or whole). A
// long label widens the item and its button. Main thread only.
#pragma once

#import <AppKit/AppKit.h>

#include "gui/LToolBar.h"

class LWindow;

@interface LCocoaToolbarItemImpl : NSToolbarItem {
@private
    NSView* itemView;
    NSFont* labelFont;
    const LToolBar::ToolBarItem* pItem;
    NSButton* itemButton;
    NSTextField* itemLabel;
    BOOL bDropDown;
    BOOL bDropDownWhole;
    BOOL bItemEnabled;
    int _commandID;
    int _iconID;
}
- (instancetype)initWithButton:(NSButton*)button
                itemIdentifier:(NSString*)identifier
                       forItem:(const LToolBar::ToolBarItem*)item
                        window:(LWindow*)window;
- (void)setItemString:(NSString*)text;
- (NSString*)itemString;
- (void)setIconID:(int)iconID;
- (int)iconID;
- (void)setCommandID:(int)commandID;
- (int)commandID;
- (NSButton*)button;
- (BOOL)isDropDown;
- (BOOL)isDropDownWhole;
- (const LToolBar::ToolBarItem*)entry;
@end

// Entry kinds as the items treat them.
bool LCocoaToolbarTypeIsDropDown(unsigned type);
bool LCocoaToolbarTypeIsDropDownWhole(unsigned type);
bool LCocoaToolbarTypeIsSelectable(unsigned type);
bool LCocoaToolbarTypeIsHighlighting(unsigned type);
// The button's width in points for an entry kind: 65 split, 58 whole, 48 plain.
int LCocoaToolbarButtonWidth(unsigned type);
