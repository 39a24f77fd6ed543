#import "cocoa/LCocoaPullDownListImpl.h"

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaViewCategory.h"
#include "foundation/LCFString.h"
#include "foundation/LUnicode.h"
#include "gui/LWindow.h"

static const uint64_t kLPullDownNoData = ~(uint64_t)0;

@implementation LCocoaPullDownListMenuDelegate

- (instancetype)initWithPullDownList:(LCocoaPullDownListImpl*)list llibWindow:(LWindow*)window
{
    self = [super init];
    if (!self) return nil;
    pdl = list;
    pWindow = window;
    return self;
}

- (BOOL)isMenuOpen
{
    return bMenuOpen;
}

- (void)menuWillOpen:(NSMenu*)menu
{
    (void)menu;
    NSInteger sel = [pdl getSelectedItem];
    selectedItem = sel >= 0 ? [pdl itemAtIndex:[pdl indexOfItemWithTag:sel]] : nil;
    [pdl sendCommandWithKey:&keyCmdPDLDropDown toWindow:pWindow];
    bMenuOpen = YES;
}

- (void)menuDidClose:(NSMenu*)menu
{
    (void)menu;
    bMenuOpen = NO;
    NSInteger sel = [pdl getSelectedItem];
    NSMenuItem* now = sel >= 0 ? [pdl itemAtIndex:[pdl indexOfItemWithTag:sel]] : nil;
    if (now != selectedItem) {
        [selectedItem setState:NSOffState];
        [now setState:NSOnState];
        selectedItem = nil;
    }
    [pdl sendCommandWithKey:&keyCmdPDLDropDownClosed toWindow:pWindow];
}

@end

@implementation LCocoaPullDownListImpl

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    self = [super initWithFrame:frame pullsDown:YES];
    if (!self) return nil;
    pWindow = window;
    _selectionChangeCommand = -1;
    selectedTag = -1;
    [self setAutoenablesItems:NO];
    return self;
}

- (void)dealloc
{
    [[self menu] setDelegate:nil];
    [(id)_menuDelegate release];
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

- (LWindow*)llibWindow
{
    return pWindow;
}

- (void)setID:(int)cid
{
    [self setTag:cid];
    [self setTarget:self];
    [self setAction:@selector(handleSelection:)];
}

- (void)setMenuDelegate:(id)delegate
{
    [(id)delegate retain];
    [(id)_menuDelegate release];
    _menuDelegate = delegate;
    [[self menu] setDelegate:(id<NSMenuDelegate>)delegate];
}

- (id)menuDelegate
{
    return _menuDelegate;
}

- (void)setSelectionChangeCommand:(int)command
{
    _selectionChangeCommand = command;
}

- (int)selectionChangeCommand
{
    return _selectionChangeCommand;
}

// ---- Bookkeeping ----

// The menu position of the choice with index, -1 when none (never the title item).
- (NSInteger)positionOfChoice:(int)index
{
    if (index < 0) return -1;
    NSArray* items = [self itemArray];
    for (NSUInteger i = 1; i < [items count]; i++) {
        NSMenuItem* item = (NSMenuItem*)[items objectAtIndex:i];
        if (![item isSeparatorItem] && [item tag] == index) return (NSInteger)i;
    }
    return -1;
}

- (NSMenuItem*)choiceAtIndex:(int)index
{
    NSInteger p = [self positionOfChoice:index];
    return p < 0 ? nil : [self itemAtIndex:p];
}

- (void)renumberFrom:(NSInteger)position by:(int)delta
{
    NSArray* items = [self itemArray];
    for (NSUInteger i = (NSUInteger)position; i < [items count]; i++) {
        NSMenuItem* item = (NSMenuItem*)[items objectAtIndex:i];
        if (i > 0 && ![item isSeparatorItem]) [item setTag:[item tag] + delta];
    }
}

- (void)addTitleItemIfNeeded
{
    if ([self numberOfItems] > 0) return;
    [self addItemWithTitle:@""];
    NSMenuItem* title = (NSMenuItem*)[self itemAtIndex:0];
    [title setTag:-1];
    [LAssociatedData setData:kLPullDownNoData forObject:title];
}

- (int)getItemCount
{
    NSArray* items = [self itemArray];
    if ([items count] < 2) return 0;
    int n = 0;
    for (NSUInteger i = 1; i < [items count]; i++)
        if (![[items objectAtIndex:i] isSeparatorItem]) n++;
    return n;
}

- (int)addItem:(const char*)text
{
    [self addTitleItemIfNeeded];
    NSMenuItem* item = [[NSMenuItem alloc] initWithTitle:LMacNSStringFromString(text) action:NULL keyEquivalent:@""];
    [[self menu] addItem:item];
    [item release];
    int n = [self getItemCount];
    [item setTag:n - 1];
    [LAssociatedData setData:kLPullDownNoData forObject:item];
    [self showSelection];
    return n - 1;
}

- (int)addItem:(const char*)text withData:(uint64_t)data
{
    int index = [self addItem:text];
    NSMenuItem* item = [self choiceAtIndex:index];
    if (!item) return -1;
    [LAssociatedData setData:data forObject:item];
    return index;
}

- (int)insertItem:(const char*)text atIndex:(int)index
{
    NSInteger p = [self positionOfChoice:index];
    if (p < 0) return [self addItem:text];
    NSMenuItem* item = [[NSMenuItem alloc] initWithTitle:LMacNSStringFromString(text) action:NULL keyEquivalent:@""];
    [self renumberFrom:p by:1];
    [[self menu] insertItem:item atIndex:p];
    [item setTag:index];
    [LAssociatedData setData:kLPullDownNoData forObject:item];
    [item release];
    if (selectedTag >= index) selectedTag++;
    [self showSelection];
    return index;
}

- (void)addItemSeparator
{
    [self addTitleItemIfNeeded];
    [[self menu] addItem:[NSMenuItem separatorItem]];
    [self showSelection];
}

- (void)insertItemSeparatorAtIndex:(int)index
{
    NSInteger p = [self positionOfChoice:index];
    if (p < 0) return;
    [[self menu] insertItem:[NSMenuItem separatorItem] atIndex:p + 1];
    [self showSelection];
}

- (void)clearSeparators
{
    for (NSInteger i = [self numberOfItems] - 1; i >= 0; i--)
        if ([[self itemAtIndex:i] isSeparatorItem]) [self removeItemAtIndex:i];
    [self showSelection];
}

- (void)deleteItemAtIndex:(int)index
{
    NSInteger p = [self positionOfChoice:index];
    if (p <= 0) return;
    int s = (int)selectedTag;
    [self removeItemAtIndex:p];
    if ([self numberOfItems] <= 1) {
        selectedTag = -1;
        [self showSelection];
        return;
    }
    if (index != s) {
        [self renumberFrom:p by:-1];
        selectedTag = s > index ? s - 1 : s;
    } else {
        [self renumberFrom:p by:-1];
        int next = index > 0 ? index - 1 : 0;
        selectedTag = [self positionOfChoice:next] > 0 ? next : -1;
    }
    [self showSelection];
}

- (void)deleteAllItems
{
    [self removeAllItems];
    selectedTag = -1;
}

- (int)findItem:(const char*)text
{
    NSString* t = LMacNSStringFromString(text);
    for (NSMenuItem* item in [self itemArray])
        if (![item isSeparatorItem] && [item tag] != -1 && [[item title] isEqualToString:t]) return (int)[item tag];
    return -1;
}

- (int)findItemWithData:(uint64_t)data
{
    NSArray* items = [self itemArray];
    for (NSUInteger i = 1; i < [items count]; i++) {
        NSMenuItem* item = (NSMenuItem*)[items objectAtIndex:i];
        if (![item isSeparatorItem] && [LAssociatedData getDataForObject:item] == data) return (int)[item tag];
    }
    return -1;
}

- (void)setItemData:(uint64_t)data atIndex:(int)index
{
    NSMenuItem* item = [self choiceAtIndex:index];
    if (item) [LAssociatedData setData:data forObject:item];
}

- (uint64_t)getItemDataAtIndex:(int)index
{
    NSMenuItem* item = [self choiceAtIndex:index];
    return item ? [LAssociatedData getDataForObject:item] : 0;
}

- (void)setItemKey:(LKey)key atIndex:(int)index
{
    NSMenuItem* item = [self choiceAtIndex:index];
    if (!item) return;
    char c[8];
    key.GetCharUTF8Lower(c);
    NSUInteger mask = 0;
    uint32_t m = key.Modifiers();
    if (m & LKey::kCommand) mask |= NSCommandKeyMask;
    if (m & LKey::kShift) mask |= NSShiftKeyMask;
    if (m & LKey::kOption) mask |= NSAlternateKeyMask;
    if (m & LKey::kControl) mask |= NSControlKeyMask;
    [item setKeyEquivalent:LMacNSStringFromString(c)];
    [item setKeyEquivalentModifierMask:mask];
}

// ---- Selection ----

// Puts the check mark on the selected choice only and its title on the face (item 0; the
// platform's setTitle: would select item 0).
- (void)showSelection
{
    NSArray* items = [self itemArray];
    if ([items count] == 0) return;
    NSMenuItem* selected = selectedTag >= 0 ? [self choiceAtIndex:(int)selectedTag] : nil;
    if (selectedTag >= 0 && !selected) selectedTag = -1;
    for (NSUInteger i = 0; i < [items count]; i++) {
        NSMenuItem* item = (NSMenuItem*)[items objectAtIndex:i];
        if (![item isSeparatorItem]) [item setState:item == selected ? NSOnState : NSOffState];
    }
    [self updateTitle];
}

- (void)selectAtIndex:(int)index
{
    selectedTag = index >= 0 && [self choiceAtIndex:index] ? index : -1;
    [self showSelection];
}

- (int)getSelectedItem
{
    return (int)selectedTag;
}

- (void)updateTitle
{
    if ([self numberOfItems] == 0) return;
    NSMenuItem* selected = selectedTag >= 0 ? [self choiceAtIndex:(int)selectedTag] : nil;
    [[self itemAtIndex:0] setTitle:selected ? [selected title] : @""];
    [self setNeedsDisplay:YES];
}

- (const char*)copyToTitleBuffer:(NSString*)s
{
    titleBuffer[0] = 0;
    const char* u = [s UTF8String];
    if (u) utf8strlcpy(titleBuffer, u, sizeof titleBuffer);
    return titleBuffer;
}

- (const char*)getItemTitleAtIndex:(int)index
{
    NSMenuItem* item = [self choiceAtIndex:index];
    return [self copyToTitleBuffer:item ? [item title] : @""];
}

- (const char*)getTruncatedItemTitle
{
    NSMenuItem* selected = selectedTag >= 0 ? [self choiceAtIndex:(int)selectedTag] : nil;
    if (!selected) return NULL;
    NSString* title = [selected title];
    NSDictionary* attrs = [NSDictionary dictionaryWithObject:[NSFont menuFontOfSize:[NSFont systemFontSize]]
                                                      forKey:NSFontAttributeName];
    CGFloat room = [self frame].size.width - 30;
    if ([title sizeWithAttributes:attrs].width > room && room > 0) {
        CGFloat dots = [@"..." sizeWithAttributes:attrs].width;
        NSMutableString* copy = [NSMutableString stringWithString:title];
        while ([copy length] > 0 && [copy sizeWithAttributes:attrs].width + dots > room)
            [copy deleteCharactersInRange:[copy rangeOfComposedCharacterSequenceAtIndex:[copy length] - 1]];
        [copy appendString:@"..."];
        title = copy;
    }
    return [self copyToTitleBuffer:title];
}

- (const char*)getSelectedItemTitle
{
    const char* t = [self getTruncatedItemTitle];
    return t ? t : "";
}

- (void)selectWithTitle:(const char*)text
{
    int found = [self findItem:text];
    [self selectAtIndex:found >= 0 ? found : 0];
}

- (void)enableItemAtIndex:(int)index enable:(BOOL)enable
{
    [[self choiceAtIndex:index] setEnabled:enable];
}

- (BOOL)isItemAtIndexEnabled:(int)index
{
    NSMenuItem* item = [self choiceAtIndex:index];
    return item ? [item isEnabled] : NO;
}

- (void)enableAllItems:(BOOL)enable
{
    for (NSMenuItem* item in [self itemArray])
        [item setEnabled:enable];
}

// ---- Events ----

- (void)handleSelection:(id)sender
{
    (void)sender;
    NSMenuItem* picked = (NSMenuItem*)[self selectedItem];
    if (picked && [picked tag] >= 0 && ![picked isSeparatorItem] && [self positionOfChoice:(int)[picked tag]] > 0)
        selectedTag = [picked tag];
    [self showSelection];
    [[self retain] autorelease];
    [self sendCommand:_selectionChangeCommand toWindow:pWindow];
}

- (void)mouseDown:(NSEvent*)event
{
    [[self retain] autorelease];
    [self loseEditControlFocus];
    // The platform never tells the menu delegate about opening and closing: the tracking runs
    // inside super's mouseDown:. A delegate set on the menu itself (a list's drop-down cell) is
    // told as well.
    id delegate = [(_menuDelegate ? _menuDelegate : (id)[[self menu] delegate]) retain];
    if ([self isEnabled] && [(id)delegate respondsToSelector:@selector(menuWillOpen:)]) [delegate menuWillOpen:[self menu]];
    [super mouseDown:event];
    if ([self isEnabled] && [(id)delegate respondsToSelector:@selector(menuDidClose:)]) [delegate menuDidClose:[self menu]];
    [(id)delegate release];
}

- (void)rightMouseDown:(NSEvent*)event
{
    [self loseEditControlFocus];
    [super rightMouseDown:event];
}

- (BOOL)resignFirstResponder
{
    [self sendCommandWithKey:&keyCmdTextFocusLost toWindow:pWindow];
    return [super resignFirstResponder];
}

@end

@implementation LCocoaPullDownListImpl (LFontListControl)

- (int)addItem:(const char*)text withFont:(NSString*)fontName
{
    int index = [self addItem:text];
    NSMenuItem* item = [self choiceAtIndex:index];
    if (!item) return -1;
    NSFont* font = [NSFont fontWithName:fontName size:[NSFont systemFontSize]];
    if (!font) return index;
    NSDictionary* attrs = [NSDictionary dictionaryWithObjectsAndKeys:font, NSFontAttributeName,
                                                                     [NSNumber numberWithFloat:0],
                                                                     NSBaselineOffsetAttributeName, nil];
    NSAttributedString* title = [[NSAttributedString alloc] initWithString:[item title] attributes:attrs];
    [item setAttributedTitle:title];
    [title release];
    return index;
}

@end
