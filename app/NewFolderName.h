// The name typed into the New Folder dialog.
#pragma once

// The text without leading and trailing bytes below '!' (blanks and control characters), into out
// (260 bytes). False when that is empty, longer than 259 bytes, or holds any of \ / : * ? < > |.
bool NewFolderNameClean(const char* text, char* out);

// The bubble tip shown on the name field for a refused name.
extern const char kNewFolderNameInvalidTip[];
