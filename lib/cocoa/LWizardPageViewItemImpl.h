// LWizardPageViewItemImpl: a wizard page's item in the tab view, flipped: a bold title and a
// smaller subtitle above the page's own view.
#pragma once

#import "cocoa/LCocoaTextStaticImpl.h"

#import <AppKit/AppKit.h>

class LWizardPage;

@interface LWizardPageViewItemImpl : NSView {
@private
    LCocoaTextStaticImpl* title;
    LCocoaTextStaticImpl* subtitle;
    LWizardPage* pWizardPage;  // not owned
    NSTabView* _tabView;       // not retained
}
// page may be null; labelHeight: the labels' height before the header is laid out, in points.
// (initWithWizardPage: reads it from the page: [1.23 ch].)
- (instancetype)initWithWizardPage:(LWizardPage*)page labelHeight:(float)labelHeight;
// The labels' height from the page's character cell: [1.23 ch].
- (instancetype)initWithWizardPage:(LWizardPage*)page;
// When the page is about to be shown the first time: creates its embedded window and lays the
// header out over it.
- (void)initWizardPage;
// The page forgets itself here before it goes.
- (void)setWizardPage:(LWizardPage*)page;
- (void)setTitle:(const char*)text;
- (void)setSubtitle:(const char*)text;
- (LWizardPage*)getWizardPage;
- (NSTabView*)tabView;
- (void)setTabView:(NSTabView*)tabView;
// Places the labels for a page cell of cw x ch pixels at backing scale s, and the page's view
// under them.
- (void)layoutHeaderWithCellWidth:(float)cw cellHeight:(float)ch scale:(double)s pageView:(NSView*)pageView;
- (NSTextField*)titleLabel;
- (NSTextField*)subtitleLabel;
@end
