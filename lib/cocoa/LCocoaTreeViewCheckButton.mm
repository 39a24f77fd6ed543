#import "cocoa/LCocoaTreeViewCheckButton.h"

#import "cocoa/LCocoaOutlineViewRowModel.h"
#import "cocoa/LCocoaTreeViewImpl.h"

@implementation LCocoaTreeViewCheckButton

@synthesize row = _row;
@synthesize treeViewManager = _treeViewManager;

- (instancetype)initWithRect:(NSRect)frame llibWindow:(LWindow*)window
{
    (void)window;
    if (!(self = [super initWithFrame:frame])) return nil;
    [self setButtonType:NSSwitchButton];
    [self setTitle:@""];
    [self setTarget:self];
    [self setAction:@selector(handleCheckboxClick)];
    return self;
}

- (void)handleCheckboxClick
{
    [_row setCheckboxState:[self state] == NSOnState];
    [_treeViewManager handleCheckboxClick];
}

@end
