// LLVImageList: the icons of one list view, each under a lower-case key (the application keys
// them by file extension). Every change hands the whole list to the list view again; an icon's
// index is its position in the list. Main thread only.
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
    // Appends icon under an empty key; its index.
    int AddIcon(const LGuiIcon& icon);
    // The icons of the first 260 entries, in order, to the list view.
    void SetImageListOnListView();
    void Clear();
    int Count() const { return (int)entries.size(); }

    // Fields.
    std::vector<LLVIconListable> entries;
    LMacWindow* pWindow = nullptr;  // not owned
    int listViewId = 0;
};
