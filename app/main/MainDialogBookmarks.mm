// The main window's folder bookmark rows over the bookmark dialogs and menus.
#import <AppKit/AppKit.h>

#include "MainDialogCore.h"

#include "LBookmarkCommands.h"
#include "MainDialogIds.h"
#include "gui/LMainWindow.h"

void MainDialogCore::CmBookmark(int id)
{
    if (!pMainWindow) return;
    NSView* view = pMainWindow->GetContentView();
    switch (id) {
    case kCmdRemoteBookmarkAdd:
    case kCmdLocalBookmarkAdd:
        LBookmarkEvAdd(view, id, local.GetCurrentFolder(), remote.szCurrentDirectory, remote.IsConnected());
        return;
    case kCmdRemoteBookmarkRemove:
    case kCmdLocalBookmarkRemove:
        LBookmarkEvRemove(view, id, remote.IsConnected());
        return;
    case kCmdRemoteBookmarks:
        LBookmarkShowMenu(*pMainWindow, kCmdRemoteBookmarkFirst);
        return;
    case kCmdLocalBookmarks:
        LBookmarkShowMenu(*pMainWindow, kCmdLocalBookmarkFirst);
        return;
    default:
        break;
    }
    char path[260] = {};
    bool isLocal = false;
    LBookmarkGoPath(id, path, isLocal);
    if (!path[0]) return;
    boxUpdates++;
    pMainWindow->CBSetText(isLocal ? kIdLocalPath : kIdRemotePath, path);
    boxUpdates--;
    if (isLocal)
        CmLocalGo();
    else
        CmRemoteGo();
}
