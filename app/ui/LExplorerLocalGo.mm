#include "LExplorerLocalGo.h"

#include "LExplorerFolderControl.h"
#include "gui/LAlert.h"

bool LExplorerLocalGo(LExplorerFolderControl& pane, const char* folder, NSView* parentView)
{
    if (pane.CmOpenFolder(folder)) return true;
    LAlert alert(parentView, "Path is not valid.", "Ravelin FTP File Transfer Software");
    alert.alertStyle = 2;
    alert._Run();
    return false;
}
