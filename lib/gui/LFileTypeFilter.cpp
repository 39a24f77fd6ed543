/*
 * Turns a filter string into flat lists of groups and extensions, and settles file name questions
 * for a save. The parse numbers its groups from 1, and LFileTypeGroupExtensions reads the same
 * list back by that number. The two save functions use no list; they work on path buffers of a
 * fixed size.
 */
#include "gui/LFileTypeFilter.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "foundation/LFile.h"

void LParseFileTypeList(const char* filter, const char* defaultExtension, int& defaultGroup, float& maxNameWidth,
                        float (*measure)(const char*), LFileTypeList& list)
{
    list = LFileTypeList();
    if (!filter || !filter[0]) return;
    maxNameWidth = 0;
    const char* wanted = defaultExtension ? defaultExtension : "";
    if (*wanted == '.') wanted++;
    int number = 0;
    // The filter is a run of NUL-terminated pairs, name then patterns, closed by an empty string;
    // a name with empty patterns also ends the walk.
    for (const char* p = filter; *p;) {
        const char* name = p;
        const char* patterns = name + strlen(name) + 1;
        if (!*patterns) break;
        p = patterns + strlen(patterns) + 1;

        std::vector<std::string> found;
        bool usable = false, allFiles = false;
        for (const char* q = patterns; *q;) {
            const char* end = strchr(q, ';');
            size_t n = end ? (size_t)(end - q) : strlen(q);
            std::string pattern(q, n);
            q += n + (end ? 1 : 0);
            while (!pattern.empty() && pattern[0] == ' ')
                pattern.erase(0, 1);
            if (pattern.size() < 2 || pattern[0] != '*' || pattern[1] != '.') continue;
            std::string ext = pattern.substr(2);
            // Only the first usable pattern can make this an all-files group: "*.*;*.txt" stores
            // no extensions, while "*.txt;*.*" offers txt alone.
            if (!usable && !ext.empty() && ext[0] == '*') allFiles = true;
            usable = true;
            if (allFiles || ext.empty() || ext[0] == '*') continue;
            found.push_back(ext);
        }
        if (!usable || (!allFiles && found.empty())) continue;  // nothing to offer: the group goes

        // Dropped groups are not counted, so the number stays one above the group's index in the
        // lists.
        number++;
        list.groupNames.push_back(name);
        if (measure) {
            float w = measure(name);
            if (w > maxNameWidth) maxNameWidth = w;
        }
        list.firstIndices.push_back(allFiles ? -1 : (int)list.extensions.size());
        for (const std::string& ext : found) {
            // A default group of 1 or more passed in by the caller stands; otherwise the first
            // match wins.
            if (defaultGroup < 1 && *wanted && strcasecmp(ext.c_str(), wanted) == 0) defaultGroup = number;
            list.extensions.push_back(ext);
        }
    }
}

bool LFileTypeGroupExtensions(const LFileTypeList& list, int group, std::vector<std::string>& out)
{
    out.clear();
    if (group < 1 || group > (int)list.firstIndices.size()) return false;
    int first = list.firstIndices[group - 1];
    if (first < 0) return false;
    size_t end = list.extensions.size();
    // All-files groups hold -1 and own no extensions, so they are stepped over: with starts 0, -1,
    // 2, group 1 ends at 2.
    for (size_t g = (size_t)group; g < list.firstIndices.size(); g++)
        if (list.firstIndices[g] >= 0) {
            end = (size_t)list.firstIndices[g];
            break;
        }
    for (size_t i = (size_t)first; i < end; i++)
        out.push_back(list.extensions[i]);
    return true;
}

bool LSavePanelInitialName(const char* path, const char* defaultExtension, char* out)
{
    char name[LFile::PathBufferSize] = "";
    if (path && path[0] && LFile::_PathFits(path)) LFile::_GetFileNameFromPath(name, path);
    if (!name[0]) strcpy(name, "Untitled");
    const char* ext = defaultExtension ? defaultExtension : "";
    const char* dot = *ext && *ext != '.' ? "." : "";
    int n = snprintf(out, LFile::PathBufferSize, "%s%s%s", name, dot, ext);
    // A name that was cut off is refused, not returned; out must have room for
    // LFile::PathBufferSize bytes.
    if (n < 0 || n > LFile::PathMaxChars) {
        out[0] = 0;
        return false;
    }
    return true;
}

LSaveExtensionQuestion LSaveExtensionDecision(const char* path, const char* defaultExtension, size_t filterExtensions,
                                              char* extensionOut)
{
    extensionOut[0] = 0;
    if (!defaultExtension || !defaultExtension[0]) return kLSaveNoQuestion;
    char file[LFile::PathBufferSize] = "", ext[LFile::PathBufferSize] = "";
    LFile::_GetFileFromPath(file, path);
    LFile::_GetFileExtensionFromPath(ext, file);
    if (!ext[0] || strcmp(ext, ".") == 0 || strcmp(ext, file) == 0) return kLSaveAskNoExtension;  // ".profile" has none
    bool withDot = defaultExtension[0] == '.';
    // Brought to the form of the default, with or without the dot, so that the comparison below
    // matches "TXT" with "txt".
    snprintf(extensionOut, LFile::PathBufferSize, "%s", withDot ? ext : ext + 1);
    // With several extensions on offer, a differing one raises no question.
    if (filterExtensions >= 2) return kLSaveNoQuestion;
    return strcasecmp(extensionOut, defaultExtension) == 0 ? kLSaveNoQuestion : kLSaveAskDifferentExtension;
}
