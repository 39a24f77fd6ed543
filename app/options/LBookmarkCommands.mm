#include "LBookmarkCommands.h"

#include <string.h>

#include <string>
#include <vector>

#include "FolderBookmarks.h"
#include "LBookmarkAddPage.h"
#include "LBookmarkRemovePage.h"
#include "gui/LAlert.h"
#include "gui/LPopupMenu.h"
#include "gui/LWindow.h"

void CreateBookmarkMenu(LPopupMenu& menu, int base)
{
    if (base != kCmdBookmarkLocalFirst && base != kCmdBookmarkRemoteFirst)
        return;
    bool local = base == kCmdBookmarkLocalFirst;
    LUserSettingsRecord record;
    LBookmarkSiteState site = LBookmarksCurrentRecord(record, local);
    std::vector<std::string> paths;
    if (site == LBOOKMARK_SITE_OK)
        LBookmarksRead(record, paths);
    for (size_t n = 0; n < paths.size(); n++) {
        int id = base + (int)n;
        menu.AppendMenuItem(id, paths[n].c_str());
        if (n >= kBookmarkGoCount)
            menu.EnableMenuItem(id, false);
    }
    if (!paths.empty())
        menu.AppendMenuSeparator();
    int add = local ? kCmdBookmarkLocalNew : kCmdBookmarkRemoteNew;
    int remove = local ? kCmdBookmarkLocalRemove : kCmdBookmarkRemoteRemove;
    menu.AppendMenuItem(add, "New Bookmark...");
    menu.AppendMenuItem(remove, "Remove Bookmark...");
    menu.EnableMenuItem(add, site != LBOOKMARK_NO_SITE);
    menu.EnableMenuItem(remove, !paths.empty());
}

void LBookmarkShowMenu(LWindow& window, int base)
{
    LPopupMenu menu;
    menu.Create(&window, "");
    CreateBookmarkMenu(menu, base);
    window.DisplayPopupMenu(menu, false);
}

bool LBookmarkAddWithAlert(NSView* parentView, const char* path, bool local)
{
    switch (AddBookmark(path, local)) {
    case LBOOKMARK_ADDED:
    case LBOOKMARK_ALREADY_STORED:
        return true;
    case LBOOKMARK_REFUSED_QUICK_CONNECTION: {
        LAlert alert(parentView, "You cannot add bookmarks to Quick Connect sites", "Cannot add bookmark");
        alert.alertStyle = 2;
        alert._Run();
        return false;
    }
    default:
        return false;
    }
}

bool LBookmarkEvAdd(NSView* parentView, int command, const char* localFolder, const char* remoteFolder,
                    bool remoteConnected)
{
    bool local = command == kCmdBookmarkLocalNew;
    if (!local && (command != kCmdBookmarkRemoteNew || !remoteConnected))
        return false;
    const char* proposed = local ? localFolder : remoteFolder;
    LBookmarkAddPage page;
    if (proposed && strlen(proposed) < sizeof page.path)
        strcpy(page.path, proposed);
    bool ok = local ? page.OpenLocal(parentView) : page.OpenRemote(parentView);
    return ok && LBookmarkAddWithAlert(parentView, page.path, local);
}

void LBookmarkEvRemove(NSView* parentView, int command, bool remoteConnected)
{
    LBookmarkRemovePage page;
    if (command == kCmdBookmarkLocalRemove)
        page.OpenLocal(parentView);
    else if (command == kCmdBookmarkRemoteRemove && remoteConnected)
        page.OpenRemote(parentView);
}

bool LBookmarkGoPath(int command, char* path, bool& local)
{
    path[0] = 0;
    local = command >= kCmdBookmarkLocalFirst && command < kCmdBookmarkLocalFirst + kBookmarkGoCount;
    bool remote = command >= kCmdBookmarkRemoteFirst && command < kCmdBookmarkRemoteFirst + kBookmarkGoCount;
    if (!local && !remote)
        return false;
    LUserSettingsRecord record;
    if (LBookmarksCurrentRecord(record, local) != LBOOKMARK_SITE_OK)
        return true;
    std::vector<std::string> paths;
    LBookmarksRead(record, paths);
    size_t n = (size_t)(command - (local ? kCmdBookmarkLocalFirst : kCmdBookmarkRemoteFirst));
    if (n < paths.size() && paths[n].size() < 260)
        strcpy(path, paths[n].c_str());
    return true;
}
