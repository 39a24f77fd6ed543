// The entry lines ftpjob prints, one per entry, tab-separated:
// kind (d, f or l), size in bytes (-1 unknown), modified time "YYYY-MM-DD HH:MM:SS" in local time
// ("-" unknown), permissions, owner, group, name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

// modified 0 is unknown; size < 0 is unknown.
void FtpJobPrintEntry(FILE* out, char kind, int64_t size, time_t modified, const char* permissions,
                      const char* owner, const char* group, const char* name);
