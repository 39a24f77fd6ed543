/*
 * Turns one entry's facts into a single tab-separated line, the form shared by the remote listing
 * and the parsing of listing text.
 */
#include "FtpJobOutput.h"

#include "foundation/LDateTime.h"

void FtpJobPrintEntry(FILE* out, char kind, int64_t size, time_t modified, const char* permissions,
                      const char* owner, const char* group, const char* name)
{
    char when[kLDateTimeTextSize];
    LDateTime(modified).GetDateTime(when);
    fprintf(out, "%c\t%lld\t%s\t%s\t%s\t%s\t%s\n", kind, (long long)size, when[0] ? when : "-", permissions, owner,
            group, name);
}
