#include "LExplorerLocalNewFolder.h"

#include <sys/stat.h>

#include "LExplorerFolderControl.h"
#include "LExplorerLocalOps.h"
#include "NewFolderDlg.h"
#include "foundation/LFile.h"
#include "gui/LAlert.h"

bool LExplorerLocalNewFolder(LExplorerFolderControl& pane, NSView* parentView)
{
    NewFolderDlg dialog;
    if (!dialog.Ask(parentView)) return false;
    char path[LFile::PathBufferSize];
    struct stat st;
    bool made = LExplorerJoinPath(path, pane.GetCurrentFolder(), dialog.name.c_str()) && lstat(path, &st) != 0 &&
                LExplorerCreateFolder(path);
    if (!made) {
        LAlert alert(parentView, "Could not create folder, try a different name", "Folder Creation Failed");
        alert.alertStyle = 2;
        alert._Run();
        return false;
    }
    pane.CmRefresh();
    return true;
}
