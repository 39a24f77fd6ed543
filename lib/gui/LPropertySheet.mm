#include "gui/LPropertySheet.h"

#import <AppKit/AppKit.h>

#include <string.h>

#import "cocoa/LPropertyTabViewImpl.h"
#import "cocoa/LTabViewMeasure.h"
#include "gui/LCommandCodes.h"
#include "gui/LPropertySheetLayout.h"

namespace {

// The OK check's view of the sheet's tabs.
class SheetTabs : public LPropertySheetTabs {
public:
    explicit SheetTabs(LPropertySheet& sheet) : sheet_(sheet) {}
    int TabCount() override { return sheet_.PageCount(); }
    bool HasPage(int index) override { return sheet_.PageAt(index) != nullptr; }
    bool IsVisited(int index) override { return sheet_.PageAt(index)->bVisited; }
    bool PageOk(int index) override { return sheet_.PageAt(index)->CmOk(); }
    void SelectTab(int index) override { [sheet_.tabView selectTab:index]; }

private:
    LPropertySheet& sheet_;
};

LPropertyPage* PageOfView(NSView* view)
{
    if (!view) return nullptr;
    return static_cast<LPropertyPage*>(LMacWindow::GetWindowFromView(view));
}

}  // namespace

LPropertySheet::LPropertySheet()
{
    tabView = [[LPropertyTabViewImpl alloc] initWithPropertySheet:this];
    CreateCocoaWindow(1, 1, NSTitledWindowMask | NSClosableWindowMask, false, nil);
}

LPropertySheet::~LPropertySheet()
{
    if (IsWindowValid()) DestroyCommon();
    [tabView setPropertySheet:nullptr];
    [tabView release];
    tabView = nil;
}

int LPropertySheet::PageCount() const { return [tabView count]; }

LPropertyPage* LPropertySheet::PageAt(int index) const
{
    return PageOfView([tabView getWindowHandleForPageAtIndex:index]);
}

LPropertyPage* LPropertySheet::CurrentPage() const { return PageOfView([tabView getWindowHandleForCurrentPage]); }

void LPropertySheet::AddPage(LPropertyPage& page, const LDialogGenData& data, const char* label)
{
    page.CreatePage(data, this);
    if (!page.contentView) return;
    // The first tab is selected as it is added: the tab view has the page's size by then.
    if (PageCount() == 0) ResizeAndRelayout(&page);
    [tabView addTab:(label ? label : data.caption) withPage:page.contentView];
}

bool LPropertySheet::Open(NSView* parentView, const char* text, int startPage)
{
    size_t n = text ? strnlen(text, sizeof caption - 1) : 0;
    if (n) memcpy(caption, text, n);
    caption[n] = 0;
    [tabView selectTab:startPage];
    LWindow* parent = parentView ? LMacWindow::GetWindowFromView(parentView) : nullptr;
    for (int i = 0; i < PageCount(); i++)
        if (LPropertyPage* page = PageAt(i)) page->SetParent(parent);
    return Run(parent, kLCocoaDialogCenterScreen);
}

void LPropertySheet::InitDialog()
{
    SetClosable(false);
    SetCaption(caption);
    [contentView addSubview:tabView];
    AddOkCancelHelp();
    if ([tabView getCurrentTab] < 0 && PageCount() > 0)
        [tabView selectTab:0];
    else
        ResizeAndRelayout(CurrentPage());
}

void LPropertySheet::EvWindowReady()
{
    for (int i = 0; i < PageCount(); i++)
        if (LPropertyPage* page = PageAt(i)) page->EvWindowReady();
}

void LPropertySheet::DestroyDialog()
{
    for (int i = 0; i < PageCount(); i++)
        if (LPropertyPage* page = PageAt(i)) page->Destroy();
}

bool LPropertySheet::CmOk()
{
    SheetTabs tabs(*this);
    return LPropertySheetAskVisitedPages(tabs);
}

void LPropertySheet::EnableControls()
{
    if (LPropertyPage* page = CurrentPage()) page->EnableControls();
}

void LPropertySheet::CmHelp()
{
    if (LPropertyPage* page = CurrentPage()) page->CmHelp();
}

bool LPropertySheet::ShouldSelectTab(NSTabViewItem* item) const
{
    // The page shown already is not selected again (this platform's tab view also selects its
    // first item when it is first drawn).
    return IsWindowValid() && item != [tabView selectedTabViewItem];
}

void LPropertySheet::WillSelectTab(NSTabViewItem* item)
{
    NSTabViewItem* current = [tabView selectedTabViewItem];
    if (current) {
        if (LPropertyPage* page = PageOfView([current view])) page->Deactivate();
        [[current view] setHidden:YES];
    }
    [[item view] setHidden:NO];
}

void LPropertySheet::DidSelectTab(NSTabViewItem* item)
{
    LPropertyPage* page = PageOfView([item view]);
    if (!page) return;
    page->Activate();
    page->bVisited = true;
    page->EnableControls();
    ResizeAndRelayout(page);
}

void LPropertySheet::ResizeAndRelayout(LPropertyPage* page)
{
    if (!contentView) return;
    double s = GetBackingScaleFactor();
    double labels[64];
    int n = LTabViewLabelWidths(tabView, labels, 64);
    LPropertySheetLayout l = LPropertySheetComputeLayout(LTabViewMetricsMeasure(tabView), s, charWidthPixels,
                                                         charHeightPixels, labels, n, page ? page->pageWidth : 0,
                                                         page ? page->pageHeight : 0);
    [tabView setFrame:NSMakeRect(l.tabX / s, l.tabY / s, l.tabWidth / s, l.tabHeight / s)];
    LayoutOkCancelHelp(0, 0, l.windowWidth, l.windowHeight);
    // Animated only once shown: a window still hidden takes its size at once, so that it is
    // centred at that size.
    SizeDialogPixelsMac(l.windowWidth, l.windowHeight, [cocoaWindow isVisible] ? true : false);
}
