// The possible bookmarks of a Delete: the full paths of the items about to be deleted in a pane,
// stored before the deletion (_StorePossibleBookMarks) and, once it ran, used to drop the side's
// bookmarks that named one of them (_RemoveBookMarksOfDeletedItems). Only an item that is really
// gone loses its bookmark; a bookmark below a deleted folder stays.
#pragma once

#include <functional>
#include <string>
#include <vector>

class LPossibleBookmarks {
public:
    // The local pane: the selected items' full paths.
    void StoreLocal(const std::vector<std::string>& fullPaths);
    // The remote pane: the path box's text, a '/' unless it ends in one, then each selected name.
    void StoreRemote(const char* pathBoxText, const std::vector<std::string>& names);
    // Drops the current site's bookmarks of the side that equal a stored path for which gone()
    // answers true, and stores the rest again as "0", "1", ... in their order. False when the
    // record could not be rewritten (or there is no current site).
    bool RemoveDeleted(bool local, const std::function<bool(const std::string&)>& gone) const;
    // The local rule of gone(): nothing is left at path (lstat says it does not exist).
    static bool LocalItemGone(const std::string& path);

    std::vector<std::string> paths;
};
