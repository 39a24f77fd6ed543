// Per-command usage counts: CmdCounts, 64 zeroed records at start, read from and written back to
// "RavelinFTPCounts.txt" in the caches folder (mode 0600): a 32-bit record count, then that many
// records of two 32-bit numbers, in the machine's byte order. Nothing here adds to the counts.
#pragma once

#include <cstdint>
#include <vector>

struct LCmdCountRecord {
    uint32_t commandId;
    uint32_t count;
};

enum { kLCmdCountsInitial = 64,
       kLCmdCountsMost = 256 };

std::vector<LCmdCountRecord>& LCmdCounts();

// The counts file's path (260 bytes); false when the caches folder cannot be named.
bool LOptionsCountGetFilePath(char* out);
// Reads the file (shared lock within 1,000 ms): at most 256 records; records the file lacks are
// zero. A missing file, a lock not had or a count of 0 loads nothing.
void LOptionsCountLoad();
// Writes every record (exclusive lock within 1,000 ms); false when nothing was written.
bool LOptionsCountSave();
