#include "LMainDialogDrag.h"

#include "LFtpList.h"
#include "LFtpTransferPaths.h"
#include "LSyncTransferRuns.h"
#include "gui/LWindow.h"

void LSyncDragHandlerNeedsFiles(LFtpList& list, const char* dragFolder, LStringListTemplate<char>& paths,
                                bool download)
{
    if (!list.window) return;
    if (download) LSyncDownloadSelection(list, dragFolder);
    for (LWindow::LVSelectedIterator it(*list.window, list.listId); it.IsValid() && it.index >= 0; it.Next()) {
        LFtpList::LFtpExpListItem* row = list.GetRow(it.GetListViewID());
        char path[260];
        if (row && LFtpJoinPath(path, dragFolder, row->name)) paths.Add(path);
    }
}

void LSyncDragDownload(LFtpList& list, const char* folder) { LSyncDownloadSelection(list, folder); }
