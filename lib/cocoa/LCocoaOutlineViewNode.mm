#import "cocoa/LCocoaOutlineViewNode.h"

@implementation LCocoaOutlineViewNode

+ (instancetype)treeNodeWithRepresentedObject:(id)object
{
    LCocoaOutlineViewNode* node = [[[self alloc] init] autorelease];
    node->_representedObject = [object retain];
    return node;
}

- (id)init
{
    if ((self = [super init])) {
        _children = [[NSMutableArray alloc] init];
        flatIndex = -1;
    }
    return self;
}

- (void)dealloc
{
    for (LCocoaOutlineViewNode* child in _children)
        child->_parentNode = nil;
    [_children release];
    [_representedObject release];
    [super dealloc];
}

- (id)representedObject
{
    return _representedObject;
}

- (LCocoaOutlineViewNode*)parentNode
{
    return _parentNode;
}

- (NSArray*)childNodes
{
    return _children;
}

- (NSMutableArray*)mutableChildNodes
{
    return _children;
}

- (void)insertChild:(LCocoaOutlineViewNode*)child atIndex:(NSInteger)index
{
    if (!child) return;
    [child retain];
    [child->_parentNode removeChild:child];
    child->_parentNode = self;
    if (index < 0 || index >= (NSInteger)[_children count]) {
        child->flatIndex = (NSInteger)[_children count];
        [_children addObject:child];
    } else {
        [_children insertObject:child atIndex:(NSUInteger)index];
    }
    [child release];
}

- (void)removeChild:(LCocoaOutlineViewNode*)child
{
    if (!child || child->_parentNode != self) return;
    child->_parentNode = nil;
    child->flatIndex = -1;
    [_children removeObjectIdenticalTo:child];
}

- (void)removeAllChildren
{
    for (LCocoaOutlineViewNode* child in _children) {
        child->_parentNode = nil;
        child->flatIndex = -1;
    }
    [_children removeAllObjects];
}

- (BOOL)isLeaf
{
    return [_children count] == 0;
}

- (NSUInteger)depth
{
    NSUInteger d = 0;
    for (LCocoaOutlineViewNode* n = _parentNode; n; n = n->_parentNode)
        d++;
    return d;
}

- (NSIndexPath*)indexPath
{
    NSUInteger depth = [self depth];
    if (depth == 0) return [[[NSIndexPath alloc] init] autorelease];
    NSUInteger* indexes = (NSUInteger*)malloc(depth * sizeof(NSUInteger));
    NSUInteger i = depth;
    for (LCocoaOutlineViewNode* n = self; n->_parentNode; n = n->_parentNode)
        indexes[--i] = [n->_parentNode->_children indexOfObjectIdenticalTo:n];
    NSIndexPath* path = [NSIndexPath indexPathWithIndexes:indexes length:depth];
    free(indexes);
    return path;
}

@end
