// The framework's records for creating list views and tab controls.
#pragma once

#include <stdint.h>

// Seven one-byte flags, in this order.
struct LListFlags {
    bool sortableHeader = false;     // a header click sorts by that column
    bool unused1 = false;            // not read by the list view
    bool unused2 = false;            // not read by the list view
    bool editable = false;           // cells may be edited in place
    bool singleSelection = false;    // at most one row selected
    bool selectionRequired = false;  // the selection never becomes empty
    bool noHorzScroller = false;     // AddList(id, flags) makes no horizontal scroll bar
};

// The flags packed for the back end: the first flag in the lowest byte.
inline uint64_t LListFlagsPack(const LListFlags& f)
{
    const bool b[7] = {f.sortableHeader, f.unused1, f.unused2, f.editable, f.singleSelection, f.selectionRequired,
                       f.noHorzScroller};
    uint64_t v = 0;
    for (int i = 0; i < 7; i++)
        v |= (uint64_t)(b[i] ? 1 : 0) << (8 * i);
    return v;
}

inline LListFlags LListFlagsUnpack(uint64_t v)
{
    LListFlags f;
    bool* b[7] = {&f.sortableHeader, &f.unused1, &f.unused2, &f.editable, &f.singleSelection, &f.selectionRequired,
                  &f.noHorzScroller};
    for (int i = 0; i < 7; i++)
        *b[i] = ((v >> (8 * i)) & 0xFF) != 0;
    return f;
}

// One column of a list; a table of them ends with a row whose title is null.
struct LVColDynamicGlobal {
    const char* title;   // header text; with the column's index it forms the id "%s_%d"
    int32_t width;       // minimum width in character cells
    intptr_t alignment;  // 0 left, 1 right, 2 centre
    bool stretch;        // takes up the width the list gains or loses
};

// Accepted by AddTabControl and not read.
struct LTabControlFlags {
    int flags = 0;
};
