#import "cocoa/LCocoaToolbarItemImpl.h"

#include <math.h>

#import "cocoa/LCocoaDropDownButton.h"
#import "cocoa/LCocoaToolbarCheckItem.h"
#include "gui/LGuiIcon.h"

bool LCocoaToolbarTypeIsDropDown(unsigned t)
{
    return t == 3 || t == 8 || t == 9 || t == 11 || t == 16 || t == 17 || t == 18;
}
bool LCocoaToolbarTypeIsDropDownWhole(unsigned t) { return t == 9 || t == 16 || t == 18; }
bool LCocoaToolbarTypeIsSelectable(unsigned t) { return t == 7 || t == 8 || t == 9 || t == 14; }
bool LCocoaToolbarTypeIsHighlighting(unsigned t) { return t == 10 || t == 15 || t == 17 || t == 18; }

int LCocoaToolbarButtonWidth(unsigned t)
{
    if (LCocoaToolbarTypeIsDropDownWhole(t)) return 58;
    if (LCocoaToolbarTypeIsDropDown(t)) return 65;
    return 48;
}

namespace {
const CGFloat kLCocoaToolbarLabelHeight = 14;
}

@implementation LCocoaToolbarItemImpl

- (instancetype)initWithButton:(NSButton*)button
                itemIdentifier:(NSString*)identifier
                       forItem:(const LToolBar::ToolBarItem*)item
                        window:(LWindow*)window
{
    if (item == nullptr || button == nil) {
        [self release];
        return nil;
    }
    if (!(self = [super initWithItemIdentifier:identifier])) return nil;
    pItem = item;
    itemButton = [button retain];
    bItemEnabled = YES;
    [super setEnabled:YES];
    _commandID = -1;
    _iconID = -1;
    labelFont = [[NSFont labelFontOfSize:11] retain];
    bDropDownWhole = LCocoaToolbarTypeIsDropDownWhole(item->type);
    bDropDown = LCocoaToolbarTypeIsDropDown(item->type);
    NSSize b = [button frame].size;
    NSSize size = NSMakeSize(b.width, b.height + kLCocoaToolbarLabelHeight);
    [self setMinSize:size];
    [self setMaxSize:size];
    if (LCocoaToolbarTypeIsHighlighting(item->type)) {
        LCocoaToolbarCheckItem* v = [[LCocoaToolbarCheckItem alloc] initWithFrame:NSMakeRect(0, 0, size.width, size.height)];
        [v setBackgroundColor:[NSColor controlHighlightColor]];
        itemView = v;
    } else {
        itemView = [[NSView alloc] initWithFrame:NSMakeRect(0, 0, size.width, size.height)];
    }
    [self setView:itemView];
    [button setBordered:NO];
    [button setImagePosition:NSImageOnly];
    [button setButtonType:NSMomentaryChangeButton];
    // Toolbar buttons stay out of the window's key view loop, as the platform's toolbar keeps them.
    [button setRefusesFirstResponder:YES];
    // The item view is not flipped: the button sits above the label.
    [button setFrameOrigin:NSMakePoint(0, kLCocoaToolbarLabelHeight)];
    [itemView addSubview:button];
    [self setLabel:@""];
    itemLabel = [[NSTextField alloc] initWithFrame:NSMakeRect(0, 0, size.width, kLCocoaToolbarLabelHeight)];
    [itemLabel setFont:labelFont];
    [itemLabel setTextColor:[NSColor controlTextColor]];
    [itemLabel setAlignment:NSCenterTextAlignment];
    [itemLabel setBordered:NO];
    [itemLabel setDrawsBackground:NO];
    [itemLabel setBezeled:NO];
    [itemLabel setEditable:NO];
    [itemLabel setSelectable:NO];
    [itemView addSubview:itemLabel];
    return self;
}

- (void)dealloc
{
    [itemView release];
    [itemButton release];
    [itemLabel release];
    [labelFont release];
    [super dealloc];
}

- (void)setEnabled:(BOOL)enabled
{
    bItemEnabled = enabled;
    [super setEnabled:enabled];
    [itemButton setEnabled:enabled];
    [itemButton setNeedsDisplay:YES];
}

- (BOOL)isEnabled
{
    return bItemEnabled;
}

- (void)validate
{
    [super validate];
    [itemButton setEnabled:bItemEnabled];
    [itemButton setNeedsDisplay:YES];
    [[itemButton superview] setNeedsDisplay:YES];
}

- (void)setItemString:(NSString*)text
{
    if (text == nil) text = @"";
    [itemLabel setStringValue:text];
    CGFloat base = bDropDownWhole ? 58 : bDropDown ? 65
                                                   : 48;
    NSDictionary* attrs = [NSDictionary dictionaryWithObject:labelFont forKey:NSFontAttributeName];
    CGFloat width = ceil([text sizeWithAttributes:attrs].width) + 8;
    if (width < base) width = base;
    NSSize v = [itemView frame].size;
    [itemView setFrameSize:NSMakeSize(width, v.height)];
    [itemButton setFrameSize:NSMakeSize(width, [itemButton frame].size.height)];
    [itemLabel setFrame:NSMakeRect(0, 0, width, [itemLabel frame].size.height)];
    [self setMinSize:[itemView frame].size];
    [self setMaxSize:[itemView frame].size];
}

- (NSString*)itemString
{
    return [itemLabel stringValue];
}

- (void)setIconID:(int)iconID
{
    if (iconID == 0) return;
    _iconID = iconID;
    if (bDropDown && [itemButton isKindOfClass:[LCocoaDropDownButton class]]) {
        [(LCocoaDropDownButton*)itemButton setIconID:iconID];
        return;
    }
    LGuiIcon icon(iconID);
    if (icon.image) [itemButton setImage:icon.image];
}

- (int)iconID
{
    return _iconID;
}
- (void)setCommandID:(int)commandID
{
    _commandID = commandID;
}
- (int)commandID
{
    return _commandID;
}
- (NSButton*)button
{
    return itemButton;
}
- (BOOL)isDropDown
{
    return bDropDown;
}
- (BOOL)isDropDownWhole
{
    return bDropDownWhole;
}
- (const LToolBar::ToolBarItem*)entry
{
    return pItem;
}
- (BOOL)allowsDuplicatesInToolbar
{
    return NO;
}

@end
