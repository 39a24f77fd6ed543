// LLVImageList: the icons of one list view, each under a lower-case key (the application keys
// them by file extension). Every change hands the whole list to the list view again, which adds
// the images it does not hold yet. The index handed out for an entry is the one the list view
// knows its image by (keys sharing an image share it; -1 for an entry without image); without a
// list view it is the entry's position. Main thread only.
#pragma once

#include <vector>

#include "gui/LGuiIcon.h"

class LMacWindow;

struct LLVIconListable {
    LGuiIcon icon;
    char key[260] = {0};  // lower case
};

class LLVImageList {
public:
    LLVImageList() {}
    LLVImageList(LMacWindow* window, int listViewId) : pWindow(window), listViewId(listViewId) {}
    void Init(LMacWindow* window, int id)
    {
        pWindow = window;
        listViewId = id;
    }

    // -1 when icon has no image; otherwise the index of the entry with key (cut to 259 bytes and
    // lower-cased), added when new.
    int GetIndex(const LGuiIcon& icon, const char* key);
    // The index of the entry with key (lower-cased); -1 when there is none or it has no image.
    int Find(const char* key) const;
    // Appends icon under an empty key; its index.
    int AddIcon(const LGuiIcon& icon);
    // The icons of the first 260 entries, in order, to the list view.
    void SetImageListOnListView();
    void Clear();
    int Count() const { return (int)entries.size(); }
    // The index handed out for entries[entry].
    int IndexOfEntry(size_t entry) const;

    // Fields.
    std::vector<LLVIconListable> entries;
    LMacWindow* pWindow = nullptr;  // not owned
    int listViewId = 0;
};
