// The path rules of the file-panel wrappers (BrowseReadFilePath, BrowseFolder, BrowseSaveFilePath).
// The panels themselves belong to the GUI framework; these are the parts that need no panel.
#pragma once

// The folder an open or save panel starts in: inoutFolder when it names an existing folder, else
// null (the panel's own default).
const char* LBrowseStartFolder(const char* inoutFolder);

// Stores the path chosen in an open panel. outPath (260 bytes) = chosen; a chosen path longer than
// 259 characters is refused (outPath "", result false) rather than cut. When inoutFolder is a
// buffer other than outPath (and not null), it becomes the chosen path's folder by the
// LFile::_GetFolderFromPath rule. True when outPath holds the chosen path.
bool LBrowseStoreChosenPath(const char* chosen, char* outPath, char* inoutFolder);
