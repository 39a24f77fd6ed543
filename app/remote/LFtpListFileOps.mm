// The remote list's item operations: context menu, double click, in-place rename, new folder,
// delete and opening a remote file.
#import <AppKit/AppKit.h>

#include "LFtpList.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FtpDownloadFileList.h"
#include "LFtpListJobs.h"
#include "foundation/LLog.h"
#include "gui/LAlert.h"
#include "gui/LClipboard.h"
#include "gui/LGuiCursor.h"
#include "gui/LPopupMenu.h"
#include "gui/LProgressDialog.h"
#include "gui/LWindow.h"
#include "LPlatformOpenFile.h"
#include "net/LFtpDeleteTree.h"
#include "net/LFtpFileFacts.h"
#include "net/LFtpRemoteQueries.h"
#include "services/LPrivateCacheFolder.h"

namespace {

LKey FileOpsMenuKey(unsigned code, uint32_t modifiers) { return LKey::FromCode(code, modifiers); }

// The text without leading and trailing blanks and control characters.
std::string FileOpsTrimmed(const char* text)
{
    std::string s = text ? text : "";
    size_t a = 0, b = s.size();
    while (a < b && (unsigned char)s[a] <= ' ')
        a++;
    while (b > a && (unsigned char)s[b - 1] <= ' ')
        b--;
    return s.substr(a, b - a);
}

// A name that is one path component of 1 to 259 bytes, not "." or "..".
bool FileOpsIsSingleComponent(const char* name)
{
    size_t n = name ? strlen(name) : 0;
    return n > 0 && n <= 259 && !strchr(name, '/') && !strchr(name, '\\') && strcmp(name, ".") && strcmp(name, "..");
}

bool FileOpsEndsWithIgnoringCase(const char* text, const char* suffix)
{
    size_t n = strlen(text), m = strlen(suffix);
    return n >= m && strcasecmp(text + n - m, suffix) == 0;
}

// The folder of this run that receives opened files (0700, made once).
bool FileOpsOpenFilesFolder(char out[260])
{
    static char folder[260];
    struct stat st;
    bool usable = folder[0] && lstat(folder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
                  (st.st_mode & 077) == 0;
    if (!usable && !LMakePrivateCacheFolder(folder, "ravelin-open-XXXXXX")) {
        folder[0] = 0;
        return false;
    }
    snprintf(out, 260, "%s", folder);
    return true;
}

void FileOpsAlertOk(NSView* view, long style, const char* caption, const char* text)
{
    LAlert alert(view, text, caption);
    alert.alertStyle = style;
    alert._Run();
}

}  // namespace

// ---- Context menu and double click ----

void LFtpList::BuildContextMenu(LPopupMenu& menu)
{
    int current = window ? window->LVGetCurSel(listId) : -1;
    int selected = window ? window->LVGetSelCount(listId) : 0;
    bool active = current >= 0 && bConnected;
    menu.Create(nullptr, "");
    menu.AppendMenuItemWithShortcut(kCmdListMenuOpenItem, "Open", FileOpsMenuKey(kLKeyReturn, LKey::kShift));
    menu.SetDefaultMenuItem(kCmdListMenuOpenItem);
    menu.EnableMenuItem(kCmdListMenuOpenItem, selected == 1);
    menu.AppendMenuSeparator();
    menu.AppendMenuItemWithShortcut(kCmdListMenuDownload, "Download", LKey::Pressed('D' | LKey::kCommand, false));
    menu.EnableMenuItem(kCmdListMenuDownload, active);
    menu.AppendMenuSeparator();
    menu.AppendMenuItem(kCmdListMenuCopy, "Copy");
    menu.EnableMenuItem(kCmdListMenuCopy, current >= 0 || IsFolderSelected());
    menu.AppendMenuItem(kCmdListMenuPaste, "Paste");
    menu.EnableMenuItem(kCmdListMenuPaste, LClipboardHasFilePaths());
    menu.AppendMenuSeparator();
    menu.AppendMenuItemWithShortcut(kCmdListMenuDelete, "Delete", FileOpsMenuKey(kLKeyForwardDelete, LKey::kShift));
    menu.EnableMenuItem(kCmdListMenuDelete, active);
    menu.AppendMenuItemWithShortcut(kCmdListMenuRename, "Rename", FileOpsMenuKey(kLKeyF2, LKey::kShift));
    menu.EnableMenuItem(kCmdListMenuRename, selected == 1);
    menu.AppendMenuSeparator();
    menu.AppendMenuItem(kCmdListMenuNewFolder, "New Folder");
    menu.EnableMenuItem(kCmdListMenuNewFolder, bConnected);
    menu.AppendMenuSeparator();
    menu.AppendMenuItemWithShortcut(kCmdListMenuRefresh, "Refresh",
                                    LKey::Pressed('R' | LKey::kCommand | LKey::kShift, false));
    menu.EnableMenuItem(kCmdListMenuRefresh, bConnected);
    menu.AppendMenuSeparator();
    menu.AppendMenuItem(kCmdListMenuChangePermissions, "Change File Permissions");
    menu.EnableMenuItem(kCmdListMenuChangePermissions, active);
}

void LFtpList::EvRightClick()
{
    if (!window) return;
    LPopupMenu menu;
    BuildContextMenu(menu);
    window->DisplayPopupMenu(menu, false);
}

void LFtpList::EvDoubleClick(bool openFiles)
{
    if (!window || window->LVGetSelCount(listId) != 1) return;
    LFtpExpListItem* row = GetRow(window->LVGetCurSel(listId));
    if (!row) return;
    if (row->type == kFolder)
        CmOpenFolder(row->name);
    else if (row->type == kLink)
        CmOpenSymbolicLink(row->name, openFiles);
    else if (openFiles)
        CmOpenFile(row->name);
}

// ---- Rename ----

void LFtpList::CmRename()
{
    if (!window || window->LVGetCurSel(listId) < 0) return;
    bEditing = true;
    LOG("Renaming...");
    EvListEditStart();
    window->LVEditCurLabel(listId, 0);
}

void LFtpList::EvListEditStart()
{
    szRename[0] = 0;
    LFtpExpListItem* row = window ? GetRow(window->LVGetCurSel(listId)) : nullptr;
    if (row) snprintf(szRename, sizeof szRename, "%s", row->name);
}

void LFtpList::EvListEditComplete(int line, const char* text)
{
    if (line < 0 || !window) return;
    std::string name = FileOpsTrimmed(text);
    NSView* view = window->contentView;
    if (name.empty()) {
        bEditing = false;
        szRename[0] = 0;
        FileOpsAlertOk(view, 2, "Invalid Name", "File name cannot be empty.");
        return;
    }
    LGuiCursor::SetWaiting();
    char command[600];
    if (szRename[0]) {
        // Unix servers tell letter cases apart: a change of case alone is a rename too.
        if (name != szRename) {
            bool ok = LFtpFormatCommand(command, sizeof command, "RNFR %s\r\n", szRename) &&
                      ProcessFtpSendAndWaitForReply(*this, ftp, command) == 0 &&
                      LFtpFormatCommand(command, sizeof command, "RNTO %s\r\n", name.c_str()) &&
                      ProcessFtpSendAndWaitForReply(*this, ftp, command) == 0;
            if (!ok)
                PopupBoxError(view, "Cannot rename the file. Please check with your system administrator whether you "
                                    "have write permission on this folder.");
        }
    } else if (name != "/") {
        uint16_t code = 0;
        bool ok = LFtpFormatCommand(command, sizeof command, "MKD %s\r\n", name.c_str()) &&
                  (ProcessFtpSendAndWaitForReply(*this, ftp, command, &code) == 0 || code == 521);
        if (!ok)
            PopupBoxError(view, "Create directory failed.\r\n\r\nDirectory already exists or you do not have "
                                "permission to create directories with this FTP user account.");
    }
    bEditing = false;
    szRename[0] = 0;
    ApplyDirectory();
    SelectName(name.c_str());
    LGuiCursor::Restore();
}

// ---- New folder ----

bool LFtpList::_CreateDirectoryFTP(const char* path)
{
    for (int attempt = 0; attempt < 3; attempt++) {
        if (ftp.CreateDirectory(path)) return true;
        if (attempt < 2 && ReconnectSilently()) _SetCurrentDirectoryFTP(szCurrentDirectory);
    }
    LOGERRORF("Failed to create directory: %s", path ? path : "");
    return false;
}

void LFtpList::CmNewFolder(const char* name)
{
    if (!window || !name || !name[0]) return;
    NSView* view = window->contentView;
    int before = window->LVGetCount(listId);
    if (ftp.ContainDirectory(name)) {
        FileOpsAlertOk(view, 1, "Already exists", "A file or directory with that name already exists");
        return;
    }
    _CreateDirectoryFTP(name);
    LFtpExpListItem* row = new LFtpExpListItem;
    row->type = kFolder;
    snprintf(row->name, sizeof row->name, "%s", name);
    rows.Add(row);
    int line = window->LVAddString(listId, row->name, -1, (uintptr_t)row);
    window->LVSetColumnString(listId, line, 2, LFtpListTypeText(kFolder));
    SelectName(name);
    CmRefresh();
    if (window->LVGetCount(listId) != before) {
        LOGF("New folder '%s' created.", name);
    } else {
        char text[600];
        snprintf(text, sizeof text,
                 "Failed to create the folder '%s'. Make sure you have permission to create folders on this server.",
                 name);
        FileOpsAlertOk(view, 0, "Folder Creation Failed", text);
        LOGERRORF("Failed to create folder '%s'.", name);
    }
}

// ---- Delete ----

int LFtpList::CmDelete()
{
    if (!window) return 1;
    int count = window->LVGetSelCount(listId);
    if (count <= 0) return 1;
    char question[700];
    if (count == 1) {
        LFtpExpListItem* row = GetRow(window->LVGetCurSel(listId));
        if (!row || !row->name[0]) {
            CmRefresh();
            return 0;
        }
        snprintf(question, sizeof question, "Are you sure you want to delete selected %s:\n\"%s\"?",
                 row->type == kFile ? "file" : "folder", row->name);
    } else {
        snprintf(question, sizeof question, "Are you sure you want to delete the selected files or directories?");
    }
    LAlert alert(window->contentView, question, "Confirm Delete");
    alert.alertStyle = 0;
    snprintf(alert.button1, sizeof alert.button1, "Delete");
    snprintf(alert.button2, sizeof alert.button2, "Cancel");
    if (alert._Run() != 1) return 0;

    FtpDelete record;
    record.list = this;
    LProcessDialog<FtpDelete> dialog("Deleting", record);
    dialog.Open(window->contentView);
    int current = window->LVGetCurSel(listId);
    ApplyDirectory();
    int lines = window->LVGetCount(listId);
    if (lines > 0) {
        int line = current < 0 ? 0 : current < lines ? current
                                                     : lines - 1;
        window->LVSetCurSel(listId, line);
        window->LVEnsureVisible(listId, line);
    }
    return 1;
}

int LFtpList::CmDelete(LProcessInterface& job)
{
    job.SetStatus("Deleting...", 0);
    if (!window) return 2;
    struct Item {
        std::string name;
        int type;
    };
    std::vector<Item> items;
    for (LWindow::LVSelectedIterator it(*window, listId); it.IsValid(); it.Next())
        if (LFtpExpListItem* row = GetRow(it.GetListViewID())) items.push_back({row->name, row->type});
    size_t n = items.size();
    char text[600];
    for (size_t k = 0; k < n; k++) {
        if (job.IsToStop()) return 1;
        const char* name = items[k].name.c_str();
        snprintf(text, sizeof text, "Deleting %s", name);
        job.SetStatus(text, 0);
        // Only what the server confirms as a folder, and not a link, is walked; a link is
        // removed itself.
        signed char kind = kLFTPIsDirectoryFile;
        if (items[k].type == kFolder) {
            LFtpTreeDeleteConnection site(ftp);
            if (site.IsDirectory(job, name, kind) == 1) return 1;
        }
        if (kind == kLFTPIsDirectoryFolder) {
            LOGF("Deleting folder: %s", name);
            int result = 2;
            for (int attempt = 0; attempt < 2 && result == 2; attempt++) {
                if (attempt > 0 && ReconnectSilently()) _SetCurrentDirectoryFTP(szCurrentDirectory);
                LProcessInterfaceRecursiveSubProcess step(job, (double)k / n, 1.0 / n);
                result = ProcessFtpDeleteDirectoryAndFiles(step, ftp, name);
            }
            if (result == 1) return 1;
            if (result != 0) {
                snprintf(text, sizeof text, "Unable to delete directory \"%s\".", name);
                LOGERROR(text);
                job.SetError(text);
                return 2;
            }
        } else {
            LOGF("Deleting file: %s", name);
            char command[600];
            int result = LFtpFormatCommand(command, sizeof command, "DELE %s\r\n", name)
                             ? ProcessFtpSendAndWaitForReply(job, ftp, command)
                             : 2;
            if (result == 1) return 1;
            if (result != 0) {
                snprintf(text, sizeof text, "Unable to delete file \"%s\".", name);
                LOGERROR(text);
                job.SetError(text);
                return 2;
            }
        }
        job.SetProgress((double)(k + 1) / n);
    }
    return 0;
}

// ---- Open ----

bool LFtpList::CmOpenFile(const char* name)
{
    if (!window) return false;
    if (!FileOpsIsSingleComponent(name)) {
        LOGWARNF("Skipping download of item with suspicious name: %s", name ? name : "");
        return false;
    }
    // Each opened file gets a new folder of its own inside this run's private folder: a copy
    // never lands over another file.
    char base[260], folder[300];
    if (!FileOpsOpenFilesFolder(base) || snprintf(folder, sizeof folder, "%s/XXXXXX", base) >= 260 || !mkdtemp(folder)) {
        LOGERROR("Unable to make a folder for the opened file.");
        return false;
    }
    DownloadFile record;
    record.connection = &ftp;
    size_t n = strlen(szCurrentDirectory);
    bool slash = n > 0 && szCurrentDirectory[n - 1] == '/';
    if (snprintf(record.localPath, sizeof record.localPath, "%s/%s", folder, name) >= 260 ||
        snprintf(record.remotePath, sizeof record.remotePath, "%s%s%s", szCurrentDirectory, slash ? "" : "/", name) >=
            260) {
        LOGERRORF("The path of %s is longer than 259 characters.", name);
        rmdir(folder);
        return false;
    }
    notify.NotifyData(0);
    LProcessDialog<DownloadFile> dialog("FTP Download", record);
    dialog.Open(window->contentView);
    notify.NotifyData(1);
    if (dialog.iResult != 0) {
        rmdir(folder);
        return false;
    }
    // The copy is data: no execute bits, and a desktop entry is never started.
    chmod(record.localPath, 0600);
    if (FileOpsEndsWithIgnoringCase(name, ".desktop")) {
        LOGWARNF("Not opening %s: desktop entries are not started from a server.", name);
        return false;
    }
    if (!LPlatformOpenWithDefaultApplication(record.localPath)) {
        LOGERRORF("Unable to open file: %s", name);
        return false;
    }
    LOG("Open file successfully: ", name);
    return true;
}
