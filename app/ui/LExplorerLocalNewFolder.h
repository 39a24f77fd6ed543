// The local New Folder command: asks for a name (NewFolderDlg) and makes the folder in the local
// pane's current folder.
#pragma once

#include "gui/LGuiObjCTypes.h"

class LExplorerFolderControl;

// When something of that name exists, or the folder cannot be made, the critical alert "Folder
// Creation Failed" says so; otherwise the folder is made (0777 less the file-creation mask) and
// the pane refreshed. True when a folder was made.
bool LExplorerLocalNewFolder(LExplorerFolderControl& pane, NSView* parentView);
