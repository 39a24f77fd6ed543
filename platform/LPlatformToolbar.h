// A window toolbar for GNUstep: the part of NSToolbar the back end calls, with items that show
// their own views.
//
// GNUstep 0.29's NSToolbar lays its items out in back views of its own and never shows an
// item's custom view (setView:), so the items of this program would stay blank. This layer
// keeps NSToolbar's selectors and delegate questions and draws the bar itself:
// - LPlatformToolbar holds the identifier, the delegate (not retained), the items in order,
//   the visibility, the selected item and the customisation, autosave and display-mode flags
//   (stored; this layer never customises or saves anything).
// - insertItemWithItemIdentifier:atIndex: asks the delegate's
//   toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar: (YES) for the item; the flexible
//   space is made here. Identifiers the delegate does not allow (toolbarAllowedItemIdentifiers:)
//   and the separator identifier insert nothing, nor does an item already in the toolbar. removeItemAtIndex: posts
//   NSToolbarDidRemoveItemNotification with the item under "item" (the delegate gets
//   toolbarDidRemoveItem: from it) before the item is released.
// - The bar is an LPlatformToolbarView across the top of the window's content view (which is
//   flipped): the window's frame does not change, the bar covers the top of the client area,
//   and the window's layout leaves that room (LPlatformToolbarHeight). Items stand in a row
//   from the left at their view's width; flexible spaces share what is left; an item without a
//   view shows its image as a button. Hidden, the bar takes no room.
// - Items that do not fit stand in an overflow menu: a chevron button at the right edge pops
//   up their menu forms (menuFormRepresentation), each enabled as its item.
// - validateVisibleItems sends validate to every item.
// Main thread only.
#pragma once

#import <AppKit/AppKit.h>

@class LPlatformToolbarView;

@interface LPlatformToolbar : NSObject {
@private
    NSString* identifier;
    id delegate;             // not retained
    NSMutableArray* items;   // retained items, in order
    NSString* selectedItem;  // identifier, or nil
    LPlatformToolbarView* barView;
    NSWindow* window;  // not retained; set by lpSetToolbar:
    BOOL visible;
    BOOL allowsCustomization;
    BOOL autosaves;
    NSUInteger displayMode;
}
- (instancetype)initWithIdentifier:(NSString*)identifier;
- (NSString*)identifier;
- (void)setDelegate:(id)delegate;
- (id)delegate;
- (void)setAllowsUserCustomization:(BOOL)allow;
- (BOOL)allowsUserCustomization;
- (void)setAutosavesConfiguration:(BOOL)autosave;
- (BOOL)autosavesConfiguration;
- (void)setDisplayMode:(NSToolbarDisplayMode)mode;
- (NSToolbarDisplayMode)displayMode;
- (NSArray*)items;
- (NSArray*)visibleItems;
- (void)insertItemWithItemIdentifier:(NSString*)identifier atIndex:(NSInteger)index;
- (void)removeItemAtIndex:(NSInteger)index;
- (BOOL)isVisible;
- (void)setVisible:(BOOL)visible;
- (void)setSelectedItemIdentifier:(NSString*)identifier;
- (NSString*)selectedItemIdentifier;
- (void)validateVisibleItems;
// The bar (nil until the toolbar is in a window).
- (NSView*)toolbarView;
// Called by lpSetToolbar:.
- (void)attachToWindow:(NSWindow*)window;
@end

// The bar: draws a light background with a line at its bottom and lays out the item views.
@interface LPlatformToolbarView : NSView {
@private
    LPlatformToolbar* toolbar;  // not retained
    NSButton* overflowButton;   // owned; hidden while every item fits
    NSMutableArray* overflowItems;
}
- (instancetype)initWithToolbar:(LPlatformToolbar*)toolbar;
// The chevron and the items now in the overflow menu (in order).
- (NSButton*)overflowButton;
- (NSArray*)overflowItems;
// The menu the chevron pops up (a new one each time).
- (NSMenu*)overflowMenu;
- (void)detach;
// Places the views of the toolbar's items and sets the bar's height; hidden without items
// that show.
- (void)layoutItems;
@end

@interface NSWindow (LPlatformToolbar)
// The window's toolbar of this layer, or nil. Setting one (retained) puts its bar into the
// content view; nil takes the bar out and releases the toolbar.
- (LPlatformToolbar*)lpToolbar;
- (void)lpSetToolbar:(LPlatformToolbar*)toolbar;
@end

#ifdef __cplusplus
extern "C" {
#endif

// Points of the bar's overlap with the window's content view: 0 when the view is not a
// window's content view, has no toolbar or the toolbar is hidden.
double LPlatformToolbarHeight(NSView* contentView);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C"
#endif
    void
    LPlatformToolbarLinked(void);
__attribute__((used)) static void (*const kLPlatformToolbarLinkedAnchor)(void) = LPlatformToolbarLinked;
