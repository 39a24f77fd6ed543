// LCocoaOutlineViewNode: one node of a list's or tree's row tree. Its represented object is the
// row model (retained); its children are a plain array, so appends, sorts and lookups by index
// are direct. A node's parent is not retained.
#pragma once

#include "cocoa/LCocoaLinkAnchor.h"

#import <Foundation/Foundation.h>

@interface LCocoaOutlineViewNode : NSObject {
@private
    id _representedObject;
    LCocoaOutlineViewNode* _parentNode;  // not retained
    NSMutableArray* _children;
@public
    NSInteger flatIndex;  // position among the parent's children, kept by the flat-list manager
}
+ (instancetype)treeNodeWithRepresentedObject:(id)object;
- (id)representedObject;
- (LCocoaOutlineViewNode*)parentNode;
- (NSArray*)childNodes;
- (NSMutableArray*)mutableChildNodes;                                        // add and remove through the methods below
- (void)insertChild:(LCocoaOutlineViewNode*)child atIndex:(NSInteger)index;  // index < 0 appends
- (void)removeChild:(LCocoaOutlineViewNode*)child;
- (void)removeAllChildren;
- (BOOL)isLeaf;
- (NSIndexPath*)indexPath;
- (NSUInteger)depth;  // 1 for a child of the root
@end
