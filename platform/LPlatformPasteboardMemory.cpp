// Type conformance and the process's own pasteboard.
#include "LPlatformPasteboard.h"

#include <string.h>

// Conformance runs one way: a file URL serves a request for "public.url", but "public.url" does
// not serve one for a file URL.
bool LPasteboardTypeConforms(const char* have, const char* want)
{
    if (have == nullptr || want == nullptr) return false;
    if (strcmp(have, want) == 0 || strcmp(want, "public.data") == 0) return true;
    if (strcmp(want, "public.url") == 0) return strcmp(have, LPasteboardTypeFileURL) == 0;
    if (strcmp(want, "public.plain-text") == 0)
        return strcmp(have, LPasteboardTypeUTF8Text) == 0 || strcmp(have, LPasteboardTypeUTF16Text) == 0 ||
               strcmp(have, LPasteboardTypeMacText) == 0;
    return false;
}

bool LMemoryPasteboard::Clear()
{
    items.clear();
    // Counts even when the board was already empty, and never restarts, so a reader can compare
    // counts across clears.
    changeCount++;
    return true;
}

std::vector<std::string> LMemoryPasteboard::ItemTypes(size_t index)
{
    std::vector<std::string> v;
    if (index == 0 || index > items.size()) return v;
    for (const Flavour& f : items[index - 1])
        v.push_back(f.type);
    return v;
}

bool LMemoryPasteboard::ItemData(size_t index, const char* type, std::string* data)
{
    if (index == 0 || index > items.size()) return false;
    // Flavours are tried in the order they were first put, so a broad request such as
    // "public.data" gets the earliest one.
    for (const Flavour& f : items[index - 1])
        if (LPasteboardTypeConforms(f.type.c_str(), type)) {
            // With null data the call only tests whether a conforming flavour exists.
            if (data) *data = f.data;
            return true;
        }
    return false;
}

bool LMemoryPasteboard::PutItemData(size_t itemId, const char* type, const void* bytes, size_t length)
{
    if (itemId == 0 || type == nullptr || (bytes == nullptr && length > 0)) return false;
    // Skipped ids become empty items: putting item 3 on an empty board makes the count 3.
    if (items.size() < itemId) items.resize(itemId);
    std::string value((const char*)bytes, length);
    // Matches the exact name, not conformance, so UTF-8 and UTF-16 text stay side by side; a
    // replaced flavour keeps its place.
    for (Flavour& f : items[itemId - 1])
        if (f.type == type) {
            f.data = value;
            changeCount++;
            return true;
        }
    items[itemId - 1].push_back(Flavour{type, value});
    changeCount++;
    return true;
}

bool LMemoryPasteboard::SetPasteLocation(const char* folder)
{
    if (folder == nullptr || folder[0] == 0) return false;
    pasteLocation = folder;
    return true;
}
