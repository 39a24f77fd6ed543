#import "cocoa/LWizardTabViewImpl.h"

#import "cocoa/LWizardPageViewItemImpl.h"
#include "gui/LWizard.h"

static LWizardPage* PageOfItem(NSTabViewItem* item)
{
    NSView* view = [item view];
    return [view isKindOfClass:[LWizardPageViewItemImpl class]] ? [(LWizardPageViewItemImpl*)view getWizardPage] : nullptr;
}

@implementation LWizardTabViewImpl

- (instancetype)init
{
    self = [super init];
    if (!self) return nil;
    [self setTabViewType:NSNoTabsNoBorder];
    return self;
}

- (BOOL)isFirstItemSelected
{
    int n = [self count];
    return n > 0 && [self getCurrentTab] == 0 ? YES : NO;
}

- (BOOL)isLastItemSelected
{
    int n = [self count];
    return n > 0 && [self getCurrentTab] == n - 1 ? YES : NO;
}

// This platform's select-next past the last item (and select-previous before the first)
// leaves no item selected; the ends stay where they are.
- (void)selectNextTab
{
    if ([self count] > 0 && ![self isLastItemSelected]) [self selectNextTabViewItem:self];
}

- (void)selectPreviousTab
{
    if ([self count] > 0 && ![self isFirstItemSelected]) [self selectPreviousTabViewItem:self];
}

- (LWizardPage*)getCurrentWizardPage
{
    return PageOfItem([self selectedTabViewItem]);
}

- (LWizardPage*)getPageOfIndex:(int)index
{
    if (index < 0 || index >= [self count]) return nullptr;
    return PageOfItem([self tabViewItemAtIndex:index]);
}

- (BOOL)tabView:(NSTabView*)view shouldSelectTabViewItem:(NSTabViewItem*)item
{
    (void)view;
    return pWizard && pWizard->ShouldSelectTab(item) ? YES : NO;
}

- (void)tabView:(NSTabView*)view willSelectTabViewItem:(NSTabViewItem*)item
{
    (void)view;
    if (pWizard) pWizard->WillSelectTab(item);
}

- (void)tabView:(NSTabView*)view didSelectTabViewItem:(NSTabViewItem*)item
{
    (void)view;
    if (pWizard) pWizard->DidSelectTab(item);
}

- (LWizard*)wizardDialog
{
    return pWizard;
}

- (void)setWizardDialog:(LWizard*)wizard
{
    pWizard = wizard;
}

@end
