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
#include "gui/LListViewSorter.h"
#include "gui/LListViewTypes.h"
#include "net/LFileTransferProtocol.h"

#include <map>
#include <string>

class LWindow;

// The column menu's commands (the header's right click sends 4013).
enum : int {
    kCmdRemoteHeaderMenu = 4013,
    kCmdRemoteColumnSize = 4014,  // to 4019: columns 1 to 6
    kCmdRemoteColumnOwnerGroup = 4019,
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
