// The remote list's handlers of a drag over its own rows. The program attaches no drop target or
// list drag handler to the remote list, so nothing calls them; they are kept whole for one.
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <algorithm>

#include "FtpUploadFileList.h"
#include "LFTPAccountSettings.h"
#include "LFtpList.h"
#include "LFtpTransferPaths.h"
#include "LSyncTransferRuns.h"
#include "foundation/LLog.h"
#include "foundation/LSettings.h"
#include "gui/LDragDrop.h"
#include "gui/LWindow.h"
#include "net/LFileTransferProtocol.h"

namespace {

bool DragFromRemoteList()
{
    char source[260] = {};
    LUserSettingGetString("Settings", "DragSource", "local", source);
    return strcasecmp(source, "remote") == 0;
}

bool WasSelectedAtStart(const LFtpList& list, int row)
{
    return std::find(list.dragStartSelection.begin(), list.dragStartSelection.end(), row) !=
           list.dragStartSelection.end();
}

}  // namespace

void LFtpList::EvDragEnter(unsigned& /*effect*/)
{
    if (!window) return;
    window->LVClearInsertBar(listId);
    dragTarget = -1;
    dragStartSelection.clear();
    if (!DragFromRemoteList()) {
        window->LVSelectNone(listId);
        return;
    }
    for (LWindow::LVSelectedIterator it(*window, listId); it.IsValid() && it.index >= 0; it.Next())
        dragStartSelection.push_back(it.GetListViewID());
}

void LFtpList::EvDragOver(const LPoint& screenPixels, unsigned& /*effect*/)
{
    if (!window) return;
    int row = window->LVHitTest(listId, screenPixels);
    LFtpExpListItem* item = GetRow(row);
    if (item && item->type == kFolder) {
        if (row == dragTarget) return;
        if (dragTarget >= 0 && !WasSelectedAtStart(*this, dragTarget)) window->LVSetSel(listId, dragTarget, false);
        window->LVSetSel(listId, row, true);
        dragTarget = row;
        return;
    }
    window->LVDrawInsertBar(listId, screenPixels);
}

void LFtpList::EvDragLeave()
{
    if (!window) return;
    window->LVClearInsertBar(listId);
    window->LVSelectNone(listId);
    for (int row : dragStartSelection)
        window->LVSetSel(listId, row, true);
    dragTarget = -1;
}

void LFtpList::EvDrop(const LPoint& screenPixels, unsigned& /*effect*/, const LDroppedFileData& data)
{
    if (!window) return;
    int row = window->LVHitTest(listId, screenPixels);
    if (GetRow(row)) dragTarget = row;
    LStringListTemplate<char> paths;
    if (!DragFromRemoteList()) {
        LDroppedFilesIterator files(const_cast<LDroppedFileData&>(data));
        for (size_t i = 0; i < files.paths.GetCount(); i++)
            paths.Add(files.paths[i]);
    }
    DropPaths(paths);
}

void LFtpList::DropPaths(const LStringListTemplate<char>& paths)
{
    if (!window) return;
    LFtpExpListItem* target = GetRow(dragTarget);
    if (!DragFromRemoteList()) {
        if (paths.GetCount()) {
            // Dropped on a folder row: the items land in that folder, each by its own name.
            char folder[260];
            snprintf(folder, sizeof folder, "%s", paths[0]);
            if (char* slash = strrchr(folder, '/')) *(slash == folder ? slash + 1 : slash) = 0;
            LVector<LStringLongTemplate<char>> vector;
            FtpUploadFileList record;
            if (vector.SetSize(paths.GetCount()) && LSyncFillUpload(*this, record, folder)) {
                for (size_t i = 0; i < paths.GetCount(); i++)
                    vector[i] = paths[i];
                record.paths = &vector;
                if (target && target->type == kFolder &&
                    !LFtpJoinPath(record.transfer.remoteBase, szCurrentDirectory, target->name))
                    record.transfer.remoteBase[0] = 0;
                if (record.transfer.remoteBase[0]) {
                    notify.NotifyData(0);
                    if (LSyncRunUpload(*this, record, true) == 0) LFTPAccountSettings::UpdateUploadCount(1);
                    notify.NotifyData(1);
                }
            }
        }
    } else if (target && target->type == kFolder && window->LVGetSel(listId, dragTarget) &&
               !WasSelectedAtStart(*this, dragTarget)) {
        char folder[260];
        snprintf(folder, sizeof folder, "%s", target->name);
        LProcessInterfaceVoid never;
        for (int row : dragStartSelection) {
            LFtpExpListItem* item = GetRow(row);
            if (!item) continue;
            char from[600], to[600];
            if (!LFtpFormatCommand(from, sizeof from, "RNFR %s\r\n", item->name) ||
                !LFtpFormatCommand(to, sizeof to, "RNTO %s/%s\r\n", folder, item->name))
                continue;
            if (ProcessFtpSendAndWaitForReply(never, ftp, from) == 0) ProcessFtpSendAndWaitForReply(never, ftp, to);
        }
        CmRefresh();
    }
    window->LVClearInsertBar(listId);
    LUserSettingSetString("Settings", "DragSource", "local");
    dragTarget = -1;
    dragStartSelection.clear();
}
