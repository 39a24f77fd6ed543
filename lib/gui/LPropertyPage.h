// LPropertyPage: one page of a property sheet (and the base of a wizard page): an embedded
// window built from generated dialog data, shown in a tab of the sheet. Visited once it has
// been the current page; only visited pages are asked on OK.
#pragma once

#include "gui/LEmbeddedWindow.h"

class LPropertySheet;

class LPropertyPage : public LEmbeddedWindow {
public:
    LPropertyPage();

    void InitDialog() override {}
    // Closes the sheet the page belongs to (nothing for a page of no sheet).
    void Close(int code) override;
    void Close() override;
    // Each time the page becomes (stops being) the current page.
    virtual void Activate() {}
    virtual void Deactivate() {}

    // Builds the page's embedded window in sheet from data and computes its size in points.
    void CreatePage(const LDialogGenData& data, LPropertySheet* sheet);

    // Fields, in order (after LEmbeddedWindow's).
    LPropertySheet* pSheet = nullptr;
    int pageWidth = 0;   // points
    int pageHeight = 0;  // points
    bool bVisited = false;
};
