// LWizardTabViewImpl: the wizard's tab view, without tabs or border; its items are the pages'
// header views, selected one after the other.
#pragma once

#import "cocoa/LCocoaTabViewImpl.h"

class LWizard;
class LWizardPage;

@interface LWizardTabViewImpl : LCocoaTabViewImpl {
@private
    LWizard* pWizard;  // not owned
}
- (instancetype)init;
- (BOOL)isFirstItemSelected;  // NO without items
- (BOOL)isLastItemSelected;   // NO without items
- (void)selectNextTab;
- (void)selectPreviousTab;
// The page of the selected item's header view (of item index); null when none.
- (LWizardPage*)getCurrentWizardPage;
- (LWizardPage*)getPageOfIndex:(int)index;
- (LWizard*)wizardDialog;
- (void)setWizardDialog:(LWizard*)wizard;
@end
