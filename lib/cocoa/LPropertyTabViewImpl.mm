#import "cocoa/LPropertyTabViewImpl.h"

#include "gui/LPropertySheet.h"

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

- (void)setPropertySheet:(LPropertySheet*)sheet
{
    pSheet = sheet;
}

- (BOOL)tabView:(NSTabView*)view shouldSelectTabViewItem:(NSTabViewItem*)item
{
    (void)view;
    return pSheet && pSheet->ShouldSelectTab(item) ? YES : NO;
}

- (void)tabView:(NSTabView*)view willSelectTabViewItem:(NSTabViewItem*)item
{
    (void)view;
    if (pSheet) pSheet->WillSelectTab(item);
}

- (void)tabView:(NSTabView*)view didSelectTabViewItem:(NSTabViewItem*)item
{
    (void)view;
    if (pSheet) pSheet->DidSelectTab(item);
    [[item view] setNeedsDisplay:YES];
}

@end
