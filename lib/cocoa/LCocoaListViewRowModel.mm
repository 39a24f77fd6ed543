#import "cocoa/LCocoaListViewRowModel.h"

#import "cocoa/LCocoaOutlineViewItemModel.h"
#include "foundation/LCFString.h"

NSString* const kLCocoaListViewRowModelPasteboardType = @"com.tarvosoftware.LCocoaListViewRowModel";

@implementation LCocoaListViewRowModel

- (instancetype)initWithColumnCount:(NSUInteger)count
{
    if ((self = [super init])) {
        dictItems = [[NSMutableDictionary alloc] initWithCapacity:count];
        [self setDelegate:self];
    }
    return self;
}

- (id)init
{
    return [self initWithColumnCount:4];
}

- (void)dealloc
{
    [dictItems release];
    [super dealloc];
}

- (NSDictionary*)items
{
    return dictItems;
}

- (LCocoaOutlineViewItemModel*)getOrCreateItem:(NSString*)columnId
{
    LCocoaOutlineViewItemModel* item = [dictItems objectForKey:columnId];
    if (item) return item;
    item = [[[LCocoaOutlineViewItemModel alloc] init] autorelease];
    [item setCanShowImage:[dictItems count] == 0];
    [dictItems setObject:item forKey:columnId];
    return item;
}

- (LCocoaOutlineViewItemModel*)itemForColumn:(NSString*)columnId
{
    return columnId ? [dictItems objectForKey:columnId] : nil;
}

- (void)setText:(const char*)utf8 forColumn:(NSString*)columnId
{
    [[self getOrCreateItem:columnId] setText:LMacNSStringFromString(utf8)];
}

- (NSString*)textForColumn:(NSString*)columnId
{
    return [[self itemForColumn:columnId] text];
}

- (void)setImage:(NSImage*)image forColumn:(NSString*)columnId
{
    LCocoaOutlineViewItemModel* item = [self getOrCreateItem:columnId];
    [item setImage:image];
    [item setCanShowImage:YES];
}

- (NSImage*)imageForColumn:(NSString*)columnId
{
    return [[self itemForColumn:columnId] image];
}

- (void)setData:(uint64_t)data forColumn:(NSString*)columnId
{
    [[self getOrCreateItem:columnId] setData:data];
}

- (uint64_t)dataForColumn:(NSString*)columnId
{
    LCocoaOutlineViewItemModel* item = [self itemForColumn:columnId];
    return item ? [item data] : 0;
}

- (id)valueForUndefinedKey:(NSString*)key
{
    return [dictItems objectForKey:key];
}

- (NSArray*)writableTypesForPasteboard:(NSPasteboard*)pasteboard
{
    (void)pasteboard;
    static NSArray* types = [[NSArray alloc] initWithObjects:kLCocoaListViewRowModelPasteboardType, nil];
    return types;
}

- (id)pasteboardPropertyListForType:(NSString*)type
{
    return [type isEqual:kLCocoaListViewRowModelPasteboardType] ? kLCocoaListViewRowModelPasteboardType : nil;
}

@end
