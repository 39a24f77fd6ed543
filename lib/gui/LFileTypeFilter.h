// The file-type filter every file panel takes, and the decisions of the save panel that need no
// panel. A filter is pairs of NUL-terminated strings, a group name and its pattern list ("*.txt;
// *.text", "*.*" for all files), ended by an empty group name.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

struct LFileTypeList {
    std::vector<std::string> groupNames;
    std::vector<std::string> extensions;  // every group's extensions in order, without "*."
    std::vector<int> firstIndices;        // one per group: its first extension's index, -1 for all files
};

// Parses filter into list (cleared first). A group without a usable "*." pattern is left out
// whole, so the three arrays stay in step; a group whose first pattern is "*.*" allows every
// type and adds no extensions. defaultGroup (1-based) becomes the group holding the default
// extension (leading '.' ignored, case ignored) while it is below 1. maxNameWidth: the widest
// group name by measure (0 for a null or empty filter, when it is left as it was).
void LParseFileTypeList(const char* filter, const char* defaultExtension, int& defaultGroup, float& maxNameWidth,
                        float (*measure)(const char* name), LFileTypeList& list);

// The extensions group (1-based) allows; false when it allows every type (or is out of range).
bool LFileTypeGroupExtensions(const LFileTypeList& list, int group, std::vector<std::string>& out);

// The save panel's name field: the path's file name without its extension, or "Untitled", then
// the default extension (joined directly when it begins with '.', else after a '.'). False when
// it would not fit in 259 characters (out "").
bool LSavePanelInitialName(const char* path, const char* defaultExtension, char* out);

enum LSaveExtensionQuestion {
    kLSaveNoQuestion,
    kLSaveAskNoExtension,         // a default extension is given and the path has none
    kLSaveAskDifferentExtension,  // one extension at most in the filter, and the path's differs
};
// What the save panel asks about the chosen path. extensionOut (260 bytes): the path's
// extension as compared (with its '.' only when the default has one).
LSaveExtensionQuestion LSaveExtensionDecision(const char* path, const char* defaultExtension, size_t filterExtensions,
                                              char* extensionOut);
