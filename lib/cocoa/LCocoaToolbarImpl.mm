#import "cocoa/LCocoaToolbarImpl.h"

#import "LPlatformToolbar.h"
#import "cocoa/LCocoaDropDownButton.h"
#import "cocoa/LCocoaToolbarItemImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LMacWindowManager.h"
#include "gui/LGuiIcon.h"
#include "gui/LWindow.h"

namespace {

NSString* LCocoaToolbarText(const char* text)
{
    NSString* s = text ? [NSString stringWithUTF8String:text] : nil;
    return s ? s : @"";
}

}  // namespace

@implementation LCocoaToolbarImpl

- (instancetype)initWithWindow:(LWindow*)window toolbarID:(const char*)identifier
{
    if (!(self = [super init])) return nil;
    pWindow = window;
    arrItems = [[NSMutableArray alloc] init];
    tlbr = [[LPlatformToolbar alloc] initWithIdentifier:LCocoaToolbarText(identifier)];
    [tlbr setDelegate:self];
    [tlbr setAllowsUserCustomization:NO];
    [tlbr setAutosavesConfiguration:NO];
    [tlbr setDisplayMode:NSToolbarDisplayModeIconOnly];
    return self;
}

- (void)dealloc
{
    [tlbr setDelegate:nil];
    [tlbr release];
    [arrItems release];
    [super dealloc];
}

- (LPlatformToolbar*)toolbar
{
    return tlbr;
}
- (NSArray*)madeItems
{
    return arrItems;
}
- (void)setItems:(const LVector<LToolBar::ToolBarItem*>*)items
{
    pItems = items;
}
- (const LVector<LToolBar::ToolBarItem*>*)items
{
    return pItems;
}

- (BOOL)isWindowLive
{
    return pWindow != nullptr && pWindow->IsWindowValid() && [pWindow->contentView window] != nil;
}

- (void)createItems
{
    if (pItems == nullptr || pItems->size == 0 || ![self isWindowLive]) return;
    NSWindow* window = [pWindow->contentView window];
    if ([window lpToolbar] != tlbr) [window lpSetToolbar:tlbr];
    [arrItems removeAllObjects];
    NSInteger at = 0;
    for (size_t i = 0; i < pItems->size; ++i) {
        NSToolbarItem* item = [self createItem:(int)i];
        if (item == nil) {
            const LToolBar::ToolBarItem* e = (*pItems)[i];
            if (e && e->type == LToolBar::kTypeFlexibleSpace)
                [tlbr insertItemWithItemIdentifier:NSToolbarFlexibleSpaceItemIdentifier atIndex:at++];
            continue;
        }
        [arrItems addObject:item];
        [tlbr insertItemWithItemIdentifier:[item itemIdentifier] atIndex:at++];
    }
    if ([tlbr isVisible]) {
        [tlbr setVisible:NO];
        [tlbr setVisible:YES];
    }
}

- (void)resetItems
{
    while ([[tlbr items] count] > 0)
        [tlbr removeItemAtIndex:0];
}

- (void)showToolbar:(BOOL)show
{
    [tlbr setVisible:show];
    if (pWindow == nullptr) return;
    NSWindow* window = [pWindow->contentView window];
    id controller = [window delegate];
    if (window && [controller respondsToSelector:@selector(relayoutControls)]) [controller relayoutControls];
}

- (BOOL)isToolbarVisible
{
    return [tlbr isVisible];
}

- (NSToolbarItem*)itemWithCommand:(int)command
{
    for (NSToolbarItem* item in [tlbr items])
        if ([item isKindOfClass:[LCocoaToolbarItemImpl class]] && [(LCocoaToolbarItemImpl*)item commandID] == command)
            return item;
    return nil;
}

- (void)enableItem:(int)command isEnabled:(BOOL)enabled
{
    NSToolbarItem* item = [self itemWithCommand:command];
    if (item == nil) return;
    [item setEnabled:enabled];
    [item validate];
}

- (BOOL)isItemEnabled:(int)command
{
    NSToolbarItem* item = [self itemWithCommand:command];
    return item ? [item isEnabled] : NO;
}

- (BOOL)isItemVisible:(int)command
{
    return [self itemWithCommand:command] != nil;
}

- (void)showItem:(int)command isVisible:(BOOL)visible
{
    NSArray* current = [tlbr items];
    for (NSUInteger i = 0; i < [current count]; ++i) {
        NSToolbarItem* item = [current objectAtIndex:i];
        if ([item isKindOfClass:[LCocoaToolbarItemImpl class]] && [(LCocoaToolbarItemImpl*)item commandID] == command) {
            if (!visible) [tlbr removeItemAtIndex:(NSInteger)i];
            return;
        }
    }
    if (!visible || pItems == nullptr) return;
    NSInteger p = 0;
    for (size_t i = 0; i < pItems->size; ++i) {
        const LToolBar::ToolBarItem* e = (*pItems)[i];
        if (e && e->command == command) {
            NSToolbarItem* item = [self createItem:(int)i];
            if (item == nil) return;
            [arrItems addObject:item];
            NSInteger n = (NSInteger)[[tlbr items] count];
            [tlbr insertItemWithItemIdentifier:[item itemIdentifier] atIndex:p < n ? p : n];
            return;
        }
        if (![[self getItemIdentifier:(int)i] isEqualToString:NSToolbarSeparatorItemIdentifier]) p++;
    }
}

- (void)setItemLabel:(int)command label:(const char*)label
{
    NSToolbarItem* item = [self itemWithCommand:command];
    if (item) [(LCocoaToolbarItemImpl*)item setItemString:LCocoaToolbarText(label)];
    [(LPlatformToolbarView*)[tlbr toolbarView] layoutItems];
}

- (void)setItemIcon:(int)command icon:(int)iconID
{
    NSToolbarItem* item = [self itemWithCommand:command];
    if (item) [(LCocoaToolbarItemImpl*)item setIconID:iconID];
}

- (void)setItemTooltip:(int)command toolTip:(const char*)text
{
    NSToolbarItem* item = [self itemWithCommand:command];
    if (item == nil) return;
    NSString* tip = LCocoaToolbarText(text);
    [item setToolTip:tip];
    if ([item isKindOfClass:[LCocoaToolbarItemImpl class]]) [[(LCocoaToolbarItemImpl*)item button] setToolTip:tip];
}

- (void)setToolbarItemIcon:(NSToolbarItem*)item icon:(int)iconID
{
    LGuiIcon icon(iconID);
    [item setImage:icon.image];
}

- (void)selectItem:(int)command isSelected:(BOOL)selected
{
    NSToolbarItem* item = [self itemWithCommand:command];
    if (item == nil) return;
    [tlbr setSelectedItemIdentifier:[item itemIdentifier]];
    if ([item isKindOfClass:[LCocoaToolbarItemImpl class]])
        [[(LCocoaToolbarItemImpl*)item button] setState:selected ? NSOnState : NSOffState];
    [[item view] setNeedsDisplay:YES];
}

- (BOOL)isItemSelected:(int)command
{
    NSToolbarItem* item = [self itemWithCommand:command];
    return item && [[item itemIdentifier] isEqualToString:[tlbr selectedItemIdentifier]];
}

- (void)setDropDownCommand:(int)command dropDownCommand:(int)dropDownCommand
{
    NSToolbarItem* item = [self itemWithCommand:command];
    if (![item isKindOfClass:[LCocoaToolbarItemImpl class]]) return;
    NSButton* button = [(LCocoaToolbarItemImpl*)item button];
    if ([button isKindOfClass:[LCocoaDropDownButton class]]) [(LCocoaDropDownButton*)button setDropDownCommand:dropDownCommand];
}

- (NSRect)getDropDownItemBounds:(int)command
{
    NSToolbarItem* item = [self itemWithCommand:command];
    NSView* view = [item view];
    if (view == nil || [view isHidden] || pWindow == nullptr || pWindow->contentView == nil || [view window] == nil)
        return NSZeroRect;  // no item, or one in the overflow menu
    // The bar lies inside the content view here, so the item's own rectangle is its place.
    return [view convertRect:[view bounds] toView:pWindow->contentView];
}

- (void)destroyToolbar
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [self resetItems];
    [tlbr setDelegate:nil];
    NSWindow* window = pWindow ? [pWindow->contentView window] : nil;
    if (window && [window lpToolbar] == tlbr) [window lpSetToolbar:nil];
    [pool drain];
    [tlbr release];
    tlbr = nil;
}

- (NSString*)getItemIdentifier:(int)position
{
    if (pItems == nullptr || position < 0 || (size_t)position >= pItems->size) return nil;
    const LToolBar::ToolBarItem* e = (*pItems)[(size_t)position];
    if (e == nullptr) return nil;
    if (e->type == LToolBar::kTypeFlexibleSpace) return NSToolbarFlexibleSpaceItemIdentifier;
    if (e->type == LToolBar::kTypeSeparator) return NSToolbarSeparatorItemIdentifier;
    return [NSString stringWithFormat:@"%@_%@_%d", [tlbr identifier], LCocoaToolbarText(e->label), e -> command];
}

- (NSToolbarItem*)createItem:(int)position
{
    if (pItems == nullptr || position < 0 || (size_t)position >= pItems->size) return nil;
    const LToolBar::ToolBarItem* e = (*pItems)[(size_t)position];
    if (e == nullptr || e->type == LToolBar::kTypeSeparator || e->type == LToolBar::kTypeFlexibleSpace) return nil;
    NSButton* button;
    if (LCocoaToolbarTypeIsDropDown(e->type)) {
        BOOL whole = LCocoaToolbarTypeIsDropDownWhole(e->type);
        LCocoaDropDownButton* b =
            [[LCocoaDropDownButton alloc] initWithFrame:NSMakeRect(0, 0, whole ? 58 : 65, 42)
                                                   type:whole];
        [b updateColors];
        button = b;
    } else {
        button = [[NSButton alloc] initWithFrame:NSMakeRect(0, 0, 48, 42)];
    }
    [button autorelease];
    LCocoaToolbarItemImpl* item = [[[LCocoaToolbarItemImpl alloc] initWithButton:button
                                                                  itemIdentifier:[self getItemIdentifier:position]
                                                                         forItem:e
                                                                          window:pWindow] autorelease];
    if (item == nil) return nil;
    [item setIconID:e->icon];
    [item setItemString:LCocoaToolbarText(e->label)];
    NSString* tip = LCocoaToolbarText(e->tooltip);
    [item setToolTip:tip];
    if ([tip length]) [button setToolTip:tip];
    [item setCommandID:e->command];
    [button setTag:e->command];
    [button setTarget:self];
    [button setAction:@selector(handleItemClick:)];
    NSMenuItem* menuForm = [[[NSMenuItem alloc] initWithTitle:LCocoaToolbarText(e->label)
                                                       action:@selector(handleItemClick:)
                                                keyEquivalent:@""] autorelease];
    [menuForm setTarget:self];
    [menuForm setTag:e->command];
    [menuForm setEnabled:YES];
    [item setMenuFormRepresentation:menuForm];
    return item;
}

- (void)handleItemClick:(id)sender
{
    if (![self isWindowLive]) return;
    if ([sender respondsToSelector:@selector(isEnabled)] && ![sender isEnabled]) return;
    NSView* content = pWindow->contentView;
    // The content view may refuse to be first responder (this platform then keeps the field
    // editor): the window itself takes over, which ends the editing just the same.
    NSWindow* window = [content window];
    if (![window makeFirstResponder:content]) [window makeFirstResponder:nil];
    int command = -1;
    if ([sender isKindOfClass:[LCocoaDropDownButton class]]) {
        LCocoaDropDownButton* b = (LCocoaDropDownButton*)sender;
        command = [b isSplitTypeArrowClicked] ? [b dropDownCommand] : (int)[b tag];
    } else if ([sender isKindOfClass:[NSButton class]] || [sender isKindOfClass:[NSMenuItem class]]) {
        command = (int)[sender tag];
    }
    NSView* from = [sender isKindOfClass:[NSView class]] ? (NSView*)sender : content;
    [from sendCommand:command toWindow:pWindow];
}

// ---- The toolbar's delegate ----

- (NSToolbarItem*)toolbar:(NSToolbar*)toolbar itemForItemIdentifier:(NSString*)ident willBeInsertedIntoToolbar:(BOOL)flag
{
    for (NSToolbarItem* item in arrItems)
        if ([[item itemIdentifier] isEqualToString:ident]) return item;
    return nil;
}

- (NSArray*)toolbarDefaultItemIdentifiers:(NSToolbar*)toolbar
{
    return nil;
}

- (NSArray*)toolbarAllowedItemIdentifiers:(NSToolbar*)toolbar
{
    if ([arrItems count] == 0) return nil;
    NSMutableArray* ids = [NSMutableArray array];
    for (NSToolbarItem* item in arrItems)
        [ids addObject:[item itemIdentifier]];
    return ids;
}

- (NSArray*)toolbarSelectableItemIdentifiers:(NSToolbar*)toolbar
{
    NSMutableArray* ids = [NSMutableArray array];
    for (NSToolbarItem* item in arrItems) {
        if (![item isKindOfClass:[LCocoaToolbarItemImpl class]]) continue;
        const LToolBar::ToolBarItem* e = [(LCocoaToolbarItemImpl*)item entry];
        if (e && LCocoaToolbarTypeIsSelectable(e->type)) [ids addObject:[item itemIdentifier]];
    }
    return ids;
}

- (void)toolbarDidRemoveItem:(NSNotification*)note
{
    id item = [[note userInfo] objectForKey:@"item"];
    if ([item isKindOfClass:[LCocoaToolbarItemImpl class]] && [arrItems containsObject:item]) [arrItems removeObject:item];
}

- (BOOL)validateToolbarItem:(NSToolbarItem*)item
{
    return [item isKindOfClass:[LCocoaToolbarItemImpl class]] ? [item isEnabled] : NO;
}

@end
