// The maker's other programs (siblings) by build key: the bundle's name (the application key) and
// the names of its folder and archive on the maker's download hosts.
#pragma once

#include <stddef.h>

struct LApplicationProperties {
    const char* buildKey;
    const char* applicationKey;  // the bundle's file name without ".app"
    const char* remoteFolder;    // its folder on the download hosts
    const char* zipKey;          // its archive's base name
};

extern const LApplicationProperties applicationProperties[];
extern const size_t applicationPropertiesCount;

// The row of a build key (exact, case-sensitive); null when the table has none.
const LApplicationProperties* LLaunchFindApplicationProperties(const char* buildKey);
// Column 2 of the build key's row; the build key itself when no row matches.
const char* LLaunchGetApplicationKeyFromBuildKey(const char* buildKey);
// Column 3 / 4 of the row whose application key is key; the key in lower case when none matches
// (out: 260 bytes, cut at 259).
void LLaunchGetRemoteFolderFromApplicationKey(char* out, const char* key);
void LLaunchGetZipKeyFromApplicationKey(char* out, const char* key);
