// The site property sheet: "FTP Site Properties" (server, port, user, password, Remember
// Password, connection kind) and "Advanced Properties" (label, start folders). OK checks the
// input, writes the record (SiteSave.h) and then runs the connection test.
#pragma once

#include "LFtpSiteList.h"
#include "foundation/LSettingsRecord.h"
#include "gui/LPropertySheet.h"
#include "gui/LWindow.h"

class LSPAdvancedPage;

class LSPGeneralPage : public LPropertyPage {
public:
    void InitDialog() override;
    bool CmOk() override;
    void EnableControls() override {}
    void Command(int id, int code) override;
    void CmHelp() override;

    // The edited site, shared by both pages while one sheet is open.
    static char szPrimaryKey[260];  // its label; "" for a new site
    static char szServer[260];
    static char szUserName[260];
    static char szRecordPath[260];        // the record the caller named; "" to find it by user name
    static LSharedSettingsRecord srUser;  // the edited record, when one was found

    // A refusal of OK, shown by the sheet once the page of its control is selected.
    struct Refusal {
        LPropertyPage* page = nullptr;
        int id = 0;
        const char* text = "";
        const char* title = "";
    };
    Refusal refusal;

    LSPAdvancedPage* pAdvanced = nullptr;
    LMacWindow::LToolTip tips;

private:
    bool Refuse(LPropertyPage* page, int id, const char* text, const char* title);
    void SetPortPrompt();
    void KindChanged();
    void PortLeft();
    void BrowseRemote();
    void RunConnectionTest(const char* remoteFolder);
};

class LSPAdvancedPage : public LPropertyPage {
public:
    void InitDialog() override;
    bool CmOk() override { return true; }
    void EnableControls() override;
    void Command(int id, int code) override;
    void CmHelp() override;

    // The user has seen the page (its tab was shown).
    bool Opened() const { return bVisited; }

    LSPGeneralPage* pGeneral = nullptr;
    LMacWindow::LToolTip tips;
};

class LSitePropertySheet : public LPropertySheet {
public:
    void InitDialog() override;
    bool CmOk() override;

    LSPGeneralPage* pGeneral = nullptr;
    LSPAdvancedPage* pAdvanced = nullptr;
    static LSitePropertySheet* pOpen;  // the sheet while one is open (one at a time)
};

// The sheet over parentView for the site label / server / user ("" each: a new site). Returns the
// label the site was saved under (a static buffer), or null when the sheet was cancelled.
const char* SitePropertiesDlg(NSView* parentView, const char* label, const char* server, const char* user);
// The same for one stored record (a site manager row or a site menu item): the sheet edits that
// record, also when its user name carries a domain or a '/'.
const char* SitePropertiesDlgForRecord(NSView* parentView, const LFtpSiteEntry& site);

// The texts of the server refusals (the example host in the middle).
extern const char kSitePropServerRequiredTip[];
extern const char kSitePropServerBadTip[];
