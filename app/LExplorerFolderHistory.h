// The local pane's ring of the last ten visited folders, for Back and Forward.
#pragma once

#include "foundation/LStringLongTemplate.h"
#include "foundation/LVector.h"

class LExplorerFolderHistory {
public:
    enum { kSize = 10 };

    LVector<LStringLongTemplate<char>> entries;  // kSize texts, "" when unused
    int current = 0;
    int oldest = 0;

    LExplorerFolderHistory();

    // Records a visit: nothing for "" or the current folder; otherwise the folder becomes the
    // newest entry after the current one (the oldest falls off a full ring) and every entry that
    // Forward could reach is dropped.
    void Add(const char* folder);

    bool IsBackAccessible() const;
    bool IsForwardAccessible() const;
    // Moves one step and returns the folder to open (without recording it), or null when there is
    // no step to take.
    const char* Back();
    const char* Forward();

private:
    static int Step(int index, int by) { return ((index + by) % kSize + kSize) % kSize; }
};

// The local pane's Up: the folder cut at its last '/' or '\\'; "/" when the only separator is a
// leading '/' or there is none. out: 260 bytes. Returns out.
char* LExplorerUpFolder(char* out, const char* folder);

// The local pane's Size column order (CFUtils::CompareFileSizes).
int CompareFileSizes(const char* a, const char* b, bool ascending);
