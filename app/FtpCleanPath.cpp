/*
 * Copies an upload path and rewrites the copy in place as two stored options ask, reading them on
 * each call.
 */
#include "FtpCleanPath.h"

#include <string.h>

#include "foundation/LCFString.h"
#include "foundation/LSettings.h"
#include "foundation/LStringHelpers.h"
#include "foundation/LUnicode.h"

bool LFtpOptionIsSet(const char* name)
{
    char value[LSETTINGS_VALUE_SIZE];
    LUserSettingGetString("Settings", name, "", value);
    // Only an empty text or exactly "0" is off; "00" or "no" counts as set.
    return value[0] && strcmp(value, "0") != 0;
}

char* FtpCleanPath(char* out, const char* path)
{
    utf8strlcpy(out, path ? path : "", LSETTINGS_VALUE_SIZE);
    if (LFtpOptionIsSet("FtpNoSpaces"))
        LStringReplaceChar(out, ' ', '_');
    if (LFtpOptionIsSet("FtpLowerCase"))
        LCharsetsLowerCase(out);
    return out;
}
