// One entry of a local folder as the local pane lists it, and the reading of a folder.
#pragma once

#include <stdint.h>
#include <time.h>

#include <vector>

struct LExpListItem {
    LExpListItem* next = nullptr;  // unused by LExplorerReadFolder (kept for the record's layout)
    bool isFolder = false;         // a folder, links followed
    char name[260] = {0};
    char extension[260] = {0};  // of the name, without its dot; "" when none
    unsigned long long size = 0;
    time_t modified = 0;  // seconds since 1970; 0 when unknown
};

// Reads every entry of folder whose name does not begin with '.', sorted folders first and then by
// ascending byte order of the name. Names over 259 bytes are skipped. A link counts as what it
// points to; a dangling link is a file of size 0. False (items empty) when the folder cannot be
// read.
bool LExplorerReadFolder(const char* folder, std::vector<LExpListItem>& items);

// Whether the pane shows item under filter: folders always; files when filter is empty or the
// name contains it, compared without regard to case.
bool LExplorerFilterKeeps(const LExpListItem& item, const char* filter);

// "yyyy-mm-dd hh:mm:ss" in local time; "" for time 0. out: 260 bytes. Returns out.
char* LExplorerFormatModified(char* out, time_t modified);
