// LFtpExplorer: the remote folder browser ("FTP Explorer"), a resizable modal window with its own
// FTP connection. In the folder-picking mode (the one the system opens) it lists folders only and
// returns the folder chosen with "Select"; in the viewing mode it lists every entry and downloads,
// opens and views files. Both modes create, rename and delete entries. Each remote step runs
// under a modal progress window; timer 1 connects and lists, timer 2 keeps the connection alive.
//
// Main thread only.
#pragma once

#include <stdint.h>

#include "LFtpList.h"
#include "foundation/LList.h"
#include "gui/LListViewLabelEditHandler.h"
#include "gui/LListViewSorter.h"
#include "gui/LListViewTypes.h"
#include "gui/LResizableDialog.h"
#include "gui/LStatusBar.h"
#include "gui/LTimerHandler.h"
#include "gui/LToolBar.h"
#include "net/LFileTransferProtocol.h"

#include <map>
#include <string>

enum LFTPExplorerMode {
    kLFTPExplorerView = 0,
    kLFTPExplorerPickFolder = 1,
};

// Control ids and commands.
enum : int {
    kLFtpExplorerPath = 104,
    kLFtpExplorerUp = 106,
    kLFtpExplorerNewFolder = 107,
    kLFtpExplorerList = 108,
    kLFtpExplorerRefresh = 109,
    kLFtpExplorerToolBar = 110,
    kLFtpExplorerView = 111,
    kLFtpExplorerOpen = 112,
    kLFtpExplorerRename = 113,
    kLFtpExplorerDelete = 114,
    kLFtpExplorerMenuDownload = 1001,
    kLFtpExplorerMenuChangeDirectory = 1002,
    kLFtpExplorerMenuNewFolder = 1003,
    kLFtpExplorerMenuRename = 1004,
    kLFtpExplorerMenuDelete = 1005,
    kLFtpExplorerMenuView = 1006,
    kLFtpExplorerMenuRefresh = 1009,
    kLFtpExplorerDoubleClick = 4002,
    kLFtpExplorerSelectionChange = 4010,
    kLFtpExplorerRightClick = 4011,
    kLFtpExplorerClick = 4012,
};

// The keep-alive's first delay and its period, in milliseconds.
constexpr unsigned kLFtpExplorerKeepAliveFirstMs = 40000;
constexpr unsigned kLFtpExplorerKeepAliveMs = 30000;
// Folders with this many entries or more stay in the server's order.
constexpr int kLFtpExplorerSortLimit = 800;

class LPopupMenu;

class LFtpExplorer : public LResizableDialog,
                     public LListViewLabelEditHandler,
                     public LTimerHandler,
                     public LListViewSorter {
public:
    typedef LFtpList::LFtpExpListItem LFtpExpListItem;

    // The list's columns (LFtpExplorer::Cols).
    static const LVColDynamicGlobal Cols[];

    // server, user and password are borrowed for the window's life; path is the caller's
    // 260-byte buffer (in: the start folder; out: the folder shown).
    LFtpExplorer(const char* server, const char* user, const char* password, char* path, LFTPExplorerMode mode,
                 bool secure, bool implicitTLS);
    ~LFtpExplorer() override;

    // ---- Window ----
    void InitDialog() override;
    void DestroyDialog() override;
    bool CmOk() override;
    void EnableControls() override;
    void Command(int id, int code) override;
    void CmHelp() override;
    bool EvKeyDown(LKey key) override;
    using LResizableDialog::LayoutControls;
    void LayoutControls(int x, int y, int w, int h) override;
    void EvListEditComplete(int row, const char* text);
    void EvLVLabelEditFinish(int listId, const char* text) override;
    void EvTimer(int id) override;
    void SetError(const char* text);
    void SetStatus(const char* text, int line);

    // ---- Connection and listing (5.118) ----
    bool Connect();
    bool Reconnect();
    // Changes to the path (falling back to the server's folder, then the start folder) and lists
    // it; showError: the alert when the path cannot be entered.
    bool ApplyDirectory(bool showError);
    void CmUp();
    void EvSelectionChange();
    // The keep-alive of timer 2 (PWD); also before the first download of a batch.
    void SendKeepAlive();
    // Reconnects when the control connection is closed; false when that failed.
    bool EnsureConnected();
    // Counted over the selection: rows whose type reads "Folder", and the others.
    void CountSelection(int& folders, int& files) const;

    // ---- File operations (5.119) ----
    void CmDoubleClick();
    bool CmOpenFile(const char* name, bool single, bool first);
    bool CmOpenSymbolicLink(const char* text);
    void CmView();
    // Downloads name of the shown folder to local in the "FTP Download" window; the job's result.
    int DownloadInWindow(const char* name, const char* local);
    void CmDelete();
    void CmNewFolder();
    void CmRename();
    void EvRightClick();
    // Sets the editing flag; while it is set, Cancel leaves Escape to the edit.
    void SetEditing(bool on);
    // The context menu's items for the selection (for showing, and for tests).
    void BuildContextMenu(LPopupMenu& menu);

    // The list's rows in their list order.
    LFtpExpListItem* GetRow(int line) const;

    // Fields.
    const char* server;
    const char* user;
    const char* password;
    char* path;  // the caller's buffer
    char startPath[260] = {};
    LFTPExplorerMode mode;
    bool secure;
    bool implicitTLS;
    bool editing = false;
    bool busy = false;
    LFileTransferProtocol ftp;
    LStatusBar statusBar;
    LToolBar toolBar;
    LList<LFtpExpListItem> rows;
    int itemCount = 0;
    LMacWindow::LToolTip tips;
    // The browser that is open now (null when none): for the tests' steps.
    static LFtpExplorer* pOpen;

private:
    bool ChangeDirectory(LProcessInterface& job, const char* folder);
    int ListFolder(LProcessInterface& job, bool& passiveFailed);
    void FillList();
    int IconFor(const LFtpExpListItem& row);
    bool SelectedName(int line, char name[260]) const;
    std::string TypeOf(int line) const;
    std::map<std::string, int> iconOfExtension;
    NSView* newFolderButton = nullptr;  // button 107 beside the up button (borrowed)
    char batchFolder[260] = {};         // where the files of a multi-file download go
};

// The path one level up: a trailing '/' or '\' dropped, then cut before the last separator;
// "/" when only the leading one remains or the result is empty for a rooted path; "" for a
// relative name without separator.
void LFtpExplorerUpPath(const char* path, char out[260]);
// "Folder", "Symbolic Link" or "File".
const char* LFtpExplorerTypeText(const LFtpList::LFtpExpListItem& row);
// The listing order below the sort limit: folders first, then names byte-wise.
bool LFtpExplorerRowBefore(const LFtpList::LFtpExpListItem& a, const LFtpList::LFtpExpListItem& b);

// An alert with one button "Continue".
void LFtpExplorerAlert(NSView* view, const char* text, const char* caption);

// Opens the browser in the folder-picking mode over parentView; true when the user chose a
// folder with "Select" (path then holds it), false for Cancel or a failed connection (path as
// it was).
bool LFtpBrowseDirectory(NSView* parentView, const char* server, const char* user, const char* password,
                         char path[260], bool secure, bool implicitTLS);
