/*
 * Runs Back and Forward over a fixed ring of folders. The entries from oldest through current are
 * the way back; those after current, up to oldest, are Forward targets or empty. Recording a visit
 * changes the entries, while Back and Forward only move current.
 */
#include "LExplorerFolderHistory.h"

#include <string.h>

#include "CFUtils.h"
#include "foundation/LUnicode.h"

LExplorerFolderHistory::LExplorerFolderHistory()
{
    entries.SetSize(kSize);
}

void LExplorerFolderHistory::Add(const char* folder)
{
    if (!folder || !folder[0] || strcmp(entries[current].c_str(), folder) == 0)
        return;
    int next = Step(current, 1);
    // With current 9 and oldest 0 the ring is full: oldest moves to 1 and the new folder
    // overwrites slot 0.
    if (next == oldest)
        oldest = Step(oldest, 1);
    // The first visit finds its slot empty and fills it without stepping.
    if (!entries[current].IsEmpty())
        current = next;
    entries[current] = folder;
    for (int i = Step(current, 1); i != oldest; i = Step(i, 1))
        entries[i].Clear();
}

bool LExplorerFolderHistory::IsBackAccessible() const
{
    return current != oldest && !entries[Step(current, -1)].IsEmpty();
}

bool LExplorerFolderHistory::IsForwardAccessible() const
{
    int next = Step(current, 1);
    // In a full ring the slot after the newest entry is the oldest one; without this test Forward
    // would wrap around to it.
    return next != oldest && !entries[next].IsEmpty();
}

const char* LExplorerFolderHistory::Back()
{
    if (!IsBackAccessible())
        return nullptr;
    current = Step(current, -1);
    return entries[current].c_str();
}

const char* LExplorerFolderHistory::Forward()
{
    if (!IsForwardAccessible())
        return nullptr;
    current = Step(current, 1);
    return entries[current].c_str();
}

char* LExplorerUpFolder(char* out, const char* folder)
{
    const char* slash = strrchr(folder, '/');
    const char* back = strrchr(folder, '\\');
    const char* last = slash > back ? slash : back;
    if (!last || last == folder) {
        strcpy(out, "/");
        return out;
    }
    size_t n = last - folder;
    if (n > 259)
        n = 259;
    memcpy(out, folder, n);
    out[n] = 0;
    return out;
}

int CompareFileSizes(const char* a, const char* b, bool ascending)
{
    return CFUtils::CompareFileSizes(a, b, ascending);
}
