// Memory figures of the running process and the machine, in bytes.
#pragma once

#include <stddef.h>

// The memory this process can still obtain: the smaller of the machine's available memory
// (MemAvailable of /proc/meminfo, 0 when it cannot be read) and, for each of the soft limits
// RLIMIT_AS and RLIMIT_DATA that is set, that limit minus what the process already uses of it
// (never below 0). With no limit set the result is the available memory.
size_t LMemoryGetFreeHeapSize();

// The value of one "Name:  N kB" line of /proc/meminfo in bytes (field is "MemAvailable",
// "MemFree", ...); 0 when the file or the line cannot be read.
size_t _LMemoryGetMemInfoBytes(const char* field);

// The computation behind LMemoryGetFreeHeapSize, for given figures. limit is a soft limit in
// bytes, or (size_t)-1 when none is set; used is what the process uses of it. The difference is
// taken signed and counts as 0 when the process already exceeds the limit.
size_t _LMemoryFreeHeapFromFigures(size_t available, size_t limit, size_t used);

// The machine's free and reclaimable memory (free + inactive pages): MemAvailable of
// /proc/meminfo. 0 when it cannot be read.
size_t LMemoryGetAvailableVirtualMemorySize();

// The machine's free pages alone: MemFree of /proc/meminfo. 0 when it cannot be read.
size_t LMemoryGetLargestFreeRegionSize();
