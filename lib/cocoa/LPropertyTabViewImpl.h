// LPropertyTabViewImpl: a property sheet's tab view, tabs along the top; each tab's view is a
// page's view.
#pragma once

#import "cocoa/LCocoaTabViewImpl.h"

class LPropertySheet;

@interface LPropertyTabViewImpl : LCocoaTabViewImpl {
@private
    LPropertySheet* pSheet;  // not owned
}
- (instancetype)initWithPropertySheet:(LPropertySheet*)sheet;
- (NSView*)getWindowHandleForCurrentPage;             // nil when no tab is selected
- (NSView*)getWindowHandleForPageAtIndex:(int)index;  // nil for an index no tab has
- (LPropertySheet*)propertySheet;
// The sheet forgets itself here before it goes.
- (void)setPropertySheet:(LPropertySheet*)sheet;
@end
