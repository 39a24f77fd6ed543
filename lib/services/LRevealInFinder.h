// Showing a file or folder in the file manager.
#pragma once

// For a folder with entries: the first entry (in name order) that is neither a folder nor a
// symbolic link is selected in its folder; when none is, or showing it fails, the path itself
// is selected. The file manager is asked over the session bus (gdbus, ShowItems); when that
// fails the folder is opened with xdg-open (the folder itself, or the file's folder). Both tools
// are found on PATH. Nothing is reported.
void LRevealInFinder(const char* path);

// The item LRevealInFinder selects first for path (out 260 bytes): the first non-folder,
// non-link entry of a folder, else path itself.
void LRevealChooseItem(const char* path, char* out);

// file:// URI of an absolute path, every byte but unreserved ones and '/' percent-encoded.
void LRevealFileURI(const char* path, char* out, unsigned long size);
