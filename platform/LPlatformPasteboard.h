// Pasteboards as lists of items, each with flavours named by type.
//
// The general pasteboard (the clipboard) and drag pasteboards are reached through this layer.
// Over GNUstep, whose pasteboard has one value per type, the items are formed so: one item per
// file name (flavour "public.file-url"), then one item for text ("public.utf8-plain-text" and
// "public.utf16-plain-text", the latter native-endian without a byte-order mark) and every private
// type, by its name. Writing follows the same mapping back; "com.apple.traditional-mac-plain-text"
// written here is stored as text after conversion from Mac Roman.
//
// Promised files (a paste location, the promised-file flavour) exist only where a pasteboard
// supports them: GNUstep's drag pasteboards never do, so real drags always carry file lists.
//
// Item indices run from 1. Main thread only.
#pragma once

#include <stddef.h>
#include <string>
#include <vector>

#define LPasteboardTypeFileURL "public.file-url"
#define LPasteboardTypeUTF8Text "public.utf8-plain-text"
#define LPasteboardTypeUTF16Text "public.utf16-plain-text"
#define LPasteboardTypeMacText "com.apple.traditional-mac-plain-text"
#define LPasteboardTypePromisedFileURL "com.apple.pasteboard.promised-file-url"
#define LPasteboardGeneralName "com.apple.pasteboard.clipboard"

// True when a flavour of type `have` serves a request for `want`: the same name, or a name that
// conforms to it ("public.file-url" to "public.url", the plain texts to "public.plain-text",
// everything to "public.data").
bool LPasteboardTypeConforms(const char* have, const char* want);

class LPlatformPasteboard {
public:
    virtual ~LPlatformPasteboard() {}
    virtual std::string Name() = 0;
    // Reads the current contents from the system (the items are a snapshot until the next call).
    virtual void Synchronize() = 0;
    virtual long ChangeCount() = 0;
    // Empties the pasteboard and takes ownership of it.
    virtual bool Clear() = 0;
    virtual size_t ItemCount() = 0;
    // The type names of item `index`, in order.
    virtual std::vector<std::string> ItemTypes(size_t index) = 0;
    // The data of the first flavour of item `index` that conforms to `type`.
    virtual bool ItemData(size_t index, const char* type, std::string* data) = 0;
    // Adds (or replaces) a flavour of item `itemId`; item ids grow from 1 after a Clear.
    virtual bool PutItemData(size_t itemId, const char* type, const void* bytes, size_t length) = 0;
    // The folder a source application writes promised files into; false where there are no promises.
    virtual bool SetPasteLocation(const char* /*folder*/) { return false; }
};

// A pasteboard of the process's own, with every capability (promises included); for
// pasteboards built by the program and for tests.
class LMemoryPasteboard : public LPlatformPasteboard {
public:
    struct Flavour {
        std::string type, data;
    };
    std::string name;
    std::vector<std::vector<Flavour>> items;
    long changeCount = 0;
    std::string pasteLocation;

    explicit LMemoryPasteboard(const char* n) : name(n) {}
    std::string Name() override { return name; }
    void Synchronize() override {}
    long ChangeCount() override { return changeCount; }
    bool Clear() override;
    size_t ItemCount() override { return items.size(); }
    std::vector<std::string> ItemTypes(size_t index) override;
    bool ItemData(size_t index, const char* type, std::string* data) override;
    bool PutItemData(size_t itemId, const char* type, const void* bytes, size_t length) override;
    bool SetPasteLocation(const char* folder) override;
};

// The general pasteboard: GNUstep's, or the one installed by LPlatformSetGeneralPasteboard
// (which owns it; null goes back to GNUstep's). Never null.
LPlatformPasteboard* LPlatformGeneralPasteboard();
void LPlatformSetGeneralPasteboard(LPlatformPasteboard* board);
// A pasteboard by name: a drag pasteboard or the general one. Null when it cannot be opened.
// The caller owns the result.
LPlatformPasteboard* LPlatformOpenPasteboard(const char* name);
// A pasteboard of the process's own served under name (not owned; null removes it): opening
// that name gives a view onto it, so drags can be played from a board that promises files.
void LPlatformSetNamedPasteboard(const char* name, LPlatformPasteboard* board);
