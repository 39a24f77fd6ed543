// Memory figures from /proc (Linux): MemAvailable stands for the machine's free and inactive
// pages, /proc/self/statm for the process's virtual and data sizes, getrlimit for its limits.
#include "foundation/LSystemMemory.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

size_t _LMemoryGetMemInfoBytes(const char* field)
{
    if (!field || !*field)
        return 0;
    FILE* f = fopen("/proc/meminfo", "re");
    if (!f)
        return 0;
    size_t result = 0;
    size_t fieldLength = strlen(field);
    char line[256];
    while (fgets(line, sizeof(line), f)) {
        // The colon test demands the whole field name, so "Mem" does not match "MemFree:".
        if (strncmp(line, field, fieldLength) != 0 || line[fieldLength] != ':')
            continue;
        unsigned long long kb = 0;
        // The file gives kilobytes; a figure whose byte count would not fit size_t leaves the
        // result at 0.
        if (sscanf(line + fieldLength + 1, "%llu", &kb) == 1 && kb <= SIZE_MAX / 1024)
            result = (size_t)kb * 1024;
        break;
    }
    fclose(f);
    return result;
}

// Gives the smaller of available and what the limit still allows. With available 500, limit 1000
// and used 300, 700 are left and the result is 500; with used 1200 it is 0.
size_t _LMemoryFreeHeapFromFigures(size_t available, size_t limit, size_t used)
{
    if (limit == (size_t)-1)
        return available;
    // Clamping both figures to INT64_MAX keeps the casts non-negative and the subtraction free of
    // overflow.
    if (limit > (size_t)INT64_MAX)
        limit = (size_t)INT64_MAX;
    if (used > (size_t)INT64_MAX)
        used = (size_t)INT64_MAX;
    int64_t left = (int64_t)limit - (int64_t)used;
    if (left < 0)
        left = 0;
    return (uint64_t)left < available ? (size_t)left : available;
}

// Pages of the process from /proc/self/statm: total virtual size and data (+ stack).
static bool _LMemoryGetProcessPages(size_t& virtualPages, size_t& dataPages)
{
    virtualPages = dataPages = 0;
    FILE* f = fopen("/proc/self/statm", "re");
    if (!f)
        return false;
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
    int n = fscanf(f, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text, &lib, &data);
    fclose(f);
    if (n != 6)
        return false;
    virtualPages = (size_t)size;
    dataPages = (size_t)data;
    return true;
}

// A failed query counts as unlimited and gives the same (size_t)-1 that
// _LMemoryFreeHeapFromFigures tests for.
static size_t _LMemorySoftLimit(int resource)
{
    struct rlimit rl;
    if (getrlimit(resource, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY)
        return (size_t)-1;
    return (size_t)rl.rlim_cur;
}

size_t LMemoryGetFreeHeapSize()
{
    size_t result = _LMemoryGetMemInfoBytes("MemAvailable");
    size_t limitAS = _LMemorySoftLimit(RLIMIT_AS);
    size_t limitData = _LMemorySoftLimit(RLIMIT_DATA);
    // With neither limit set, the process's own sizes do not matter and statm is not read.
    if (limitAS == (size_t)-1 && limitData == (size_t)-1)
        return result;
    size_t virtualPages = 0, dataPages = 0;
    _LMemoryGetProcessPages(virtualPages, dataPages);  // unreadable sizes count as 0
    long pageSize = sysconf(_SC_PAGESIZE);
    size_t page = pageSize > 0 ? (size_t)pageSize : 4096;
    result = _LMemoryFreeHeapFromFigures(result, limitAS, virtualPages * page);
    // The first result goes in as available, so the lowest of the three figures wins.
    result = _LMemoryFreeHeapFromFigures(result, limitData, dataPages * page);
    return result;
}

size_t LMemoryGetAvailableVirtualMemorySize()
{
    // Unlike LMemoryGetFreeHeapSize, this leaves the process's limits out.
    return _LMemoryGetMemInfoBytes("MemAvailable");
}

size_t LMemoryGetLargestFreeRegionSize()
{
    // MemFree counts only unused pages, without the reclaimable cache that MemAvailable takes into
    // account.
    return _LMemoryGetMemInfoBytes("MemFree");
}
