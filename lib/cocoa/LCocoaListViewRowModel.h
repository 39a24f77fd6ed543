// LCocoaListViewRowModel: a list row, its cells keyed by column id. Key-value lookup of an
// undefined key answers the cell of that column, so a sort key that is a column id reaches it.
#pragma once

#import "cocoa/LCocoaOutlineViewRowModel.h"

@interface LCocoaListViewRowModel : LCocoaOutlineViewRowModel <LCocoaOutlineViewRowDelegate> {
@private
    NSMutableDictionary* dictItems;
}
- (instancetype)initWithColumnCount:(NSUInteger)count;
// The cell of the column, made when missing (only a row's first cell shows the image).
- (LCocoaOutlineViewItemModel*)getOrCreateItem:(NSString*)columnId;
- (NSDictionary*)items;
- (NSArray*)writableTypesForPasteboard:(NSPasteboard*)pasteboard;
- (id)pasteboardPropertyListForType:(NSString*)type;
@end

extern NSString* const kLCocoaListViewRowModelPasteboardType;
