#import "cocoa/LCocoaListViewCheckButton.h"

#import "cocoa/LCocoaListViewManager.h"
#import "cocoa/LCocoaOutlineViewRowModel.h"

@implementation LCocoaListViewCheckButton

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
    [row setCheckboxState:[self state] == NSOnState];
    [listViewManager handleCheckboxClick];
}

@end
