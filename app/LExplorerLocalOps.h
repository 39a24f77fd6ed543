// The local pane's file operations: joining a name to the folder, rename, delete and new folder.
#pragma once

// out (260 bytes) = folder + '/' + name; false (out "") when it does not fit.
bool LExplorerJoinPath(char* out, const char* folder, const char* name);

// A name an item of a folder may take: not empty, not "." or "..", no '/', at most 259 bytes.
bool LExplorerIsAcceptableName(const char* name);

enum LExplorerRenameResult {
    kLExplorerRenamed = 0,
    kLExplorerRenameRefusedName = 1,  // the new name is not acceptable
    kLExplorerRenameExists = 2,       // something is at the new path; nothing was changed
    kLExplorerRenameFailed = 3,       // nothing was changed
};

// Renames folder/oldName to folder/newName without ever replacing an item at the new path (also
// one that appears meanwhile). Across file systems the item is copied next to the new path and
// moved into place, and the original is deleted only once the copy is complete.
LExplorerRenameResult LExplorerRenameItem(const char* folder, const char* oldName, const char* newName);

// The cross-volume move of LExplorerRenameItem, from one path to another: a copy next to to, moved
// into place without replacing anything, then from deleted. False when to could not be completed
// (nothing is left at to, from untouched) or from could not be deleted after it (to stays).
bool LExplorerMoveByCopy(const char* from, const char* to);

// Deletes path for good: a folder (by lstat, never a link to one) with its whole tree, anything
// else (a link included) by unlink. True when path is gone.
bool LExplorerDeleteItem(const char* path);

// Creates the folder path (mode 0777 less the file-creation mask). True when it was created.
bool LExplorerCreateFolder(const char* path);
