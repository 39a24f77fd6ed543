// The main window's folder bookmark commands: the two pop-up menus, "New Bookmark..." (309 local,
// 207 remote), "Remove Bookmark..." (310, 208) and going to bookmark n (312 + n local, 210 + n
// remote; only the first 50 of each side open). Bookmarks are the current site's
// (FolderBookmarks.h); without a current site there are none.
#pragma once

#include "gui/LGuiObjCTypes.h"

class LPopupMenu;
class LWindow;

enum : int {
    kCmdBookmarkRemoteNew = 207,
    kCmdBookmarkRemoteRemove = 208,
    kCmdBookmarkRemoteFirst = 210,
    kCmdBookmarkLocalNew = 309,
    kCmdBookmarkLocalRemove = 310,
    kCmdBookmarkLocalFirst = 312,
    kBookmarkGoCount = 50,  // commands 210-259 and 312-361
};

// Appends to menu (already created) the current site's bookmarks of the side of base (312 local,
// 210 remote; nothing for another base) as items base + n, a separator after them, then "New
// Bookmark..." and "Remove Bookmark...". Items past the 50th are listed disabled (their ids
// belong to other commands); "Remove Bookmark..." is enabled only with a bookmark, "New
// Bookmark..." only while there is a current site or a quick connection (which the add refuses
// with its alert).
void CreateBookmarkMenu(LPopupMenu& menu, int base);

// EvShowLocalBookmarkMenu (base 312) and EvShowRemoteBookmarkMenu (base 210): the menu popped up
// over window at the mouse; a choice reaches window as its command.
void LBookmarkShowMenu(LWindow& window, int base);

// EvAddBookmark: 309 proposes localFolder, 207 (only while remoteConnected) remoteFolder in "Add
// Bookmark" over parentView; OK adds the typed path (LBookmarkAddWithAlert). Other commands do
// nothing. True when a bookmark was stored.
bool LBookmarkEvAdd(NSView* parentView, int command, const char* localFolder, const char* remoteFolder,
                    bool remoteConnected);
// AddBookmark with its refusal: a quick connection shows "Cannot add bookmark". True when the
// path is stored (it may have been already).
bool LBookmarkAddWithAlert(NSView* parentView, const char* path, bool local);

// EvRemoveBookmark: 310 opens "Remove Bookmark" for the local side, 208 (only while
// remoteConnected) for the remote side; other commands do nothing.
void LBookmarkEvRemove(NSView* parentView, int command, bool remoteConnected);

// CmBookmarkGo: the path (260 bytes) of the bookmark of command, local for 312-361, remote for
// 210-259 ("" when that field is missing). False, path "", for any other command: the window
// then opens nothing.
bool LBookmarkGoPath(int command, char* path, bool& local);
