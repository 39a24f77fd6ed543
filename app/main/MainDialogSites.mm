#import <AppKit/AppKit.h>

#include "MainDialogSites.h"

#include <stdio.h>

#include "MainDialogCore.h"
#include "MainDialogIds.h"
#include "SiteCommands.h"
#include "SiteManagerDlg.h"
#include "SitePropertiesDlg.h"
#include "gui/LMainWindow.h"

namespace {

// What the site manager asks of the core.
class CoreForSiteManager : public LSiteManagerCore {
public:
    explicit CoreForSiteManager(MainDialogCore& c) : core(c) {}
    bool IsRemoteConnected() override { return core.remote.IsConnected(); }
    void CmDisconnect(bool forget) override { core.CmDisconnect(forget); }

    MainDialogCore& core;
};

}  // namespace

bool MainDialogNewSiteSheet(LWindow* owner, char* label)
{
    if (label) label[0] = 0;
    const char* saved = SitePropertiesDlg(owner ? owner->GetContentView() : nil, "", "", "");
    if (!saved || !saved[0]) return false;
    if (label) snprintf(label, 260, "%s", saved);
    return true;
}

void MainDialogCore::CmSiteManager()
{
    if (!pMainWindow) return;
    CoreForSiteManager forManager(*this);
    int command = SiteManagerRun(pMainWindow->GetContentView(), forManager);
    if (command > kCmdConnectSiteFirst && command < kCmdConnectSiteLast)
        CmSelectSite(command);
    else
        EvUpdateMainMenu();
}

void MainDialogCore::EvShowSiteManagerContextMenu()
{
    if (pMainWindow) SiteShowSiteManagerContextMenu(*pMainWindow);
}

void MainDialogCore::CmManageSiteProperties(int id)
{
    if (pMainWindow && SiteCmManageSiteProperties(pMainWindow->GetContentView(), id)) CmConnect(true);
}
