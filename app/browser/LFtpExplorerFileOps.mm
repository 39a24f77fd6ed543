// The remote folder browser's file operations: open the selection, follow a link, download and
// view files, delete, new folder and rename by in-place edit, and the context menu.
#import <AppKit/AppKit.h>

#include "LFtpExplorer.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/LFile.h"
#include "foundation/LLog.h"
#include "foundation/LSettings.h"
#include "gui/LAlert.h"
#include "gui/LGuiCursor.h"
#include "gui/LPopupMenu.h"
#include "gui/LProgressDialog.h"
#include "net/LFtpDeleteTree.h"
#include "net/LFtpFileFacts.h"
#include "net/LFtpNameCheck.h"
#include "net/LFtpJobs.h"
#include "LPlatformOpenFile.h"
#include "services/LFtpJobDialogs.h"
#include "services/LPrivateCacheFolder.h"

namespace {

const char kSettings[] = "Settings";
const char kAlwaysOverwrite[] = "FTPExplorerAlwaysOverwrite";

void ExplorerCopy(char* out, const char* text) { snprintf(out, 260, "%s", text ? text : ""); }

// A remote name joined to a local folder; false (with the reason logged) for a name that is not
// one usable path component or a path that does not fit.
bool LocalPathOf(const char* folder, const char* name, char out[260])
{
    LFtpNameProblem problem = LFtpCheckName(name, strlen(name));
    if (problem != kLFTPNameOk) {
        LOGERRORF("Refused to save the remote name \"%s\": %s.", name, LFtpNameProblemText(problem));
        return false;
    }
    return LFile::_MakeFilePath(out, folder, name, "") >= 0;
}

bool ExplorerExists(const char* path)
{
    struct stat st;
    return lstat(path, &st) == 0;
}

}  // namespace

// ---- Open ----

void LFtpExplorer::CmDoubleClick()
{
    std::vector<int> lines;
    for (LVSelectedIterator it(*this, kLFtpExplorerList); it.IsValid(); it.Next())
        lines.push_back(it.GetListViewID());
    bool single = lines.size() == 1;
    for (size_t i = 0; i < lines.size(); i++) {
        char name[260];
        if (!SelectedName(lines[i], name)) continue;
        std::string type = TypeOf(lines[i]);
        if (!strcasecmp(type.c_str(), "File")) {
            if (!CmOpenFile(name, single, i == 0)) return;
            continue;
        }
        if (!single) continue;
        if (!strcasecmp(type.c_str(), "Folder")) {
            if (!ftp.IsOpen() && !Reconnect()) return;
            ExplorerCopy(path, name);
            ApplyDirectory(true);
        } else {
            CmOpenSymbolicLink(name);
        }
        return;
    }
}

bool LFtpExplorer::CmOpenSymbolicLink(const char* text)
{
    char name[260];
    ExplorerCopy(name, text);
    if (char* arrow = strstr(name, "->")) *arrow = 0;
    char* start = name;
    while (*start == ' ' || *start == '\t')
        start++;
    size_t n = strlen(start);
    while (n > 0 && (start[n - 1] == ' ' || start[n - 1] == '\t'))
        start[--n] = 0;
    char previous[260];
    ExplorerCopy(previous, path);
    ExplorerCopy(path, start);
    if (ApplyDirectory(false) && strcmp(path, previous) != 0) return true;
    // Not a folder: the same name as one file.
    ExplorerCopy(path, previous);
    return CmOpenFile(start, true, true);
}

bool LFtpExplorer::CmOpenFile(const char* name, bool single, bool first)
{
    // 1-3. Where to.
    char folder[260];
    if (!LUserSettingGetString(kSettings, "SaveAsFolder", "", folder) || !folder[0])
        LFile::GetUserDocumentsFolder(folder);
    char local[260] = {};
    if (single) {
        char proposed[260];
        if (!LocalPathOf(folder, name, proposed)) return true;
        ExplorerCopy(local, proposed);
        const char* dot = strrchr(name, '.');
        char filter[300];
        snprintf(filter, sizeof filter, "All Files (*.%s)|*.%s|", dot && dot[1] ? dot + 1 : "*",
                 dot && dot[1] ? dot + 1 : "*");
        int group = 0;
        if (!LFile::BrowseSaveFilePathOverwrite(contentView, local, "Save File As...", folder, filter, "", group))
            return false;
        char chosen[260];
        LFile::_GetFolderFromPath(chosen, local);
        LUserSettingSetString(kSettings, "SaveAsFolder", chosen);
    } else {
        if (first) {
            char chosen[260] = {};
            if (!LFile::BrowseFolder(contentView, chosen, "Save Files to...", "", folder)) return false;
            ExplorerCopy(batchFolder, chosen);
            LUserSettingSetString(kSettings, "SaveAsFolder", chosen);
        }
        if (!LocalPathOf(batchFolder, name, local)) return true;
    }
    // 4. An existing file.
    if (ExplorerExists(local)) {
        char remembered[260];
        if (LUserSettingGetString(kSettings, kAlwaysOverwrite, "", remembered)) {
            if (strcmp(remembered, "1") != 0) return true;
        } else {
            char text[400];
            snprintf(text, sizeof text, " %s\n\nThe file already exists. Do you want to overwrite it?", name);
            LAlert alert(contentView, text, "FTP Explorer");
            ExplorerCopy(alert.button1, "Overwrite - Overwrite File");
            ExplorerCopy(alert.button2, "Cancel");
            ExplorerCopy(alert.button3, "Don't Overwrite");
            alert.bShowCheckBox = true;
            ExplorerCopy(alert.checkBoxText, "Remember this choice");
            int answer = alert._Run();
            if (answer == 2) return false;
            if (answer == 3) {
                if (alert.bCheckBoxState) LUserSettingSetString(kSettings, kAlwaysOverwrite, "0");
                return true;
            }
            if (alert.bCheckBoxState) LUserSettingSetString(kSettings, kAlwaysOverwrite, "1");
        }
    }
    // 5. The connection.
    if (single || first) SendKeepAlive();
    if (!ftp.IsOpen() && !Reconnect()) return false;
    // 6-7.
    const int result = DownloadInWindow(name, local);
    if (result == 1) return false;
    if (result != 0) {
        if (single)
            LFtpExplorerAlert(contentView,
                              "Unable to download file.\n\nCheck you have permission to download files with this FTP user "
                              "account.",
                              "FTP Explorer - View File");
        return true;
    }
    if (single) {
        LAlert ask(contentView, "Do you want to open the file now?", "FTP Explorer - Open File");
        ExplorerCopy(ask.button1, "Open");
        ExplorerCopy(ask.button2, "Don't Open");
        if (ask._Run() == 1) LPlatformOpenWithDefaultApplication(local);
    }
    return true;
}

int LFtpExplorer::DownloadInWindow(const char* name, const char* local)
{
    busy = true;
    LProcessSecureFtpDownloadFile record;
    record.protocol = &ftp;
    ExplorerCopy(record.localPath, local);
    ExplorerCopy(record.remoteName, name);
    LProcessDialogSecureFtpDownloadFile dialog("FTP Download", record);
    dialog.Open(contentView);
    busy = false;
    return dialog.iResult;
}

void LFtpExplorer::CmView()
{
    if (!ftp.IsOpen() && !Reconnect()) return;
    int line = LVGetFirstSel(kLFtpExplorerList);
    if (line < 0) return;
    char name[260];
    if (!SelectedName(line, name) || TypeOf(line) != "File") return;
    // A private folder of its own, so the download never lands on another program's file.
    char folder[260], local[260];
    if (!LMakePrivateCacheFolder(folder, "ravelin-view-XXXXXX") || !LocalPathOf(folder, name, local)) {
        LFtpExplorerAlert(contentView,
                          "Unable to download file for viewing.\n\nCheck you have permission to download files with this FTP "
                          "user account.",
                          "FTP Explorer - View File");
        return;
    }
    const int result = DownloadInWindow(name, local);
    if (result == 0) {
        LPlatformOpenWithDefaultApplication(local);
        return;
    }
    if (result == 2)
        LFtpExplorerAlert(contentView,
                          "Unable to download file for viewing.\n\nCheck you have permission to download files with this FTP "
                          "user account.",
                          "FTP Explorer - View File");
    if (Reconnect()) ApplyDirectory(true);
}

// ---- Delete ----

void LFtpExplorer::CmDelete()
{
    if (editing || LVGetSelCount(kLFtpExplorerList) == 0) return;
    LAlert ask(contentView, "Are you sure you want to delete the selected file(s) or directory(s)?",
               "FTP Explorer - Confirm Delete");
    ExplorerCopy(ask.button1, "Delete");
    ExplorerCopy(ask.button2, "Don't Delete");
    if (ask._Run() != 1) return;
    if (!ftp.IsOpen() && !Reconnect()) return;
    std::vector<std::string> names;
    std::vector<bool> links;
    for (LVSelectedIterator it(*this, kLFtpExplorerList); it.IsValid(); it.Next()) {
        char name[260];
        if (!SelectedName(it.GetListViewID(), name)) continue;
        LFtpExpListItem* row = GetRow(it.GetListViewID());
        names.push_back(name);
        links.push_back(row && (row->symbolicLink || row->type == LFtpList::kLink));
    }
    bool stopped = false;
    {
        LProcessDialogRunInterface progress("FTP Deleting Selected Files", contentView);
        LGuiCursor::SetWaiting();
        LFtpTreeDeleteConnection site(ftp);
        for (size_t i = 0; i < names.size(); i++) {
            const char* name = names[i].c_str();
            // Only a folder the server confirms (not a link, not a guess) is deleted with its content.
            signed char kind = kLFTPIsDirectoryUnknown;
            int q = links[i] ? 0 : site.IsDirectory(progress, name, kind);
            if (q == 1) {
                stopped = true;
                break;
            }
            bool folder = !links[i] && q == 0 && kind == kLFTPIsDirectoryFolder;
            char line[300], text[400];
            int res;
            if (folder) {
                snprintf(line, sizeof line, "Deleting folder: %s", name);
                LOG(line);
                progress.SetStatus(line, 0);
                res = ProcessFtpDeleteDirectoryAndFiles(progress, ftp, name);
            } else {
                snprintf(line, sizeof line, "Deleting file: %s", name);
                LOG(line);
                progress.SetStatus(line, 0);
                char command[600];
                res = LFtpFormatCommand(command, sizeof command, "DELE %s\r\n", name)
                          ? ProcessFtpSendAndWaitForReply(progress, ftp, command)
                          : 2;
            }
            if (res == 1) {
                stopped = true;
                break;
            }
            if (res != 0) {
                snprintf(text, sizeof text, folder ? "Unable to delete directory \"%s\"." : "Unable to delete file \"%s\".",
                         name);
                LFtpExplorerAlert(contentView, text, folder ? "FTP Explorer - Delete Directory" : "FTP Explorer - Delete File");
                break;
            }
        }
        LGuiCursor::Restore();
        stopped = stopped || progress.IsToStop();
    }
    if (!stopped) ApplyDirectory(true);
    editing = false;
}

// ---- New folder and rename ----

void LFtpExplorer::CmNewFolder()
{
    if (editing) return;
    int line = LVAddString(kLFtpExplorerList, "", 0, 0);
    if (line < 0) return;
    LVSetColumnString(kLFtpExplorerList, line, 2, "Folder");
    LVSetCurSel(kLFtpExplorerList, line);
    LVEnsureVisible(kLFtpExplorerList, line);
    SetEditing(true);
    LVEditCurLabel(kLFtpExplorerList, 0);
}

void LFtpExplorer::CmRename()
{
    if (LVGetSelCount(kLFtpExplorerList) != 1) return;
    SetEditing(true);
    LVEditCurLabel(kLFtpExplorerList, 0);
}

void LFtpExplorer::EvLVLabelEditFinish(int listId, const char* text)
{
    (void)listId;
    SetEditing(false);
    editing = true;  // the edit's own work still counts as editing
    EvListEditComplete(LVGetFirstSel(kLFtpExplorerList), text);
    editing = false;
}

void LFtpExplorer::EvListEditComplete(int row, const char* text)
{
    if (row < 0) return;
    if (!text || !text[0]) {
        ApplyDirectory(true);
        return;
    }
    LFtpExpListItem* item = GetRow(row);
    const char* oldName = item ? item->name : "";
    // An edit that changed nothing sends nothing.
    if (oldName[0] && !strcmp(oldName, text)) return;
    if (!EnsureConnected()) return;
    LGuiCursor::SetWaiting();
    bool stopped = false;
    char command[600];
    if (oldName[0]) {
        bool ok = false;
        {
            LProcessDialogRunInterface progress("FTP Rename File", contentView);
            int res = LFtpFormatCommand(command, sizeof command, "RNFR %s\r\n", oldName)
                          ? ProcessFtpSendAndWaitForReply(progress, ftp, command)
                          : 2;
            if (res == 0)
                res = LFtpFormatCommand(command, sizeof command, "RNTO %s\r\n", text)
                          ? ProcessFtpSendAndWaitForReply(progress, ftp, command)
                          : 2;
            ok = res == 0;
            stopped = res == 1 || progress.IsToStop();
        }
        if (!ok && !stopped)
            LFtpExplorerAlert(contentView,
                              "Rename file failed.\r\n\r\nCheck you have permission to rename files with this FTP user account.",
                              "FTP Explorer - Rename File");
    } else {
        bool ok = false;
        {
            LProcessDialogRunInterface progress("FTP Create Directory", contentView);
            int res = ProcessFtpCreateDirectory(progress, ftp, text);
            ok = res == 0;
            stopped = res == 1 || progress.IsToStop();
        }
        if (!ok && !stopped)
            LFtpExplorerAlert(contentView,
                              "Create directory failed.\r\n\r\nDirectory already exists or you do not have permission to "
                              "create directories with this FTP user account.",
                              "FTP Explorer - Create Directory");
    }
    if (!stopped) ApplyDirectory(false);
    LGuiCursor::Restore();
}

// ---- Context menu ----

void LFtpExplorer::BuildContextMenu(LPopupMenu& menu)
{
    int f = 0, n = 0;
    CountSelection(f, n);
    menu.Create(this, "");
    menu.AppendMenuItem(kLFtpExplorerMenuDownload, "Download File (Enter)");
    menu.AppendMenuItem(kLFtpExplorerMenuView, "View or Open File");
    menu.AppendMenuItem(kLFtpExplorerMenuChangeDirectory, "Change Directory (Enter)");
    menu.AppendMenuItem(kLFtpExplorerMenuNewFolder, "Create new directory");
    menu.AppendMenuItem(kLFtpExplorerMenuRename, "Rename");
    menu.AppendMenuItem(kLFtpExplorerMenuDelete, "Delete");
    menu.EnableMenuItem(kLFtpExplorerMenuDownload, n > 0 && f == 0);
    menu.EnableMenuItem(kLFtpExplorerMenuView, n == 1 && f == 0);
    menu.EnableMenuItem(kLFtpExplorerMenuChangeDirectory, n == 0 && f == 1);
    menu.EnableMenuItem(kLFtpExplorerMenuNewFolder, true);
    menu.EnableMenuItem(kLFtpExplorerMenuRename, f + n == 1);
    menu.EnableMenuItem(kLFtpExplorerMenuDelete, f + n > 0);
    bool folderMark = n == 0 && f == 1;
    menu.CheckMenuItem(kLFtpExplorerMenuChangeDirectory, folderMark);
    menu.CheckMenuItem(kLFtpExplorerMenuDownload, !folderMark);
}

void LFtpExplorer::EvRightClick()
{
    LPopupMenu menu;
    BuildContextMenu(menu);
    DisplayPopupMenu(menu, false);
}
