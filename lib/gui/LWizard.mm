#include "gui/LWizard.h"

#import <AppKit/AppKit.h>

#include <string.h>

#import "cocoa/LWizardPageViewItemImpl.h"
#import "cocoa/LWizardTabViewImpl.h"
#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "gui/LWizardLayout.h"
#include "gui/LWizardNavigation.h"

namespace {

constexpr int kLineTop = 76, kLineBottom = 77;

// The navigation's view of the wizard's pages.
class WizardPages : public LWizardPages {
public:
    explicit WizardPages(LWizard& wizard) : w_(wizard) {}
    int PageCount() override { return w_.PageCount(); }
    int CurrentPage() override { return w_.CurrentIndex(); }
    bool HasPage(int index) override { return w_.PageAt(index) != nullptr; }
    bool IsPageValid(int index) override { return w_.PageAt(index)->IsPageValid(); }
    bool PageOk(int index) override { return w_.PageAt(index)->CmOk(); }
    bool PageCancel(int index) override { return w_.PageAt(index)->CmCancel(); }
    void Deactivate(int index) override { w_.PageAt(index)->Deactivate(); }
    bool IsProcessPage(int index) override { return w_.PageAt(index)->IsProcessPage(); }
    void StopModalSession(int index) override { w_.PageAt(index)->StopPageSession(); }
    void SelectPage(int index) override { [w_.tabView selectTab:index]; }
    void Close(int code) override { w_.Close(code); }

private:
    LWizard& w_;
};

LWizardPage* WizardPageOfTabItem(NSTabViewItem* item)
{
    NSView* view = [item view];
    return [view isKindOfClass:[LWizardPageViewItemImpl class]] ? [(LWizardPageViewItemImpl*)view getWizardPage]
                                                                : nullptr;
}

}  // namespace

LWizard::LWizard()
{
    tabView = [[LWizardTabViewImpl alloc] init];
    [tabView setWizardDialog:this];
    CreateCocoaWindow(1, 1, NSTitledWindowMask | NSClosableWindowMask, false, nil);
}

LWizard::~LWizard()
{
    if (IsWindowValid()) DestroyCommon();
    [tabView setWizardDialog:nullptr];
    for (int i = 0; i < PageCount(); i++)
        if (LWizardPage* page = PageAt(i)) page->pWizard = nullptr;
    [tabView release];
    tabView = nil;
}

int LWizard::PageCount() const { return [tabView count]; }
LWizardPage* LWizard::PageAt(int index) const { return [tabView getPageOfIndex:index]; }
LWizardPage* LWizard::CurrentPage() const { return [tabView getCurrentWizardPage]; }
int LWizard::CurrentIndex() const { return [tabView getCurrentTab]; }

void LWizard::AddTab(LWizardPage& page, const char* title, const char* subtitle)
{
    [page.headerView setTitle:title];
    [page.headerView setSubtitle:subtitle];
    [tabView addTab:nullptr withPage:page.headerView];
    [page.headerView setTabView:tabView];
}

void LWizard::AddPage(LWizardPage& page, const char* title, const char* subtitle, int w, int h, bool showHelp)
{
    double s = GetBackingScaleFactor();
    page.pWizard = this;
    page.bShowHelp = showHelp;
    page.width = (int)(2 * w * s);
    page.height = (int)(2 * h * s);
    if (!page.headerView) page.headerView = [[LWizardPageViewItemImpl alloc] initWithWizardPage:&page];
    page.bShowBack = true;
    page.bShowNext = true;
    AddTab(page, title, subtitle);
    if (page.width > largestPageWidth) largestPageWidth = page.width;
    if (page.height > largestPageHeight) largestPageHeight = page.height;
}

void LWizard::AddPage(LWizardPage& page, const LDialogGenData& data, const char* title, const char* subtitle,
                      bool showHelp)
{
    double s = GetBackingScaleFactor();
    page.pWizard = this;
    page.CreateCocoaWizardPage(data, showHelp);
    AddTab(page, title, subtitle);
    int w = (int)(data.width * s), h = (int)(data.height * s);
    if (w > largestPageWidth) largestPageWidth = w;
    if (h > largestPageHeight) largestPageHeight = h;
}

bool LWizard::Open(NSView* parentView, const char* text)
{
    size_t n = text ? strnlen(text, sizeof caption - 1) : 0;
    if (n) memcpy(caption, text, n);
    caption[n] = 0;
    LWizardFrame f = LWizardComputeFrame(charWidthPixels, charHeightPixels, largestPageWidth, largestPageHeight);
    width = f.width;
    height = f.height;
    SizeDialogPixels(width, height);
    LWindow* parent = parentView ? LMacWindow::GetWindowFromView(parentView) : nullptr;
    return Run(parent, kLCocoaDialogCenterScreen);
}

void LWizard::InitDialog()
{
    int n = PageCount();
    if (n > 0) {
        LWizardShowFlags flags[2];
        LWizardPage* first = PageAt(0);
        LWizardPage* last = PageAt(n - 1);
        flags[0] = {first->bShowBack, first->bShowNext, first->bShowFinish};
        flags[1] = {last->bShowBack, last->bShowNext, last->bShowFinish};
        if (n == 1) {
            LWizardSetShowFlags(flags, 1);
            flags[1] = flags[0];
        } else {
            LWizardSetShowFlags(flags, 2);
        }
        last->bShowBack = flags[1].back;
        last->bShowNext = flags[1].next;
        last->bShowFinish = flags[1].finish;
        if (n > 1) {
            first->bShowBack = flags[0].back;
            first->bShowNext = flags[0].next;
            first->bShowFinish = flags[0].finish;
        }
    }
    SetCaption(caption);
    double s = GetBackingScaleFactor();
    LWizardFrame f = LWizardComputeFrame(charWidthPixels, charHeightPixels, largestPageWidth, largestPageHeight);
    [tabView setFrame:NSMakeRect(f.tabView.x / s, f.tabView.y / s, f.tabView.w / s, f.tabView.h / s)];
    [contentView addSubview:tabView];
    AddHLine(kLineTop, 0, 0, 1);
    MoveControlPixels(GetControlHandle(kLineTop), f.line76.x, f.line76.y, width, f.line76.h);
    AddHLine(kLineBottom, 0, 0, 1);
    MoveControlPixels(GetControlHandle(kLineBottom), f.line77.x, f.line77.y, width, f.line77.h);
    [cocoaWindow setReleasedWhenClosed:YES];
    LButtonFlags flags;
    flags.textPlacement = 1;
    AddButton(kCmdOk, "Next", flags);
    _SetButtonStyleOk(kCmdOk);
    AddButton(kCmdCancel, "Cancel", flags);
    _SetButtonStyleCancel(kCmdCancel);
    AddButton(kCmdHelp, "", flags);
    AddSpecialButton(kCmdWizardBack, "Back");
    ShowControl(kCmdWizardBack, false);
    AddSpecialButton(kCmdWizardFinish, "Finish");
    _SetButtonStyleOk(kCmdWizardFinish);
    bInitDialogDone = true;
    LayoutButtons(0, 0, width, height);
}

void LWizard::EvWindowReady() { [tabView selectTab:0]; }

void LWizard::DestroyDialog()
{
    for (int i = 0; i < PageCount(); i++)
        if (LWizardPage* page = PageAt(i))
            if (page->contentView) page->Destroy();
    bInitDialogDone = false;
}

bool LWizard::CmCancel()
{
    WizardPages pages(*this);
    return LWizardCancel(pages);
}

void LWizard::EnableControls()
{
    if (LWizardPage* page = CurrentPage()) page->EnableControls();
}

void LWizard::Command(int id, int code)
{
    if (id == kCmdWizardBack) {
        Back();
    } else if (id == kCmdWizardFinish) {
        Finish();
    } else if (id == kCmdOk) {
        Next();
    } else {
        LDialog::Command(id, code);
        return;
    }
    if (IsWindowValid() && IsWindowVisible()) EnableControls();
}

void LWizard::CmHelp()
{
    if (LWizardPage* page = CurrentPage()) page->CmHelp();
}

void LWizard::Close(int code)
{
    LWizardPage* page = CurrentPage();
    if (page && page->HasOpenPageSession()) {
        // The page session is above the wizard's: stop the wizard once it is gone.
        bClosing = true;
        bClosePending = true;
        closePendingCode = code;
        page->StopPageSession();
        if (bClosePending && !page->HasOpenPageSession()) EvPageSessionEnded();
        return;
    }
    LDialog::Close(code);
}

void LWizard::EvPageSessionEnded()
{
    if (!bClosePending) return;
    bClosePending = false;
    LDialog::Close(closePendingCode);
}

void LWizard::Next()
{
    WizardPages pages(*this);
    LWizardNext(pages);
}

void LWizard::Back()
{
    WizardPages pages(*this);
    LWizardBack(pages);
}

void LWizard::Finish()
{
    WizardPages pages(*this);
    LWizardFinish(pages);
}

void LWizard::LayoutButtons(int x, int y, int w, int h)
{
    LWizardButtonWidths widths;
    widths.hasHelp = GetControlHandle(kCmdHelp) != nil;
    widths.next = GetControlHandle(kCmdOk) ? MeasureButtonWidthPixels(kCmdOk) : 0;
    widths.finish = GetControlHandle(kCmdWizardFinish) ? MeasureButtonWidthPixels(kCmdWizardFinish) : 0;
    widths.back = GetControlHandle(kCmdWizardBack) ? MeasureButtonWidthPixels(kCmdWizardBack) : 0;
    widths.cancel = GetControlHandle(kCmdCancel) ? MeasureButtonWidthPixels(kCmdCancel) : 0;
    LWizardButtonPlaces p = LWizardLayoutButtons(charWidthPixels, charHeightPixels, GetBackingScaleFactor(), x, y, w, h,
                                                 widths);
    const struct {
        int cid;
        LWizardRect r;
    } places[] = {{kCmdHelp, p.help},
                  {kCmdOk, p.next},
                  {kCmdWizardFinish, p.finish},
                  {kCmdWizardBack, p.back},
                  {kCmdCancel, p.cancel}};
    for (const auto& place : places)
        if (NSView* view = GetControlHandle(place.cid))
            MoveControlPixels(view, place.r.x, place.r.y, place.r.w, place.r.h);
}

bool LWizard::ShouldSelectTab(NSTabViewItem* item) const
{
    // The page shown already is not selected again (this platform's tab view also selects its
    // first item when it is first drawn).
    return bInitDialogDone && IsWindowValid() && item != [tabView selectedTabViewItem];
}

void LWizard::WillSelectTab(NSTabViewItem* item)
{
    NSTabViewItem* current = [tabView selectedTabViewItem];
    if (current) [[current view] setHidden:YES];
    LWizardPage* page = WizardPageOfTabItem(item);
    if (!page) return;
    const struct {
        int cid;
        bool on;
    } buttons[] = {
        {kCmdWizardBack, page->bShowBack},
        {kCmdOk, page->bShowNext},
        {kCmdWizardFinish, page->bShowFinish}};
    for (const auto& b : buttons) {
        ShowControl(b.cid, b.on);
        EnableControl(b.cid, b.on);
    }
    ShowControl(kCmdHelp, page->bShowHelp);
    [(LWizardPageViewItemImpl*)[item view] initWizardPage];
    [[item view] setHidden:NO];
}

void LWizard::DidSelectTab(NSTabViewItem* item)
{
    LWizardPage* page = WizardPageOfTabItem(item);
    if (!page) return;
    page->Activate();
    page->EnableControls();
    NSControl* back = (NSControl*)GetControlHandle(kCmdWizardBack);
    if (page->bShowFinish && back && ![back isEnabled]) ShowControl(kCmdWizardBack, false);
    page->RelayoutWindow();
    ShowWindow(true);
    page->CallNextIfPending();
}
