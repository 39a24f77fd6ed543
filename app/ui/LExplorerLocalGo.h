// The local path box's Go: opens the typed folder in the local pane.
#pragma once

#include "gui/LGuiObjCTypes.h"

class LExplorerFolderControl;

// Opens folder in pane; when that fails, the critical alert "Path is not valid." over the window
// of parentView. True when the folder was opened.
bool LExplorerLocalGo(LExplorerFolderControl& pane, const char* folder, NSView* parentView);
