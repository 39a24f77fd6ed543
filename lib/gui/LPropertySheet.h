// LPropertySheet: an application-modal dialog with a row of tabs, one LPropertyPage per tab, and
// OK, Cancel and Help under them. The window takes the size of the page shown; OK asks every
// visited page. Pages are added before Open.
#pragma once

#include "gui/LDialog.h"
#include "gui/LPropertyPage.h"

#ifdef __OBJC__
@class LPropertyTabViewImpl;
@class NSTabViewItem;
#else
class LPropertyTabViewImpl;
class NSTabViewItem;
#endif

class LPropertySheet : public LDialog {
public:
    LPropertySheet();
    ~LPropertySheet();

    void InitDialog() override;
    void EvWindowReady() override;
    void DestroyDialog() override;
    bool CmOk() override;
    void EnableControls() override;
    void CmHelp() override;

    // Creates page in the sheet from data and appends it as a tab labelled label (the data's
    // caption when null). Its InitDialog runs here.
    void AddPage(LPropertyPage& page, const LDialogGenData& data, const char* label);
    // Runs the sheet modally on tab startPage (clamped to the last); true when closed by OK.
    bool Open(NSView* parentView, const char* caption, int startPage);
    // Sizes the window and the tab view to page (no page: to the labels alone) and places the buttons.
    void ResizeAndRelayout(LPropertyPage* page);

    int PageCount() const;
    // The page of tab index, or of the selected tab; null when none.
    LPropertyPage* PageAt(int index) const;
    LPropertyPage* CurrentPage() const;

    // The tab view's delegate steps.
    bool ShouldSelectTab(NSTabViewItem* item) const;
    void WillSelectTab(NSTabViewItem* item);
    void DidSelectTab(NSTabViewItem* item);

    // Fields, in order (after LDialog's).
    LPropertyTabViewImpl* tabView = nullptr;  // owned
    char caption[260] = {0};
};
