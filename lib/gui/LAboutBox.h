// LAboutBox: the about dialog: a tab control whose first page shows the application icon, the
// product title, the version, the distributor and a link to the product's web page, and whose
// other pages show the terms and the credits in a scrolling read-only text box. A tab whose text
// is empty is left out; with one page left the dialog has no tabs. Main thread only.
#pragma once

#include "foundation/LStringLongTemplate.h"
#include "gui/LDialog.h"
#include "gui/LGuiFont.h"

enum {
    kLAboutTabs = 108,
    kLAboutIcon = 101,
    kLAboutTitle = 102,
    kLAboutVersion = 103,
    kLAboutDistributor = 104,
    kLAboutLink = 107,
    kLAboutText = 110,
    kLAboutIconResource = 336,
    kLAboutCheckForUpdates = 9405,  // the check for a newer version, over the About box
};

// The link's target: the shared setting's value, with "http://" in front only when it holds no
// scheme (out 260 bytes).
void LAboutBoxLinkAddress(const char* value, char* out);

class LAboutBox : public LDialog {
public:
    void InitDialog() override;
    void Command(int id, int code) override;
    void EvActivate() override;
    // The page on show: 0 about, 1 terms, 2 credits.
    int GetPage() const { return page; }
    // Shows a page (0 about, 1 terms, 2 credits) and sizes the dialog for it.
    void ShowPage(int which);

    LStringLongTemplate<char> terms;
    LStringLongTemplate<char> credits;
    bool bFirstPageShown = true;

private:
    int TabToPage(int tab) const;
    int page = 0;
    int tabPages[3] = {0, -1, -1};  // the page of each tab in order; -1 none
    int tabCount = 0;
    LGuiFont titleFont;
    LGuiFont smallFont;
};
