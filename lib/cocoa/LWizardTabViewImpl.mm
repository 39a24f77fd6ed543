#import "cocoa/LWizardTabViewImpl.h"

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

- (LWizard*)wizardDialog
{
    return pWizard;
}

- (void)setWizardDialog:(LWizard*)wizard
{
    pWizard = wizard;
}

@end
