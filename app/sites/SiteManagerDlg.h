// The site manager: every stored site record in one list, with Add Site, Site Properties, Delete
// Site, Disconnect Site and Connect (or Reconnect). Each row keeps the record it shows, so Delete
// and Site Properties act on exactly that record.
#pragma once

#include <vector>

#include "LFtpSiteList.h"
#include "gui/LDialog.h"

// What the site manager needs of the main window's command core.
class LSiteManagerCore {
public:
    // The remote pane is connected.
    virtual bool IsRemoteConnected() = 0;
    // Disconnects and forgets the current site (the core's CmDisconnect(true)).
    virtual void CmDisconnect(bool forget) = 0;

protected:
    ~LSiteManagerCore() {}
};

class SiteManagerDlg : public LDialog {
public:
    explicit SiteManagerDlg(LSiteManagerCore& core) : core(&core) {}

    void InitDialog() override;
    void DestroyDialog() override {}
    bool CmOk() override;
    void EnableControls() override;
    void Command(int id, int code) override;
    void CmHelp() override;

    static const LDialogGenData& GenData();  // "Site Manager", 960 x 449 points

    int selectedRow = -1;   // the row chosen by OK
    int connectedRow = -1;  // the row of the connected site
    LSiteManagerCore* core;
    std::vector<LFtpSiteEntry> rows;  // the record of each row

    // Refills the list from the store.
    void FillList();

private:
    void AddSite();
    void SiteProperties();
    void DeleteSites();
    void DisconnectSite();
    void ContextMenu();
};

// MainDialogCore::CmSiteManager: runs the site manager over the main window. Returns the connect
// command for CmSelectSite, 6001 + the chosen row, when it closed with Connect; 0 when it closed
// otherwise (the caller updates its menus then); 6000 without a main window (nothing shown).
int SiteManagerRun(NSView* mainWindowView, LSiteManagerCore& core);
