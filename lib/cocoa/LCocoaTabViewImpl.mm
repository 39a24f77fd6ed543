#import "cocoa/LCocoaTabViewImpl.h"

#import "cocoa/LAssociatedData.h"
#import "cocoa/LCocoaViewCategory.h"
#include "foundation/LCFString.h"
#include "gui/LWindow.h"

@implementation LCocoaTabViewItemImpl

- (void)drawLabel:(BOOL)truncate inRect:(NSRect)rect
{
    [super drawLabel:truncate inRect:rect];
}

@end

@implementation LCocoaTabViewImpl

- (instancetype)init
{
    self = [super init];
    if (!self) return nil;
    [self setDelegate:self];
    iSelectingCmd = iSelectedCmd = -1;
    return self;
}

- (instancetype)initWithRect:(NSRect)frame cid:(int)cid llibWindow:(LWindow*)window
{
    self = [super initWithFrame:frame];
    if (!self) return nil;
    pWindow = window;
    [self setDelegate:self];
    tag = cid;
    [self setControlSize:NSRegularControlSize];
    iSelectingCmd = iSelectedCmd = -1;
    return self;
}

- (BOOL)isFlipped
{
    return YES;
}

- (LCocoaTabViewItemImpl*)newItem:(const char*)label page:(NSView*)page
{
    LCocoaTabViewItemImpl* item = [[LCocoaTabViewItemImpl alloc] initWithIdentifier:nil];
    if (label) [item setLabel:LMacNSStringFromString(label)];
    if (page) {
        [[page retain] autorelease];
        [page removeFromSuperview];
        [item setView:page];
        [page setHidden:YES];
        [LAssociatedData setDataDirect:item forObject:page withKey:&kTabViewItemKey];
    }
    return item;
}

- (void)insertItem:(LCocoaTabViewItemImpl*)item atIndex:(int)index
{
    int n = [self count];
    if (index < 0 || index > n) index = n;
    [self insertTabViewItem:item atIndex:index];
}

- (void)addTab:(const char*)label
{
    LCocoaTabViewItemImpl* item = [self newItem:label page:nil];
    [self insertItem:item atIndex:[self count]];
    [item release];
}

- (void)insertTab:(const char*)label atIndex:(int)index
{
    LCocoaTabViewItemImpl* item = [self newItem:label page:nil];
    [self insertItem:item atIndex:index];
    [item release];
}

- (void)addTab:(const char*)label withPage:(NSView*)page
{
    LCocoaTabViewItemImpl* item = [self newItem:label page:page];
    [self insertItem:item atIndex:[self count]];
    [item release];
}

- (void)insertTab:(const char*)label withPage:(NSView*)page atIndex:(int)index
{
    LCocoaTabViewItemImpl* item = [self newItem:label page:page];
    [self insertItem:item atIndex:index];
    [item release];
}

- (void)removeTab:(int)index
{
    if (index < 0 || index >= [self count]) return;
    [self removeTabViewItem:[self tabViewItemAtIndex:index]];
}

- (int)getCurrentTab
{
    NSTabViewItem* item = [self selectedTabViewItem];
    if (!item) return -1;
    NSInteger i = [self indexOfTabViewItem:item];
    return i == NSNotFound ? -1 : (int)i;
}

- (void)selectTab:(int)index
{
    int n = [self count];
    if (n == 0) return;
    if (index >= n) index = n - 1;
    if (index < 0) index = 0;
    [self selectTabViewItemAtIndex:index];
}

- (const char*)getTabLabel:(int)index
{
    if (index < 0 || index >= [self count]) return "";
    const char* s = [[[self tabViewItemAtIndex:index] label] UTF8String];
    return s ? s : "";
}

- (void)setTab:(int)index label:(const char*)label
{
    if (index < 0 || index >= [self count]) return;
    [[self tabViewItemAtIndex:index] setLabel:LMacNSStringFromString(label ? label : "")];
    [self setNeedsDisplay:YES];
}

- (int)count
{
    return (int)[self numberOfTabViewItems];
}

- (int)getTabHeight
{
    return (int)(([self frame].size.height - [self contentRect].size.height) / 2);
}

- (void)setSelectedCmd:(int)command
{
    iSelectedCmd = command;
}

- (int)selectedCmd
{
    return iSelectedCmd;
}

- (void)setSelectingCmd:(int)command
{
    iSelectingCmd = command;
}

- (int)selectingCmd
{
    return iSelectingCmd;
}

- (NSInteger)tag
{
    return (NSInteger)tag;
}

- (void)setTag:(NSInteger)value
{
    tag = value;
}

- (void)tabView:(NSTabView*)view willSelectTabViewItem:(NSTabViewItem*)item
{
    (void)view;
    (void)item;
    if (iSelectingCmd >= 0) [self sendCommand:iSelectingCmd toWindow:pWindow];
}

- (void)tabView:(NSTabView*)view didSelectTabViewItem:(NSTabViewItem*)item
{
    (void)view;
    if (iSelectedCmd >= 0) [self sendCommand:iSelectedCmd toWindow:pWindow];
    [[item view] setNeedsDisplay:YES];
}

@end
