// Drag format ids by type name.
#include "gui/LDragFormats.h"

#include <map>

#include "LPlatformPasteboard.h"

// Keeps one map from type name to id for the whole process, filled as names are first asked for,
// so ids depend on call order.
static std::map<std::string, uint32_t>& LDragSourceFormatIDs()
{
    static std::map<std::string, uint32_t>* mDragSourceFormatIDs = new std::map<std::string, uint32_t>;
    return *mDragSourceFormatIDs;
}
static uint32_t gLDragFormatCounter = 1;

uint32_t GetDragFormatIdFromString(const char* name)
{
    if (name == nullptr) return 0;
    uint32_t& id = LDragSourceFormatIDs()[name];
    // The map's operator[] has just inserted an unknown name with id 0, so 0 has to mean
    // unassigned.
    if (id == 0) id = gLDragFormatCounter++;
    return id;
}

std::string GetStringFromDragFormatId(uint32_t id)
{
    if (id == 0) return "";
    if (id == kLDragFormatFileURL) {
        // Replaces any counter id the name had, so later lookups by name also give 'hfs '.
        LDragSourceFormatIDs()[LPasteboardTypeFileURL] = kLDragFormatFileURL;
        return LPasteboardTypeFileURL;
    }
    for (const auto& e : LDragSourceFormatIDs())
        if (e.second == id) return e.first;
    return "";
}

std::vector<std::string> GetDragFormatNames()
{
    std::vector<std::string> names;
    for (const auto& e : LDragSourceFormatIDs())
        names.push_back(e.first);
    return names;
}
