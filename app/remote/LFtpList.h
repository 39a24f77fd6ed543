// LFtpList: the remote pane of the main window. It owns the FTP control connection, the rows of
// the current remote folder, the name filter and the back/forward history, and turns a listing
// into the lines of its list view: it changes to the folder, lists it, asks the server for facts
// the listing lacks, drops files that fail the filter, sorts and fills the columns. It is also
// the job interface of FTP work that needs no progress window (it never stops; status texts go
// to the log unless quiet).
//
// Connecting: CmConnect runs the connect job in the "FTP Connect" progress window over the
// pane's window. Only a log-on the server refused (an answer to USER or PASS) leads on to the
// anonymous retry, the proxy alert or the log-on prompt; a failed look-up, connect or TLS check
// ends with the job's alert. A password typed at the prompt is saved only once it logged on, and
// only for a stored site that remembers its password.
//
// Everything runs on the main thread.
#pragma once

#include <stdint.h>

#include "LFtpListHistory.h"
#include "foundation/LList.h"
#include "foundation/LProcessInterface.h"
#include "foundation/LStringListTemplate.h"
#include "foundation/LStringLongTemplate.h"
#include "foundation/LVector.h"
#include "gui/LListViewSorter.h"
#include "gui/LListViewTypes.h"
#include "gui/LQueuedNotifyData.h"
#include "net/LFileTransferProtocol.h"

#include <map>
#include <string>
#include <vector>

class LWindow;
struct LDroppedFileData;
struct LPoint;
class LPopupMenu;

// The column menu's commands (the header's right click sends 4013).
enum : int {
    kCmdRemoteHeaderMenu = 4013,
    kCmdRemoteColumnSize = 4014,  // to 4019: columns 1 to 6
    kCmdRemoteColumnOwnerGroup = 4019,
};

// The commands of the list's context menu (delivered to the main window).
enum : int {
    kCmdListMenuDownload = 4001,
    kCmdListMenuOpenItem = 4002,
    kCmdListMenuDelete = 4003,
    kCmdListMenuRename = 4004,
    kCmdListMenuNewFolder = 4005,
    kCmdListMenuRefresh = 4006,
    kCmdListMenuChangePermissions = 4007,
    kCmdListMenuContextMenu = 4012,
    kCmdListMenuCopy = 4021,
    kCmdListMenuPaste = 4022,
};

class LFtpList : public LListViewSorter, public LProcessInterfaceVoid {
public:
    enum { kFile = 0,
           kFolder = 1,
           kLink = 2 };
    enum { kColumnCount = 7 };

    struct LFtpExpListItem {
        LFtpExpListItem* next = nullptr;
        int type = kFile;
        char name[260] = {};        // without a trailing "/"
        bool symbolicLink = false;  // a link kept as a folder (the folder browser's rows)
        int64_t modified = 0;
        uint64_t size = 0;  // 0 for folders
        char permissions[260] = {};
        char owner[260] = {};
        char group[260] = {};
    };

    // The columns of the list (titles as shown).
    static const LVColDynamicGlobal kColumns[];

    LFtpList();
    ~LFtpList() override;
    LFtpList(const LFtpList&) = delete;
    LFtpList& operator=(const LFtpList&) = delete;

    // Binds the pane to list id of window (the list must exist): columns, sorter
    // "LVRemoteFileSorter", icons, column 0 editable, columns 5 and 6 hidden, an empty history.
    void InitList(LWindow& window, int id);
    // Unbinds the pane from its list; the owner calls it before the list goes (the sorter keeps
    // no reference to a destroyed list).
    void ExitList();

    // ---- Folders ----
    bool ApplyDirectory();
    bool EvDirectoryChanged();
    void CmRefresh();
    bool CmGo(const char* path);
    bool CmOpenFolder(const char* name);
    // text: a name, or "name -> target" as LIST shows links.
    bool CmOpenSymbolicLink(const char* text, bool orAsFile);
    void CmUp();
    void CmBack();
    void CmForward();
    bool IsBackAccessible() const;
    bool IsForwardAccessible() const;
    void AddToRecentFileList(const char* folder) { history.Add(folder); }
    void ClearRecentFileList() { history.Clear(); }
    void ChangeDirectoryFromRecentList();
    bool _GetCurrentDirectoryFTP(char out[260]);
    bool _SetCurrentDirectoryFTP(const char* folder);
    bool IsFolderSelected() const;
    // The row of a list line; null for none.
    LFtpExpListItem* GetRow(int line) const;

    // ---- Columns ----
    void EvRightClickHeader();
    void EvColumnChange(int id);
    int LVCompareFunc(LListViewSorter* sorter, const char* a, const char* b) override;

    // ---- Connection ----
    bool CmConnect(const char* server, const char* user, const char* password, const char* folder, bool secure,
                   bool implicitTLS, bool showProgress);
    void CmDisconnect_();
    void CmDisconnect();
    void EvCheckConnection();
    // The silent reconnect of the folder operations: the last-connection values, no window.
    bool ReconnectSilently();
    bool IsConnected() const { return bConnected; }

    // ---- Synchronise and compare (built in app/sync) ----
    // Asks "Synchronize" unless told not to, then makes both sides hold the newer copy of every
    // item of localFolder and the shown remote folder; deletes nothing.
    void CmSynchronize(LProcessInterface& job, const char* localFolder,
                       const LVector<LStringLongTemplate<char>>& localPaths);
    // Selects the rows newer remotely or missing locally; the local items newer or missing
    // remotely go into differences. 0 compared, 1 stopped (nothing selected), 2 not listed.
    int CmDirectoryCompare(LProcessInterface& job, const char* localFolder, LStringListTemplate<char>& differences,
                           bool deferSelection);
    // The shown remote folder's sub-tree against localFolder: the flags are only ever set.
    void _TestDifferences(LProcessInterface& job, const char* localFolder, bool recurse, bool& localDiffers,
                          bool& remoteDiffers);
    // Files dropped on the main window: uploaded by name into the shown folder (app/sync).
    bool EvDropFiles(LDroppedFileData& data);
    // A drag over the list itself (app/sync). Nothing attaches these: no drop target or list drag
    // handler is set on the remote list.
    void EvDragEnter(unsigned& effect);
    void EvDragOver(const LPoint& screenPixels, unsigned& effect);
    void EvDragLeave();
    void EvDrop(const LPoint& screenPixels, unsigned& effect, const LDroppedFileData& data);
    // The paths of a drop on the list: uploaded into the target folder row, or, for rows dragged
    // within the list, moved into it (RNFR/RNTO). EvDrop's work once the paths are known.
    void DropPaths(const LStringListTemplate<char>& paths);
    std::vector<int> dragStartSelection;  // rows selected when the drag entered
    int dragTarget = -1;                  // the folder row the drag is over
    // "Do not ask again." of the synchronise question, for the life of the program.
    bool bSyncDoNotAsk = false;
    // ---- File operations (LFtpListFileOps.mm, LFtpListPermissions.mm) ----
    // The context menu at the mouse; BuildContextMenu fills it.
    void EvRightClick();
    void BuildContextMenu(LPopupMenu& menu);
    // One selected row: a folder opens, a link opens as a folder (else as a file with
    // openFiles), a file is opened with openFiles.
    void EvDoubleClick(bool openFiles);
    // In-place rename of the current row's name; EvListEditStart keeps the old name, the edit's
    // end sends RNFR/RNTO (MKD for a new row without a name).
    void CmRename();
    void EvListEditStart();
    void EvListEditComplete(int row, const char* text);
    // Downloads the file of the current folder into a private folder and opens it with the
    // desktop's application. False when refused or not downloaded.
    bool CmOpenFile(const char* name);
    void CmNewFolder(const char* name);
    bool _CreateDirectoryFTP(const char* path);
    // Asks "Confirm Delete", then deletes the selected rows in "Deleting". 1 without a selection.
    int CmDelete();
    // The delete job over the selected rows. 0, 1 or 2.
    int CmDelete(LProcessInterface& job);
    void CmChangePermissions();

    // ---- Transfers (LFtpListTransfers.mm) ----
    // Downloads the selected rows into localFolder in "Downloading file list". The job's result
    // (2 when nothing ran).
    int CmDownloadList(const char* localFolder);
    // Uploads the local paths into the current remote folder in "Uploading file list".
    int CmUploadList(const LVector<LStringLongTemplate<char>>& paths, const char* localFolder);

    // ---- The job interface ----
    bool IsToStop() override { return false; }
    void SetStatus(const char* text, int line) override;
    void SetError(const char* text) override;
    void SetProgress(double) override {}

    // Fields, in order.
    bool bRetryAllowed = false;
    LList<LFtpExpListItem> rows;
    LFileTransferProtocol ftp;
    char szServer[260] = {};
    char szCurrentDirectory[260] = {};
    char szTransfer1[260] = {};
    char szTransfer2[260] = {};
    char szFilter[260] = {};  // lower case; empty: no filter
    LFtpListHistory history;
    bool bConnected = false;
    bool bQuiet = false;
    bool bUploading = false;
    bool bDownloading = false;
    bool bEditing = false;
    bool bBusy = false;
    char szRename[260] = {};
    int listId = 0;
    LWindow* window = nullptr;  // borrowed
    // Told 0 before and 1 after a transfer that is not a progress-window job of the list's own.
    LQueuedNotifyDataSender notify;
    // Set by a drop on a folder row; the next upload goes into that folder.
    bool bDropOnFolder = false;

    // The transfer under way (set by the transfers), and the values of the last connect attempt
    // for silent reconnects. The password lives in memory only.
    static LProcessInterface* pCurrentInterface;
    static char szLastServer[260];
    static char szLastUsername[260];
    static char szLastPassword[260];
    static char szLastDirectory[260];
    static bool bLastSecure;
    static bool bLastImplicitSSL;

private:
    bool ListCurrentFolder();
    void FillLines();
    int IconFor(const LFtpExpListItem& row);
    void EndEditing();
    void SelectName(const char* name);
    bool ConnectOnce(const char* server, const char* user, const char* password, bool secure, bool implicitTLS,
                     bool showProgress, bool& refused);
    void SaveTypedPassword(const char* password);

    std::map<std::string, int> iconOfExtension;
    int documentIcon = -1;
    int folderIcon = -1;
};

// The password offered for an anonymous log-on that the server refused without one.
extern const char kLFtpAnonymousPassword[];

// The text of a row's Size column: empty for folders, else kilobytes as FormatFileSize writes them.
void LFtpListSizeText(const LFtpList::LFtpExpListItem& row, char out[32]);
// "Folder", "Link" or "File".
const char* LFtpListTypeText(int type);
// The order of two rows for the sort column and direction: folders first in every case, sizes by
// CFUtils::CompareFileSizes, times by their difference, other texts in the list's logical order.
int LFtpListCompareRows(const LFtpList::LFtpExpListItem& a, const LFtpList::LFtpExpListItem& b, const char* textA,
                        const char* textB, int column, bool ascending);
