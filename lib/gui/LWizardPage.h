// LWizardPage: one page of a wizard: a property page whose embedded window is created when the
// page is first about to be shown, under a header (title and subtitle). It says whether it
// applies (IsPageValid) and which of Back, Next, Finish and Help it shows, and has helpers that
// change the wizard's buttons while it is current; they do nothing once the wizard's window is
// no longer valid.
#pragma once

#include "gui/LPropertyPage.h"

class LWizard;
#ifdef __OBJC__
@class LWizardPageViewItemImpl;
#else
class LWizardPageViewItemImpl;
#endif

struct LWizardPageRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class LWizardPage : public LPropertyPage {
public:
    LWizardPage();
    ~LWizardPage();

    // Posts 'not!' to the wizard while its window is valid.
    void Close() override;
    using LPropertyPage::Close;
    // Opens the help page "index".
    void CmHelp() override;

    // Virtual operations added, in this order.
    virtual bool IsPageValid() const { return true; }
    virtual void GetClientRect(LWizardPageRect& rect) const;
    virtual bool IsProcessPage() { return false; }
    // The page's own modal session (process pages): open, and stopped on leaving.
    virtual bool HasOpenPageSession() { return false; }
    virtual void StopPageSession() {}

    // The template form of the wizard's AddPage: keeps a copy of data.
    void CreateCocoaWizardPage(const LDialogGenData& data, bool showHelp);
    // Creates the embedded window in the wizard when it is not there yet (runs InitDialog).
    void InitCocoaWizardPage();
    void CallNextIfPending();
    // Advances the wizard now, or once the page has been selected when it is not ready yet.
    void AskNext();

    void ShowNextButton(bool show);
    void ShowFinishButton(bool show);
    void ShowAndEnableCancelButton(bool show);
    void EnableGoBack(bool enable);
    void EnableChangePage(bool enable);
    void DisableAllButtons();
    void EnableFinishOnly();
    void NextOrFinish();
    // The wizard exists and its window is valid.
    bool IsWizardLive() const;

    // Fields, in order (after LPropertyPage's).
    LWizard* pWizard = nullptr;
    bool bPendingNext = false;
    LWizardPageViewItemImpl* headerView = nullptr;  // owned
    bool bShowBack = false;
    bool bShowNext = true;
    bool bShowFinish = false;
    bool bShowHelp = false;
    int width = 0, height = 0;           // pixels, for the size form of AddPage
    LDialogGenData* pGenData = nullptr;  // owned copy, for the template form
};
