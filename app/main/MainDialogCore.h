// MainDialogCore: the command core of the main window: the two panes, the window that owns
// them, the filter lists, and the handlers that connect, disconnect, go to typed folders, apply
// filters and follow the panes' folder changes. The window (MainDialog) derives from it and
// wraps the connect, transfer and synchronise operations with its timers. Main thread only.
#pragma once

#include "LExplorerFolderControl.h"
#include "LFtpList.h"
#include "foundation/LStringListTemplate.h"
#include "gui/LGuiObjCTypes.h"

class LMainWindow;
struct LFtpSiteEntry;

class MainDialogCore {
public:
    enum { kFilterCount = 6 };

    virtual ~MainDialogCore() {}

    // Virtual operations, in order.
    virtual bool CmDisconnect(bool forget);
    virtual bool CmConnect(bool forget);
    virtual bool CmQuickConnect(bool forget, NSView* parentView);
    virtual void CmUpload();
    virtual void CmUpload(const LStringListTemplate<char>& files);
    virtual void CmDownload();
    virtual void DragDownload(char* folder);
    virtual void CmSynchronize();
    virtual bool CheckConnection();

    // The typed folders and the filter boxes.
    void CmLocalGo();
    void CmRemoteGo();
    void CmSetLocalFilter(bool remove);
    void CmSetRemoteFilter(bool remove);
    // A pane changed its folder: the path box follows, the site keeps the last folders.
    void EvLocalPathChanged();
    void EvRemotePathChanged();
    // The main menu lists no sites: nothing to refresh.
    void EvUpdateMainMenu() {}

    // The connect pop-up menu (6000 + k for the k-th site, 6998 "New Site ...") under the
    // Connect item of the toolbar, else at the mouse.
    void ShowConnectMenu();
    // A site of the connect menu (6000 + k) or a new site (5998, 6998).
    bool CmSelectSite(int id);
    // Connects to the site just made under label as the connect menu's "New Site ..." does.
    bool SelectNewSite(const char* label);
    // The site manager (3001), its pop-up menu of site property sheets (3000), and a site's
    // property sheet from that menu (5000-5997).
    void CmSiteManager();
    void EvShowSiteManagerContextMenu();
    void CmManageSiteProperties(int id);
    // The bookmark rows: add (207, 309), remove (208, 310), the menus (209, 311) and going to a
    // bookmark (210-259 remote, 312-361 local).
    void CmBookmark(int id);
    // Asks before a connected window disconnects (or reconnects); true when not connected.
    bool DisconnectWithMessage(bool reconnect);
    void _CmDisconnect();

    // Fields, in order.
    LFtpList remote;
    LExplorerFolderControl local;
    LMainWindow* pMainWindow = nullptr;  // the owner, set by InitDialog
    char localFilters[kFilterCount][260] = {};
    char remoteFilters[kFilterCount][260] = {};
    bool bUnsavedQuickConnection = false;
    // Above 0 while the core itself changes the path and filter boxes: the selection changes
    // those changes report are not the user's.
    int boxUpdates = 0;

protected:
    // The local folder a connected site starts in.
    void OpenSiteLocalFolder(const char* folder);

private:
    bool ConnectSiteEntry(const LFtpSiteEntry& entry);
    void SetFilter(int boxId, bool remove, bool local);
    bool ConnectWithRetries(const char* server, const char* user, const char* password, const char* folder,
                            bool secure, bool implicitTLS);
};

// The fixed items of the filter boxes.
extern const char kFilterNone[];
extern const char kFilterNew[];
extern const char kFilterClearAll[];
// Deletes Settings/Current, Settings/CurrentServer and Settings/CurrentUser.
void MainDialogForgetCurrentSite();
