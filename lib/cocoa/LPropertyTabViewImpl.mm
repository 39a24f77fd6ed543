#import "cocoa/LPropertyTabViewImpl.h"

@implementation LPropertyTabViewImpl

- (instancetype)initWithPropertySheet:(LPropertySheet*)sheet
{
    self = [super init];
    if (!self) return nil;
    pSheet = sheet;
    return self;
}

- (NSView*)getWindowHandleForCurrentPage
{
    NSTabViewItem* item = [self selectedTabViewItem];
    return item ? [item view] : nil;
}

- (NSView*)getWindowHandleForPageAtIndex:(int)index
{
    if (index < 0 || index >= [self count]) return nil;
    return [[self tabViewItemAtIndex:index] view];
}

- (LPropertySheet*)propertySheet
{
    return pSheet;
}

@end
