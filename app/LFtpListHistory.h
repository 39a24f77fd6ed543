// The remote pane's back and forward history: ten folders, entry 0 the newest, and the position
// (how many steps back from the newest the pane stands).
#pragma once

#include "foundation/LSettings.h"

class LFtpListHistory {
public:
    enum { kSize = 10 };

    char entries[kSize][LSETTINGS_VALUE_SIZE];
    int position = 0;

    LFtpListHistory() { Clear(); }

    // AddToRecentFileList: a new visit. Entries newer than the position are dropped first, then
    // the folder becomes entry 0 and the position 0.
    void Add(const char* folder);
    // ClearRecentFileList.
    void Clear();

    bool CanGoBack() const { return position + 1 < kSize && entries[position + 1][0]; }
    bool CanGoForward() const { return position > 0 && entries[position - 1][0]; }
    // Steps the position and returns the folder to change to (the history itself unchanged), or
    // null when there is no step.
    const char* Back();
    const char* Forward();
};
