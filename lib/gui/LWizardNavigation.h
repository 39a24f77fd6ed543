// How a wizard moves between its pages: the show flags of the first and last pages, and Next,
// Back, Finish and Cancel over the pages behind LWizardPages. Plain C++.
#pragma once

struct LWizardShowFlags {
    bool back = true;
    bool next = true;
    bool finish = false;
};

// The first page shows Next only; the last Back (with more than one page) and Finish; pages in
// between keep what they have.
void LWizardSetShowFlags(LWizardShowFlags* pages, int count);

// The wizard's pages as the navigation sees them.
class LWizardPages {
public:
    virtual ~LWizardPages() {}
    virtual int PageCount() = 0;
    // -1 when no page is selected.
    virtual int CurrentPage() = 0;
    // False: the tab item at index has no page.
    virtual bool HasPage(int index) = 0;
    virtual bool IsPageValid(int index) = 0;
    virtual bool PageOk(int index) = 0;
    virtual bool PageCancel(int index) = 0;
    virtual void Deactivate(int index) = 0;
    virtual bool IsProcessPage(int index) = 0;
    virtual void StopModalSession(int index) = 0;
    virtual void SelectPage(int index) = 0;
    virtual void Close(int code) = 0;
};

// Next: the current page's OK, its leave, then the first applicable page after it; none left
// closes with 'ok  '.
void LWizardNext(LWizardPages& pages);
// Back: the current page's leave (no OK), then the first applicable page before it; none: the
// current page stays selected.
void LWizardBack(LWizardPages& pages);
// Finish: the current page's OK, its leave, then close with 'ok  '.
void LWizardFinish(LWizardPages& pages);
// Cancel: true when the wizard may close with 'not!'.
bool LWizardCancel(LWizardPages& pages);
