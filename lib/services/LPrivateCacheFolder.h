// A private working folder for downloads: new, mode 0700, under the user's caches folder.
#pragma once

// Makes caches/pattern (ending in "XXXXXX") into out (260 bytes); false when none can be made.
bool LMakePrivateCacheFolder(char* out, const char* pattern);
