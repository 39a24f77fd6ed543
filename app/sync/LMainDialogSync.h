// The main window's Synchronize (command 1008, button 193) and Compare Directories (command 3009),
// each in its progress window over the main window. The caller has run CheckConnection() first
// and goes on only when it succeeded.
#pragma once

class LExplorerFolderControl;
class LFtpList;
class LWindow;

void LSyncCmSynchronize(LWindow& mainWindow, LExplorerFolderControl& localPane, LFtpList& remoteList);
// The local items that differ are selected in the local pane.
void LSyncCmDirectoryComparison(LWindow& mainWindow, LExplorerFolderControl& localPane, LFtpList& remoteList);
