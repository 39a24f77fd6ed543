#import "cocoa/LWizardPageViewItemImpl.h"

#include "foundation/LCFString.h"
#include "gui/LWizardLayout.h"
#include "gui/LWizardPage.h"

@implementation LWizardPageViewItemImpl

- (instancetype)initWithWizardPage:(LWizardPage*)page labelHeight:(float)labelHeight
{
    self = [super initWithFrame:NSZeroRect];
    if (!self) return nil;
    pWizardPage = page;
    NSRect r = NSMakeRect(0, -300, 8, labelHeight);
    title = [[LCocoaTextStaticImpl alloc] initStaticWithRect:r llibWindow:nullptr];
    [title setFont:[NSFont boldSystemFontOfSize:[NSFont systemFontSize]]];
    subtitle = [[LCocoaTextStaticImpl alloc] initStaticWithRect:r llibWindow:nullptr];
    [subtitle setFont:[NSFont systemFontOfSize:[NSFont smallSystemFontSize]]];
    [self addSubview:title];
    [self addSubview:subtitle];
    return self;
}

- (instancetype)initWithWizardPage:(LWizardPage*)page
{
    float ch = page ? page->charHeightPixels : 17.0f;
    return [self initWithWizardPage:page labelHeight:(float)(int)(1.23f * ch + 0.5f)];
}

- (void)initWizardPage
{
    LWizardPage* page = pWizardPage;
    if (!page || page->IsWindowValid()) return;
    page->InitCocoaWizardPage();
    if (!page->contentView) return;
    [self layoutHeaderWithCellWidth:page->charWidthPixels
                         cellHeight:page->charHeightPixels
                              scale:page->GetBackingScaleFactor()
                           pageView:page->contentView];
}

- (void)setWizardPage:(LWizardPage*)page
{
    pWizardPage = page;
}

- (void)dealloc
{
    [title release];
    [subtitle release];
    [super dealloc];
}

- (BOOL)isFlipped
{
    return YES;
}

- (void)setTitle:(const char*)text
{
    [title setStringValue:LMacNSStringFromString(text ? text : "")];
}

- (void)setSubtitle:(const char*)text
{
    [subtitle setStringValue:LMacNSStringFromString(text ? text : "")];
}

- (LWizardPage*)getWizardPage
{
    return pWizardPage;
}

- (NSTabView*)tabView
{
    return _tabView;
}

- (void)setTabView:(NSTabView*)tabView
{
    _tabView = tabView;
}

- (void)layoutHeaderWithCellWidth:(float)cw cellHeight:(float)ch scale:(double)s pageView:(NSView*)pageView
{
    LWizardHeaderPlaces p = LWizardHeaderFor(cw, ch, s);
    CGFloat width = pageView ? [pageView bounds].size.width : [self bounds].size.width;
    [title setFrame:NSMakeRect(p.titleX, p.titleY, width, p.labelHeight)];
    [subtitle setFrame:NSMakeRect(p.subtitleX, p.subtitleY, width, p.labelHeight)];
    if (pageView) {
        if ([pageView superview] != self) {
            [[pageView retain] autorelease];
            [pageView removeFromSuperview];
            [self addSubview:pageView];
        }
        [pageView setFrameOrigin:NSMakePoint(0, p.pageY)];
        [pageView setNeedsDisplay:YES];
    }
}

- (NSTextField*)titleLabel
{
    return title;
}

- (NSTextField*)subtitleLabel
{
    return subtitle;
}

@end
