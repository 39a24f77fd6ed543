#import <AppKit/AppKit.h>

#include "LFtpList.h"

#include <ctype.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "CFUtils.h"
#include "LProcessSecureFtpChangeDirectory.h"
#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaListViewManager.h"
#include "foundation/LDateTime.h"
#include "foundation/LLog.h"
#include "gui/LGuiCursor.h"
#include "gui/LPopupMenu.h"
#include "gui/LWindow.h"
#include "net/LFtpJobs.h"

const LVColDynamicGlobal LFtpList::kColumns[] = {
    {"Name", 24, 0, true},
    {"Size", 10, 1, false},
    {"Type", 8, 0, false},
    {"Date modified ", 19, 0, false},
    {"Permissions", 10, 0, false},
    {"Owner", 8, 0, false},
    {"Owner Group", 8, 0, false},
    {nullptr, -1, 0, false}};

LProcessInterface* LFtpList::pCurrentInterface = nullptr;
char LFtpList::szLastServer[260];
char LFtpList::szLastUsername[260];
char LFtpList::szLastPassword[260];
char LFtpList::szLastDirectory[260];
bool LFtpList::bLastSecure = false;
bool LFtpList::bLastImplicitSSL = false;

namespace {

void FtpListCopyText(char* out, const char* text)
{
    snprintf(out, 260, "%s", text ? text : "");
}

// The icon image of a name's extension (the whole name when it has none).
NSImage* FtpListIconOfName(const char* name)
{
    const char* dot = strrchr(name, '.');
    NSString* type = [NSString stringWithUTF8String:dot && dot[1] ? dot + 1 : name];
    return type ? [[NSWorkspace sharedWorkspace] iconForFileType:type] : nil;
}

}  // namespace

LFtpList::LFtpList() : LListViewSorter(0) {}

LFtpList::~LFtpList()
{
    if (pCurrentInterface == this)
        pCurrentInterface = nullptr;
}

void LFtpList::InitList(LWindow& w, int id)
{
    window = &w;
    listId = id;
    history.Clear();
    w.LVInit(id, kColumns, "LVRemoteFileSorter");
    LVSorterInit(w, id, "LVRemoteFileSorter");
    w.LVSetColumnEditable(w, id, 0, true);
    for (int c = 1; c < kColumnCount; c++)
        w.LVSetColumnEditable(w, id, c, false);
    LCocoaListViewManager* manager = [w.ListViewImpl(id) manager];
    NSImage* document = [NSImage imageNamed:@"common_Unknown"];
    NSImage* folder = [NSImage imageNamed:@"308"];
    if (!folder)
        folder = [NSImage imageNamed:@"common_Folder"];
    documentIcon = [manager setIcon:document];
    folderIcon = [manager setIcon:folder];
    iconOfExtension.clear();
    w.LVShowColumn(id, 5, false);
    w.LVShowColumn(id, 6, false);
}

void LFtpList::ExitList()
{
    if (manager && [manager lvSorter] == this)
        [manager setLvSorter:nullptr];
    manager = nullptr;
    window = nullptr;
}

int LFtpList::IconFor(const LFtpExpListItem& row)
{
    if (row.type == kFolder)
        return folderIcon;
    const char* dot = strrchr(row.name, '.');
    std::string key = dot && dot[1] ? dot + 1 : row.name;
    for (char& c : key)
        c = (char)tolower((unsigned char)c);
    auto found = iconOfExtension.find(key);
    if (found != iconOfExtension.end())
        return found->second;
    int index = documentIcon;
    if (window) {
        NSImage* image = FtpListIconOfName(row.name);
        if (image)
            index = [[window->ListViewImpl(listId) manager] setIcon:image];
    }
    iconOfExtension[key] = index;
    return index;
}

// ---- The job interface ----

void LFtpList::SetStatus(const char* text, int line)
{
    (void)line;
    if (!bQuiet)
        LOG(text);
}

void LFtpList::SetError(const char* text) { LOGERROR(text); }

// ---- Folders ----

bool LFtpList::_SetCurrentDirectoryFTP(const char* folder)
{
    char command[280];
    for (int attempt = 0; attempt < 3; attempt++) {
        if (LFtpFormatCommand(command, sizeof command, "CWD %s\r\n", folder ? folder : "") &&
            ProcessFtpSendAndWaitForReply(*this, ftp, command) == 0)
            return true;
        ReconnectSilently();
    }
    LOGERRORF("Cannot change directory: %s", folder ? folder : "");
    return false;
}

bool LFtpList::_GetCurrentDirectoryFTP(char out[260])
{
    for (int attempt = 0; attempt < 3; attempt++) {
        if (ProcessFtpGetCurrentDirectory(*this, ftp, out) == 0)
            return true;
        ReconnectSilently();
    }
    LOGERROR("Failed to get the current directory.");
    return false;
}

bool LFtpList::ApplyDirectory()
{
    // Not connected: nothing to list, and no silent reconnect the user did not ask for.
    if (!window || !bConnected)
        return false;
    LGuiCursor::SetWaiting();
    LProcessSecureFtpChangeDirectory job;
    job.protocol = &ftp;
    FtpListCopyText(job.folder, szCurrentDirectory);
    int res = Process(*this, job);
    if (res != 0) {
        ReconnectSilently();
        FtpListCopyText(job.folder, szCurrentDirectory);
        res = Process(*this, job);
    }
    if (res != 0) {
        ReconnectSilently();
        LOGERRORF("Unable to change to the directory \"%s\". Please check if you have permission on the directory.",
                  szCurrentDirectory);
        LGuiCursor::Restore();
        return false;
    }
    FtpListCopyText(szCurrentDirectory, job.folder);
    bool ok = ListCurrentFolder();
    LGuiCursor::Restore();
    return ok;
}

bool LFtpList::ListCurrentFolder()
{
    window->LVClear(listId);
    rows.Clear();
    LFileTransferProtocolDirIterator it;
    int res = it._LoadList(*this, ftp, "*");
    std::vector<LFtpExpListItem*> list;
    if (it.GetCurrent()) {
        do {
            const char* name = it.GetName();
            if (!strcmp(name, ".") || !strcmp(name, ".."))
                continue;
            // A link stays a link even when the server calls it a folder; it opens as a folder.
            int type = it.IsLink() ? kLink : it.IsDirectory() ? kFolder
                                                              : kFile;
            LFtpExpListItem* row = new LFtpExpListItem;
            row->type = type;
            FtpListCopyText(row->name, name);
            size_t n = strlen(row->name);
            if (n > 1 && row->name[n - 1] == '/')
                row->name[n - 1] = 0;
            if (type == kFile && szFilter[0]) {
                char lower[260];
                FtpListCopyText(lower, row->name);
                for (char* p = lower; *p; p++)
                    *p = (char)tolower((unsigned char)*p);
                if (!strstr(lower, szFilter)) {
                    delete row;
                    continue;
                }
            }
            row->modified = it.GetModifiedTime();
            row->size = type == kFolder ? 0 : it.GetSize();
            FtpListCopyText(row->permissions, it.GetPermissions());
            FtpListCopyText(row->owner, it.GetOwner());
            FtpListCopyText(row->group, it.GetGroup());
            list.push_back(row);
        } while (it.Next());
    }
    // Rows go in at the head, so the list runs in the reverse of the server's order unless the
    // pre-sort (small folders only) orders it.
    std::reverse(list.begin(), list.end());
    if (list.size() <= 99)
        std::stable_sort(list.begin(), list.end(), [](const LFtpExpListItem* a, const LFtpExpListItem* b) {
            bool fa = a->type == kFolder, fb = b->type == kFolder;
            if (fa != fb)
                return fa;
            return strcmp(a->name, b->name) < 0;
        });
    for (auto r = list.rbegin(); r != list.rend(); ++r)
        rows.Add(*r);
    FillLines();
    if (it.passiveFailed) {
        LOGERROR("Passive Connection Failed!");
        LOGERRORF("See %s", kLFtpPassiveHelpAddress);
        return false;
    }
    // A listing that did not arrive whole is no listing of the folder.
    return res == 0;
}

void LFtpList::FillLines()
{
    for (LFtpExpListItem* row = rows.head; row; row = row->next) {
        int line = window->LVAddString(listId, row->name, IconFor(*row), (uintptr_t)row);
        char size[32], date[kLDateTimeTextSize];
        LFtpListSizeText(*row, size);
        date[0] = 0;
        if (row->modified)
            LDateTime((time_t)row->modified).GetDateTimeInLocalFormat(date);
        window->LVSetColumnString(listId, line, 1, size);
        window->LVSetColumnString(listId, line, 2, LFtpListTypeText(row->type));
        window->LVSetColumnString(listId, line, 3, date);
        window->LVSetColumnString(listId, line, 4, row->permissions);
        window->LVSetColumnString(listId, line, 5, row->owner);
        window->LVSetColumnString(listId, line, 6, row->group);
    }
    LVSorterSort();
}

LFtpList::LFtpExpListItem* LFtpList::GetRow(int line) const
{
    if (!window || line < 0)
        return nullptr;
    return (LFtpExpListItem*)window->LVGetItemData(listId, line);
}

int LFtpList::LVCompareFunc(LListViewSorter* sorter, const char* a, const char* b)
{
    (void)sorter;
    const LFtpExpListItem* ra = (const LFtpExpListItem*)GetItemData1();
    const LFtpExpListItem* rb = (const LFtpExpListItem*)GetItemData2();
    if (!ra || !rb)
        return LListViewSorter::LVCompareFunc(this, a, b);
    return LFtpListCompareRows(*ra, *rb, a, b, GetSortColumn(), IsAscending());
}

bool LFtpList::EvDirectoryChanged()
{
    if (bBusy)
        return true;
    bBusy = true;
    bool ok = ApplyDirectory();
    if (ok)
        AddToRecentFileList(szCurrentDirectory);
    bBusy = false;
    return ok;
}

void LFtpList::EndEditing()
{
    if (bEditing && window) {
        window->LVSetSel(listId, window->LVGetCurSel(listId), false);
        bEditing = false;
    }
}

void LFtpList::SelectName(const char* name)
{
    if (!window || !name || !name[0])
        return;
    int line = window->LVFindString(listId, name, -1);
    if (line < 0)
        return;
    window->LVSetCurSel(listId, line);
    window->LVEnsureVisible(listId, line);
}

void LFtpList::CmRefresh()
{
    if (!window)
        return;
    LOG("Refreshing...");
    EndEditing();
    char name[260] = {};
    int line = window->LVGetCurSel(listId);
    if (line >= 0)
        window->LVGetString(listId, line, name);
    bQuiet = true;
    ApplyDirectory();
    bQuiet = false;
    LOG("Refreshed.");
    SelectName(name);
}

bool LFtpList::CmGo(const char* path)
{
    char previous[260];
    FtpListCopyText(previous, szCurrentDirectory);
    FtpListCopyText(szCurrentDirectory, path && path[0] ? path : "/");
    FtpListCopyText(szLastDirectory, szCurrentDirectory);
    if (EvDirectoryChanged()) {
        LOG("Change directory successfully: ", szCurrentDirectory);
        return true;
    }
    FtpListCopyText(szCurrentDirectory, previous[0] ? previous : "/");
    FtpListCopyText(szLastDirectory, szCurrentDirectory);
    return false;
}

bool LFtpList::CmOpenFolder(const char* name)
{
    char path[600];
    size_t n = strlen(szCurrentDirectory);
    bool slash = n > 0 && szCurrentDirectory[n - 1] == '/';
    if (snprintf(path, sizeof path, "%s%s%s", szCurrentDirectory, slash ? "" : "/", name ? name : "") >= 260) {
        LOGERRORF("Cannot change directory: %s", name ? name : "");
        return false;
    }
    return CmGo(path);
}

bool LFtpList::CmOpenSymbolicLink(const char* text, bool orAsFile)
{
    char name[260];
    FtpListCopyText(name, text);
    if (char* arrow = strstr(name, "->"))
        *arrow = 0;
    char* start = name;
    while (*start == ' ')
        start++;
    size_t n = strlen(start);
    while (n > 0 && start[n - 1] == ' ')
        start[--n] = 0;
    LOG("Attempt to open symbolic link as directory: ", start);
    if (CmOpenFolder(start))
        return true;
    if (orAsFile) {
        LOG("Attempt to open symbolic link as file: ", start);
        return CmOpenFile(start);
    }
    LOG("Could not open symbolic link as directory.");
    return false;
}

void LFtpList::CmUp()
{
    if (!window)
        return;
    EndEditing();
    char from[260], up[260];
    FtpListCopyText(from, szCurrentDirectory);
    CFUtils::GetUpPath(szCurrentDirectory, up, "/");
    FtpListCopyText(szCurrentDirectory, up);
    FtpListCopyText(szLastDirectory, up);
    EvDirectoryChanged();
    // The folder it came from: the last component of the old path.
    size_t n = strlen(from);
    while (n > 1 && from[n - 1] == '/')
        from[--n] = 0;
    const char* last = strrchr(from, '/');
    SelectName(last ? last + 1 : from);
}

void LFtpList::CmBack()
{
    EndEditing();
    if (history.CanGoBack()) {
        history.Back();
        ChangeDirectoryFromRecentList();
    }
}

void LFtpList::CmForward()
{
    if (history.position > 0) {
        EndEditing();
        history.position--;
        ChangeDirectoryFromRecentList();
    }
}

void LFtpList::ChangeDirectoryFromRecentList()
{
    const char* folder = history.entries[history.position];
    if (!folder[0])
        return;
    FtpListCopyText(szCurrentDirectory, folder);
    FtpListCopyText(szLastDirectory, folder);
    ApplyDirectory();
}

bool LFtpList::IsBackAccessible() const { return bConnected && history.CanGoBack(); }

bool LFtpList::IsForwardAccessible() const { return bConnected && history.CanGoForward(); }

bool LFtpList::IsFolderSelected() const
{
    if (!window)
        return false;
    for (LWindow::LVSelectedIterator it(*window, listId); it.IsValid(); it.Next()) {
        LFtpExpListItem* row = GetRow(it.GetListViewID());
        if (row && row->type == kFolder)
            return true;
    }
    return false;
}

// ---- Columns ----

void LFtpList::EvRightClickHeader()
{
    if (!window)
        return;
    static const char* const titles[] = {"Size", "Type", "Date", "Permissions", "Owner", "Owner Group"};
    LPopupMenu menu;
    menu.Create(nullptr, "");
    bool usable = bConnected && window->LVGetCurSel(listId) >= 0;
    for (int i = 0; i < 6; i++) {
        int id = kCmdRemoteColumnSize + i;
        menu.AppendMenuItem(id, titles[i]);
        menu.CheckMenuItem(id, !window->LVIsColumnHidden(listId, i + 1));
        menu.EnableMenuItem(id, usable);
    }
    window->DisplayPopupMenu(menu, false);
}

void LFtpList::EvColumnChange(int id)
{
    if (!window || id < kCmdRemoteColumnSize || id > kCmdRemoteColumnOwnerGroup)
        return;
    int column = id - kCmdRemoteColumnSize + 1;
    window->LVShowColumn(listId, column, window->LVIsColumnHidden(listId, column));
}
