/*
 * Collects full paths before a deletion, then passes on for bookmark removal just those the
 * caller's test reports gone.
 */
#include "LPossibleBookmarks.h"

#include <errno.h>
#include <sys/stat.h>

#include "FolderBookmarks.h"

void LPossibleBookmarks::StoreLocal(const std::vector<std::string>& fullPaths) { paths = fullPaths; }

void LPossibleBookmarks::StoreRemote(const char* pathBoxText, const std::vector<std::string>& names)
{
    paths.clear();
    std::string folder = pathBoxText ? pathBoxText : "";
    // "/pub" with "a.txt" gives "/pub/a.txt"; a null or empty box gives "/a.txt".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    for (const std::string& name : names)
        paths.push_back(folder + name);
}

bool LPossibleBookmarks::RemoveDeleted(bool local, const std::function<bool(const std::string&)>& gone) const
{
    std::vector<std::string> deleted;
    for (const std::string& p : paths)
        if (gone(p))
            deleted.push_back(p);
    return LBookmarksRemoveDeletedItems(local, deleted);
}

bool LPossibleBookmarks::LocalItemGone(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as present; errors other than
    // ENOENT keep the bookmark.
    return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}
