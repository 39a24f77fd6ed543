#import "LPlatformToolbar.h"

#include "LPlatformAssociatedObjects.h"

void LPlatformToolbarLinked(void) {}

namespace {

const char kLPlatformToolbarKey = 0;
const CGFloat kLPlatformToolbarMargin = 4;  // around the row of items, points
const CGFloat kLPlatformToolbarGap = 2;     // between two items
const CGFloat kLPlatformToolbarChevron = 18;

bool LPlatformToolbarIsFlexibleSpace(NSToolbarItem* item)
{
    return [[item itemIdentifier] isEqualToString:NSToolbarFlexibleSpaceItemIdentifier];
}

}  // namespace

@implementation LPlatformToolbar

- (instancetype)initWithIdentifier:(NSString*)ident
{
    if (!(self = [super init])) return nil;
    identifier = [ident copy];
    items = [[NSMutableArray alloc] init];
    visible = YES;
    allowsCustomization = NO;
    autosaves = NO;
    displayMode = NSToolbarDisplayModeDefault;
    return self;
}

- (void)dealloc
{
    [barView detach];
    [barView removeFromSuperview];
    [barView release];
    [items release];
    [selectedItem release];
    [identifier release];
    [super dealloc];
}

- (NSString*)identifier
{
    return identifier;
}
- (void)setDelegate:(id)d
{
    delegate = d;
}
- (id)delegate
{
    return delegate;
}
- (void)setAllowsUserCustomization:(BOOL)allow
{
    allowsCustomization = allow;
}
- (BOOL)allowsUserCustomization
{
    return allowsCustomization;
}
- (void)setAutosavesConfiguration:(BOOL)autosave
{
    autosaves = autosave;
}
- (BOOL)autosavesConfiguration
{
    return autosaves;
}
- (void)setDisplayMode:(NSToolbarDisplayMode)mode
{
    displayMode = mode;
}
- (NSToolbarDisplayMode)displayMode
{
    return (NSToolbarDisplayMode)displayMode;
}
- (NSArray*)items
{
    return [NSArray arrayWithArray:items];
}
- (NSArray*)visibleItems
{
    return visible ? [self items] : [NSArray array];
}

- (void)insertItemWithItemIdentifier:(NSString*)ident atIndex:(NSInteger)index
{
    if (ident == nil || [ident isEqualToString:NSToolbarSeparatorItemIdentifier]) return;
    NSToolbarItem* item = nil;
    if ([ident isEqualToString:NSToolbarFlexibleSpaceItemIdentifier]) {
        item = [[[NSToolbarItem alloc] initWithItemIdentifier:ident] autorelease];
    } else {
        if ([delegate respondsToSelector:@selector(toolbarAllowedItemIdentifiers:)]) {
            NSArray* allowed = [delegate toolbarAllowedItemIdentifiers:(NSToolbar*)self];
            if (![allowed containsObject:ident]) return;
        }
        if ([delegate respondsToSelector:@selector(toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:)])
            item = [delegate toolbar:(NSToolbar*)self itemForItemIdentifier:ident willBeInsertedIntoToolbar:YES];
    }
    if (item == nil || [items indexOfObjectIdenticalTo:item] != NSNotFound) return;  // no duplicates
    if (index < 0) index = 0;
    if ((NSUInteger)index > [items count]) index = (NSInteger)[items count];
    [items insertObject:item atIndex:(NSUInteger)index];
    [barView layoutItems];
}

- (void)removeItemAtIndex:(NSInteger)index
{
    if (index < 0 || (NSUInteger)index >= [items count]) return;
    NSToolbarItem* item = [[items objectAtIndex:(NSUInteger)index] retain];
    [items removeObjectAtIndex:(NSUInteger)index];
    [[item view] removeFromSuperview];
    [barView layoutItems];
    NSNotification* note = [NSNotification notificationWithName:NSToolbarDidRemoveItemNotification
                                                         object:self
                                                       userInfo:[NSDictionary dictionaryWithObject:item forKey:@"item"]];
    if ([delegate respondsToSelector:@selector(toolbarDidRemoveItem:)]) [delegate toolbarDidRemoveItem:note];
    [[NSNotificationCenter defaultCenter] postNotification:note];
    [item release];
}

- (BOOL)isVisible
{
    return visible;
}

- (void)setVisible:(BOOL)v
{
    visible = v;
    [barView layoutItems];
}

- (void)setSelectedItemIdentifier:(NSString*)ident
{
    NSString* old = selectedItem;
    selectedItem = [ident copy];
    [old release];
    [barView setNeedsDisplay:YES];
}

- (NSString*)selectedItemIdentifier
{
    return selectedItem;
}

- (void)validateVisibleItems
{
    if (!visible) return;
    for (NSToolbarItem* item in [self items])
        [item validate];
}

- (NSView*)toolbarView
{
    return barView;
}

- (void)attachToWindow:(NSWindow*)w
{
    [barView detach];
    [barView removeFromSuperview];
    [barView release];
    barView = nil;
    window = w;
    NSView* content = [w contentView];
    if (content == nil) return;
    barView = [[LPlatformToolbarView alloc] initWithToolbar:self];
    [content addSubview:barView positioned:NSWindowAbove relativeTo:nil];
    [barView layoutItems];
}

@end

@implementation LPlatformToolbarView

- (instancetype)initWithToolbar:(LPlatformToolbar*)t
{
    if (!(self = [super initWithFrame:NSMakeRect(0, 0, 10, 10)])) return nil;
    toolbar = t;
    [self setAutoresizingMask:NSViewWidthSizable | NSViewMaxYMargin];
    overflowItems = [[NSMutableArray alloc] init];
    overflowButton = [[NSButton alloc] initWithFrame:NSMakeRect(0, 0, kLPlatformToolbarChevron, 24)];
    [overflowButton setTitle:@"\u00BB"];
    [overflowButton setBordered:NO];
    [overflowButton setRefusesFirstResponder:YES];
    [overflowButton setTarget:self];
    [overflowButton setAction:@selector(showOverflowMenu:)];
    [overflowButton setHidden:YES];
    [self addSubview:overflowButton];
    return self;
}

- (void)dealloc
{
    [overflowButton release];
    [overflowItems release];
    [super dealloc];
}

- (NSButton*)overflowButton
{
    return overflowButton;
}

- (NSArray*)overflowItems
{
    return overflowItems;
}

- (NSMenu*)overflowMenu
{
    NSMenu* menu = [[[NSMenu alloc] initWithTitle:@""] autorelease];
    [menu setAutoenablesItems:NO];
    for (NSToolbarItem* item in overflowItems) {
        NSMenuItem* form = [item menuFormRepresentation];
        if (form == nil) continue;
        NSMenuItem* copy = [[form copy] autorelease];
        [copy setEnabled:[item isEnabled]];
        [menu addItem:copy];
    }
    return menu;
}

- (void)showOverflowMenu:(id)sender
{
    NSMenu* menu = [self overflowMenu];
    if ([menu numberOfItems] == 0) return;
    NSEvent* event = [NSApp currentEvent];
    [NSMenu popUpContextMenu:menu withEvent:event forView:overflowButton];
}

- (void)detach
{
    toolbar = nil;
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)layoutItems
{
    NSView* content = [self superview];
    if (toolbar == nil || content == nil) return;
    NSArray* list = [toolbar items];
    CGFloat height = 0, fixed = 0;
    NSUInteger flexible = 0, shown = 0;
    for (NSToolbarItem* item in list) {
        if (LPlatformToolbarIsFlexibleSpace(item)) {
            flexible++;
            continue;
        }
        NSView* v = [item view];
        if (v == nil) continue;
        NSSize s = [v frame].size;
        if (s.height > height) height = s.height;
        fixed += s.width;
        shown++;
    }
    BOOL show = [toolbar isVisible] && shown > 0;
    CGFloat width = [content bounds].size.width;
    CGFloat barHeight = show ? height + 2 * kLPlatformToolbarMargin + 1 : 0;
    [self setFrame:NSMakeRect(0, 0, width, barHeight)];
    [self setHidden:!show];
    if (!show) return;
    CGFloat gaps = shown > 1 ? (shown - 1) * kLPlatformToolbarGap : 0;
    CGFloat rest = width - 2 * kLPlatformToolbarMargin - fixed - gaps;
    BOOL overflow = rest < 0;
    CGFloat share = flexible > 0 && rest > 0 ? rest / flexible : 0;
    // With too little room the items stop before the chevron; the rest go to its menu.
    CGFloat limit = width - kLPlatformToolbarMargin - (overflow ? kLPlatformToolbarChevron + kLPlatformToolbarGap : 0);
    CGFloat x = kLPlatformToolbarMargin;
    BOOL full = NO;
    [overflowItems removeAllObjects];
    for (NSToolbarItem* item in list) {
        if (LPlatformToolbarIsFlexibleSpace(item)) {
            x += share;
            continue;
        }
        NSView* v = [item view];
        if (v == nil) continue;
        NSSize s = [v frame].size;
        if ([v superview] != self) [self addSubview:v positioned:NSWindowBelow relativeTo:overflowButton];
        if (full || x + s.width > limit) {
            full = YES;
            [v setHidden:YES];
            [overflowItems addObject:item];
            continue;
        }
        [v setHidden:NO];
        [v setFrame:NSMakeRect(floor(x), kLPlatformToolbarMargin + floor((height - s.height) / 2), s.width, s.height)];
        x += s.width + kLPlatformToolbarGap;
    }
    [overflowButton setHidden:[overflowItems count] == 0];
    [overflowButton setFrame:NSMakeRect(width - kLPlatformToolbarMargin - kLPlatformToolbarChevron,
                                        kLPlatformToolbarMargin + floor((height - 24) / 2), kLPlatformToolbarChevron, 24)];
    [self setNeedsDisplay:YES];
}

- (void)resizeWithOldSuperviewSize:(NSSize)old
{
    [super resizeWithOldSuperviewSize:old];
    [self layoutItems];
}

- (void)drawRect:(NSRect)dirty
{
    NSRect b = [self bounds];
    [[NSColor colorWithCalibratedWhite:0.86 alpha:1] set];
    NSRectFill(dirty);
    [[NSColor colorWithCalibratedWhite:0.6 alpha:1] set];
    NSRectFill(NSMakeRect(0, b.size.height - 1, b.size.width, 1));
}

@end

@implementation NSWindow (LPlatformToolbar)

- (LPlatformToolbar*)lpToolbar
{
    return LPlatformGetAssociatedObject(self, &kLPlatformToolbarKey);
}

- (void)lpSetToolbar:(LPlatformToolbar*)toolbar
{
    LPlatformToolbar* old = [self lpToolbar];
    if (old == toolbar) return;
    if (old) {
        [[old retain] autorelease];
        [old attachToWindow:nil];
    }
    LPlatformSetAssociatedObject(self, &kLPlatformToolbarKey, toolbar, LPlatformAssociationRetainNonatomic);
    [toolbar attachToWindow:self];
}

@end

double LPlatformToolbarHeight(NSView* contentView)
{
    NSWindow* w = [contentView window];
    if (w == nil || [w contentView] != contentView) return 0;
    LPlatformToolbar* t = [w lpToolbar];
    NSView* bar = [t toolbarView];
    if (t == nil || ![t isVisible] || bar == nil || [bar isHidden] || [bar superview] != contentView) return 0;
    NSRect overlap = NSIntersectionRect([bar frame], [contentView bounds]);
    return overlap.size.height;
}
