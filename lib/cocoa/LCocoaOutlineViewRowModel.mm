#import "cocoa/LCocoaOutlineViewRowModel.h"

@implementation LCocoaOutlineViewRowModel

@synthesize canHaveChildRows = _canHaveChildRows;
@synthesize expanded = _expanded;
@synthesize checkboxState = _checkboxState;
@synthesize showCheckBox = _showCheckBox;
@synthesize treeNode = _treeNode;
@synthesize delegate = _delegate;
@synthesize textColor = _textColor;
@synthesize backgroundColor = _backgroundColor;

- (id)init
{
    if ((self = [super init])) _showCheckBox = YES;
    return self;
}

- (void)dealloc
{
    [_textColor release];
    [_backgroundColor release];
    [super dealloc];
}

- (LCocoaOutlineViewItemModel*)getColumnItem:(NSString*)columnId
{
    return [_delegate itemForColumn:columnId];
}

- (NSString*)getColumnText:(NSString*)columnId
{
    return [_delegate textForColumn:columnId];
}

@end
