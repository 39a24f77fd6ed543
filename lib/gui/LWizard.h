// LWizard: an application-modal dialog showing a sequence of LWizardPage one at a time, each
// under its header, above Help at the left and Cancel, Back and Next (or Finish) at the right.
// Its size comes from the largest page. Pages are added before Open.
#pragma once

#include "gui/LDialog.h"
#include "gui/LWizardPage.h"

#ifdef __OBJC__
@class LWizardTabViewImpl;
@class NSTabViewItem;
#else
class LWizardTabViewImpl;
class NSTabViewItem;
#endif

class LWizard : public LDialog {
public:
    LWizard();
    ~LWizard();

    void InitDialog() override;
    void EvWindowReady() override;
    void DestroyDialog() override;
    bool CmCancel() override;
    void EnableControls() override;
    void Command(int id, int code) override;
    void CmHelp() override;
    // While a process page's own session is open, the wizard's loop is stopped only once that
    // session has ended (the page session lies above it).
    void Close(int code) override;
    using LDialog::Close;

    // A page whose InitDialog builds it at width x height (units of 2 points).
    void AddPage(LWizardPage& page, const char* title, const char* subtitle, int width, int height, bool showHelp);
    // A page built from generated data.
    void AddPage(LWizardPage& page, const LDialogGenData& data, const char* title, const char* subtitle,
                 bool showHelp);
    // Runs the wizard; true when it ended with 'ok  '.
    bool Open(NSView* parentView, const char* caption);
    void Next();
    void Back();
    void Finish();
    void LayoutButtons(int x, int y, int w, int h);

    int PageCount() const;
    LWizardPage* PageAt(int index) const;
    LWizardPage* CurrentPage() const;
    int CurrentIndex() const;
    // A process page's session ended: a close asked meanwhile goes on now.
    void EvPageSessionEnded();

    // The tab view's delegate steps.
    bool ShouldSelectTab(NSTabViewItem* item) const;
    void WillSelectTab(NSTabViewItem* item);
    void DidSelectTab(NSTabViewItem* item);

    // Fields, in order (after LDialog's).
    int height = 0;  // client pixels, computed by Open
    int width = 0;
    LWizardTabViewImpl* tabView = nullptr;  // owned
    char caption[260] = {0};
    int largestPageWidth = 0;   // pixels
    int largestPageHeight = 0;  // pixels
    bool bInitDialogDone = false;
    bool bClosePending = false;
    int closePendingCode = 0;

private:
    void AddTab(LWizardPage& page, const char* title, const char* subtitle);
};
