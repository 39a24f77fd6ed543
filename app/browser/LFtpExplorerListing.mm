// The remote folder browser's connection and listing: connect, reconnect, change folder with its
// fallbacks, list, fill the rows, up one level, Select.
#import <AppKit/AppKit.h>

#include "LFtpExplorer.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "LProcessSecureFtpChangeDirectory.h"
#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaListViewManager.h"
#include "foundation/LDateTime.h"
#include "foundation/LFile.h"
#include "gui/LAlert.h"
#include "gui/LCommandCodes.h"
#include "gui/LGuiCursor.h"
#include "gui/LProgressDialog.h"
#include "net/LFtpFileFacts.h"
#include "net/LFileTransferProtocolDirIterator.h"
#include "net/LFtpJobs.h"
#include "services/LFtpJobDialogs.h"

namespace {

void ExplorerCopyPath(char* out, const char* text) { snprintf(out, 260, "%s", text ? text : ""); }

}  // namespace

void LFtpExplorerUpPath(const char* path, char out[260])
{
    char p[260];
    ExplorerCopyPath(p, path);
    size_t n = strlen(p);
    if (n > 1 && (p[n - 1] == '/' || p[n - 1] == '\\')) p[--n] = 0;
    bool rooted = p[0] == '/' || p[0] == '\\';
    char* last = nullptr;
    for (char* c = p; *c; c++)
        if (*c == '/' || *c == '\\') last = c;
    if (!last) {
        out[0] = 0;  // a relative name: the server's current folder
        return;
    }
    *last = 0;
    if (last == p || (!p[0] && rooted)) {
        ExplorerCopyPath(out, "/");
        return;
    }
    ExplorerCopyPath(out, p);
}

const char* LFtpExplorerTypeText(const LFtpList::LFtpExpListItem& row)
{
    return row.type == LFtpList::kFolder ? "Folder" : row.type == LFtpList::kLink ? "Symbolic Link"
                                                                                  : "File";
}

bool LFtpExplorerRowBefore(const LFtpList::LFtpExpListItem& a, const LFtpList::LFtpExpListItem& b)
{
    bool fa = a.type == LFtpList::kFolder, fb = b.type == LFtpList::kFolder;
    if (fa != fb) return fa;
    return strcmp(a.name, b.name) < 0;
}

// ---- Connection ----

bool LFtpExplorer::Connect()
{
    ftp.CloseConnection();
    LProcessSecureFtpConnect record;
    record.protocol = &ftp;
    record.server = server;
    record.user = user;
    record.password = password;
    record.useTLS = secure;
    record.implicitTLS = implicitTLS;
    LProcessDialogSecureFtpConnect dialog("FTP Connect", record);
    dialog.Open(contentView);
    return dialog.iResult == 0;
}

bool LFtpExplorer::Reconnect()
{
    if (!Connect()) return false;
    LProcessSecureFtpChangeDirectory job;
    job.protocol = &ftp;
    ExplorerCopyPath(job.folder, path);
    int res;
    {
        LProcessDialogRunInterface progress("FTP Change Directory", contentView);
        res = Process(progress, job);
    }
    if (res == 2) {
        BubbleTipShow(bubbleTip, kLFtpExplorerList, "The selected item is not a directory, please select a new item.",
                      0, nullptr);
        return false;
    }
    if (res == 0) ExplorerCopyPath(path, job.folder);
    return true;
}

bool LFtpExplorer::EnsureConnected() { return ftp.IsOpen() || Reconnect(); }

// ---- Listing ----

bool LFtpExplorer::ChangeDirectory(LProcessInterface& job, const char* folder)
{
    LProcessSecureFtpChangeDirectory record;
    record.protocol = &ftp;
    ExplorerCopyPath(record.folder, folder);
    if (Process(job, record) != 0) return false;
    ExplorerCopyPath(path, record.folder);
    return true;
}

bool LFtpExplorer::ApplyDirectory(bool showError)
{
    if (!contentView) return false;
    LGuiCursor::SetWaiting();
    busy = true;
    bool ok = false;
    bool passiveFailed = false;
    {
        LProcessDialogRunInterface progress("FTP Change Directory", contentView);
        // 1. The server's current folder, the first fallback.
        char fallback[260] = {};
        if (ProcessFtpGetCurrentDirectory(progress, ftp, fallback) != 0) fallback[0] = 0;
        // 2. The path, else the fallback, else the start folder.
        bool entered = ChangeDirectory(progress, path);
        if (!entered && !progress.IsToStop()) {
            if (showError) {
                char text[400];
                snprintf(text, sizeof text, "Unable to change to the directory \"%s\".", path);
                LFtpExplorerAlert(contentView, text, "FTP Explorer - Change Directory");
            }
            ExplorerCopyPath(path, fallback);
            entered = fallback[0] && ChangeDirectory(progress, path);
            if (!entered && !progress.IsToStop()) {
                ExplorerCopyPath(path, startPath);
                entered = ChangeDirectory(progress, path);
            }
        }
        if (entered && !progress.IsToStop()) {
            // 3-6.
            SetText(kLFtpExplorerPath, path);
            LVSetStyleDefaultText(kLFtpExplorerList, "");
            LVClear(kLFtpExplorerList);
            rows.Clear();
            itemCount = 0;
            int res = ListFolder(progress, passiveFailed);
            LVSetStyleDefaultText(kLFtpExplorerList, "There is no item in the list.");
            FillList();
            ok = res == 0 && !passiveFailed;
        }
    }
    busy = false;
    LGuiCursor::Restore();
    // 7. A passive data connection that cannot be made ends the browser.
    if (passiveFailed) {
        char text[600];
        snprintf(text, sizeof text, "Passive Connection Failed!\n\nSee %s", kLFtpPassiveHelpAddress);
        LFtpExplorerAlert(contentView, text, "FTP Explorer");
        Close(kCmdCancel);
        return false;
    }
    if (!ok) return false;
    // 8.
    char status[64];
    snprintf(status, sizeof status, "%d objects", itemCount);
    statusBar.StatusBarSetText(status, 0);
    SetFocus(kLFtpExplorerList);
    if (LVGetCount(kLFtpExplorerList) > 0) LVSetCurSel(kLFtpExplorerList, 0);
    return true;
}

// A link is taken as a folder in the picking mode only when the server lets us enter it; the
// connection is taken back to the folder listed.
static int LinkIsFolder(LProcessInterface& job, LFileTransferProtocol& ftp, const char* folder, const char* name,
                        bool& isFolder)
{
    isFolder = false;
    char command[600];
    if (!LFtpFormatCommand(command, sizeof command, "CWD %s\r\n", name)) return 0;
    int res = ProcessFtpSendAndWaitForReply(job, ftp, command);
    if (res == 1) return 1;
    if (res != 0) return 0;
    isFolder = true;
    if (!LFtpFormatCommand(command, sizeof command, "CWD %s\r\n", folder)) return 2;
    return ProcessFtpSendAndWaitForReply(job, ftp, command);
}

int LFtpExplorer::ListFolder(LProcessInterface& job, bool& passiveFailed)
{
    LFileTransferProtocolDirIterator it;
    int res = it._LoadList(job, ftp, "*");
    passiveFailed = it.passiveFailed;
    if (res != 0) return res;
    std::vector<LFtpExpListItem*> taken;
    for (LFileTransferProtocolDirIterator::Item* item = it.GetCurrent(); item; item = it.Next() ? it.GetCurrent() : nullptr) {
        const char* name = item->name;
        if (!strcmp(name, ".") || !strcmp(name, "..")) continue;
        bool link = false, folder = false;
        if (item->hasType) {
            link = item->isLink;
            folder = item->isDir && !item->isLink;
        } else {
            signed char kind = kLFTPIsDirectoryUnknown;
            int q = ProcessFtpIsDirectory(job, ftp, name, kind);
            if (q == 1) {
                res = 1;
                break;
            }
            folder = kind == kLFTPIsDirectoryFolder;
            link = kind == kLFTPIsDirectoryLink;
        }
        if (link) {
            // A link to a folder counts as a folder and keeps its link flag.
            bool intoFolder = false;
            int q = LinkIsFolder(job, ftp, path, name, intoFolder);
            if (q != 0) {
                res = q;
                break;
            }
            folder = intoFolder;
        }
        if (mode == kLFTPExplorerPickFolder && !folder) continue;
        LFtpExpListItem* row = new LFtpExpListItem;
        ExplorerCopyPath(row->name, name);
        size_t n = strlen(row->name);
        if (n > 1 && row->name[n - 1] == '/') row->name[n - 1] = 0;
        row->type = folder ? LFtpList::kFolder : link ? LFtpList::kLink
                                                      : LFtpList::kFile;
        row->symbolicLink = link;
        if (!item->hasModified) {
            int64_t t = 0;
            if (ProcessFtpGetFileModifiedTime(job, ftp, name, t) == 1) {
                delete row;
                res = 1;
                break;
            }
            item->modified = t;
            item->hasModified = true;
        }
        row->modified = item->modified;
        if (row->type != LFtpList::kFolder) {
            if (!item->hasSize) {
                uint64_t size = 0;
                if (ProcessFtpGetFileSize(job, ftp, name, size) == 1) {
                    delete row;
                    res = 1;
                    break;
                }
                item->size = size;
                item->hasSize = true;
            }
            row->size = item->size;
        }
        taken.push_back(row);
    }
    if (it.stopped || job.IsToStop()) res = 1;
    if (res != 0) {
        for (LFtpExpListItem* row : taken)
            delete row;
        return res;
    }
    if ((int)taken.size() < kLFtpExplorerSortLimit)
        std::stable_sort(taken.begin(), taken.end(),
                         [](const LFtpExpListItem* a, const LFtpExpListItem* b) { return LFtpExplorerRowBefore(*a, *b); });
    // The list adds at its head: add in reverse to keep the order.
    for (auto r = taken.rbegin(); r != taken.rend(); ++r)
        rows.Add(*r);
    itemCount = (int)taken.size();
    return 0;
}

int LFtpExplorer::IconFor(const LFtpExpListItem& row)
{
    if (row.symbolicLink || row.type == LFtpList::kLink) return 2;
    if (row.type == LFtpList::kFolder) return 0;
    const char* dot = strrchr(row.name, '.');
    std::string key = dot && dot[1] ? dot + 1 : row.name;
    for (char& c : key)
        c = (char)tolower((unsigned char)c);
    auto found = iconOfExtension.find(key);
    if (found != iconOfExtension.end()) return found->second;
    int index = 1;
    NSString* type = [NSString stringWithUTF8String:key.c_str()];
    NSImage* image = type ? [[NSWorkspace sharedWorkspace] iconForFileType:type] : nil;
    if (image) index = [[ListViewImpl(kLFtpExplorerList) manager] setIcon:image];
    if (index < 0) index = 1;
    iconOfExtension[key] = index;
    return index;
}

void LFtpExplorer::FillList()
{
    int position = 1;
    for (LFtpExpListItem* row = rows.head; row; row = row->next, position++) {
        int line = LVAddString(kLFtpExplorerList, row->name, IconFor(*row), (uintptr_t)position);
        char size[64] = {}, date[kLDateTimeTextSize] = {};
        if (row->type != LFtpList::kFolder) LFile::GetSizeFormattedBytes(row->size, size);
        if (row->modified) LDateTime((time_t)row->modified).GetDateTimeInLocalFormat(date);
        LVSetColumnString(kLFtpExplorerList, line, 1, size);
        LVSetColumnString(kLFtpExplorerList, line, 2, LFtpExplorerTypeText(*row));
        LVSetColumnString(kLFtpExplorerList, line, 3, date);
    }
    LVResumeRedraw(kLFtpExplorerList);
}

// ---- Up and Select ----

void LFtpExplorer::CmUp()
{
    if (!ftp.IsOpen() && !Reconnect()) return;
    char up[260];
    LFtpExplorerUpPath(path, up);
    ExplorerCopyPath(path, up);
    ApplyDirectory(true);
}

bool LFtpExplorer::CmOk()
{
    if (mode != kLFTPExplorerPickFolder) return true;
    if (LVGetSelCount(kLFtpExplorerList) == 1) {
        char name[260];
        if (SelectedName(LVGetFirstSel(kLFtpExplorerList), name)) {
            ExplorerCopyPath(path, name);
            ApplyDirectory(true);
        }
    }
    return true;
}
