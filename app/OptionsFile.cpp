/*
 * Writes three transfer options as "name:0" or "name:1" lines and reads them back into the
 * settings. Both directions go through the one table of names, so a name added there is exported
 * and imported alike. Import works line by line and adds up the settings it has set.
 */
#include "OptionsFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FtpCleanPath.h"
#include "foundation/LReadFileBuffered.h"
#include "foundation/LSettings.h"
#include "foundation/LTextFile.h"

namespace {

const char* const kOptions[] = {"FtpLowerCase", "FtpNoSpaces", "FtpRetry"};

// The number after the key is not zero: blanks, a sign, then digits as far as they go.
bool NumberIsNonZero(const char* p)
{
    while (*p == ' ' || *p == '\t')
        p++;
    if (*p == '+' || *p == '-')
        p++;
    // The digits are examined, not converted, so a long number cannot overflow. "007" is non-zero;
    // "00" and "abc" are zero.
    for (; *p >= '0' && *p <= '9'; p++)
        if (*p != '0')
            return true;
    return false;
}

}  // namespace

bool LOptionsExportText(LStringLongTemplate<char>& out)
{
    out.Clear();
    bool ok = true;
    for (const char* name : kOptions) {
        char line[64];
        snprintf(line, sizeof(line), "%s:%i\r\n", name, LFtpOptionIsSet(name) ? 1 : 0);
        ok = out.Append(line) && ok;
    }
    return ok;
}

bool LOptionsExportFile(const char* path)
{
    LStringLongTemplate<char> text;
    return LOptionsExportText(text) && LSaveTextAsUTF8(path, text);
}

int LOptionsImportLine(const char* line)
{
    int found = 0;
    for (const char* name : kOptions) {
        char key[32];
        snprintf(key, sizeof(key), "%s:", name);
        // One line can set several options; for each name the first place it is found counts.
        const char* at = strstr(line, key);
        if (!at)
            continue;
        LUserSettingSetString("Settings", name, NumberIsNonZero(at + strlen(key)) ? "1" : "0");
        found++;
    }
    return found;
}

int LOptionsImportFile(const char* path)
{
    // Not waiting on a named pipe or device either: only a regular file is read.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    int found = 0;
    struct stat st;
    // A file that another process holds under an exclusive lock is not waited for; the result is
    // then 0.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_SH | LOCK_NB) == 0) {
        LReadFileBuffered reader(fd);
        char line[260];
        while (reader.ReadLine(line, sizeof(line)))
            found += LOptionsImportLine(line);
    }
    close(fd);
    return found;
}
