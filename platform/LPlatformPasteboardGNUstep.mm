// The item model over GNUstep's NSPasteboard, which holds one value per type.
#import <AppKit/AppKit.h>

#include <string.h>

#include <string>

#include "LPlatformFileURL.h"
#include "LPlatformPasteboard.h"
#include "LPlatformXClipboard.h"
#include "LPlatformMacRoman.h"

namespace {

NSString* LGSTypeName(const std::string& t) { return [NSString stringWithUTF8String:t.c_str()]; }

bool LGSIsTextType(const std::string& t)
{
    return t == LPasteboardTypeUTF8Text || t == LPasteboardTypeUTF16Text || t == LPasteboardTypeMacText;
}

class LGNUstepPasteboard : public LPlatformPasteboard {
public:
    LGNUstepPasteboard(NSPasteboard* board, bool isGeneral) : pb([board retain]), general(isGeneral) {}
    ~LGNUstepPasteboard() override { [pb release]; }

    std::string Name() override { return [[pb name] UTF8String]; }
    long ChangeCount() override { return (long)[pb changeCount] + (general ? LPlatformXClipboardLosses() : 0); }

    void Synchronize() override
    {
        items.clear();
        if (general) {
            int owner = LPlatformXClipboardOwnerKind();
            if (owner == 1 && LPlatformXClipboardOwned()) {
                items = written;  // our own copy, served to X by this process
                return;
            }
            if (owner == 3) {
                // Another client took the selection from us: the server has not heard of it.
                ReadURIList();
                std::string text;
                if (LPlatformXClipboardRead("UTF8_STRING", &text)) {
                    NSString* s = [[[NSString alloc] initWithBytes:text.data()
                                                            length:text.size()
                                                          encoding:NSUTF8StringEncoding] autorelease];
                    NSData* d = [s dataUsingEncoding:NSUTF16LittleEndianStringEncoding];
                    items.push_back({{LPasteboardTypeUTF8Text, text},
                                     {LPasteboardTypeUTF16Text, std::string((const char*)[d bytes], [d length])}});
                }
                return;
            }
        }
        // Answers may be proxies of the server's objects, which fast enumeration does not handle.
        NSArray* types = [NSArray arrayWithArray:[pb types]];
        if ([types containsObject:NSFilenamesPboardType]) {
            id list = [pb propertyListForType:NSFilenamesPboardType];
            NSUInteger count = [list isKindOfClass:[NSArray class]] ? [(NSArray*)list count] : 0;
            for (NSUInteger i = 0; i < count; ++i) {
                id name = [(NSArray*)list objectAtIndex:i];
                std::string url;
                if (![name isKindOfClass:[NSString class]] || !LFileURLFromPath([name fileSystemRepresentation], &url))
                    continue;
                items.push_back({{LPasteboardTypeFileURL, url}});
            }
        }
        std::vector<Flavour> rest;
        if ([types containsObject:NSStringPboardType]) {
            NSString* s = [pb stringForType:NSStringPboardType];
            if (s != nil) {
                const char* u = [s UTF8String];
                rest.push_back({LPasteboardTypeUTF8Text, u ? u : ""});
                NSData* d = [s dataUsingEncoding:NSUTF16LittleEndianStringEncoding];
                rest.push_back({LPasteboardTypeUTF16Text, std::string((const char*)[d bytes], [d length])});
            }
        }
        for (NSUInteger i = 0; i < [types count]; ++i) {
            NSString* t = [types objectAtIndex:i];
            if ([t isEqual:NSStringPboardType] || [t isEqual:NSFilenamesPboardType]) continue;
            std::string name = [t UTF8String];
            if (name.find('.') == std::string::npos) continue;  // GNUstep's own type names
            NSData* d = [pb dataForType:t];
            if (d != nil) rest.push_back({name, std::string((const char*)[d bytes], [d length])});
        }
        if (general && items.empty()) ReadURIList();
        if (!rest.empty()) items.push_back(rest);
    }

    // File names that another X client offers as text/uri-list.
    void ReadURIList()
    {
        std::string list;
        if (!LPlatformXClipboardReadURIList(&list)) return;
        size_t at = 0;
        while (at < list.size()) {
            size_t end = list.find('\n', at);
            if (end == std::string::npos) end = list.size();
            std::string line = list.substr(at, end - at);
            at = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Comments and other URIs go; some owners answer every target with their text.
            if (line.compare(0, 5, "file:") != 0) continue;
            items.push_back({{LPasteboardTypeFileURL, line}});
        }
    }

    bool Clear() override
    {
        written.clear();
        [pb declareTypes:[NSArray array] owner:nil];
        items.clear();
        return true;
    }

    size_t ItemCount() override { return items.size(); }

    std::vector<std::string> ItemTypes(size_t index) override
    {
        std::vector<std::string> v;
        if (index == 0 || index > items.size()) return v;
        for (const Flavour& f : items[index - 1])
            v.push_back(f.type);
        return v;
    }

    bool ItemData(size_t index, const char* type, std::string* data) override
    {
        if (index == 0 || index > items.size()) return false;
        for (const Flavour& f : items[index - 1])
            if (LPasteboardTypeConforms(f.type.c_str(), type)) {
                if (data) *data = f.data;
                return true;
            }
        return false;
    }

    bool PutItemData(size_t itemId, const char* type, const void* bytes, size_t length) override
    {
        if (itemId == 0 || type == nullptr || (bytes == nullptr && length > 0)) return false;
        if (written.size() < itemId) written.resize(itemId);
        std::string value((const char*)bytes, length);
        bool replaced = false;
        for (Flavour& f : written[itemId - 1])
            if (f.type == type) {
                f.data = value;
                replaced = true;
            }
        if (!replaced) written[itemId - 1].push_back({type, value});
        return Publish();
    }

private:
    struct Flavour {
        std::string type, data;
    };

    // Declares everything written since the last Clear: file URLs become the file-name list, the
    // first text becomes the string, private types keep their names.
    bool Publish()
    {
        NSMutableArray* names = [NSMutableArray array];
        NSString* text = nil;
        NSMutableDictionary* others = [NSMutableDictionary dictionary];
        for (const std::vector<Flavour>& item : written)
            for (const Flavour& f : item) {
                if (f.type == LPasteboardTypeFileURL) {
                    char path[260];
                    if (LFileURLToPath(f.data.data(), f.data.size(), path))
                        [names addObject:[[NSFileManager defaultManager] stringWithFileSystemRepresentation:path
                                                                                                     length:strlen(path)]];
                } else if (LGSIsTextType(f.type)) {
                    if (text == nil) text = LGSText(f);
                } else {
                    [others setObject:[NSData dataWithBytes:f.data.data() length:f.data.size()] forKey:LGSTypeName(f.type)];
                }
            }
        NSMutableArray* types = [NSMutableArray array];
        if ([names count] > 0) [types addObject:NSFilenamesPboardType];
        if (text != nil) [types addObject:NSStringPboardType];
        [types addObjectsFromArray:[others allKeys]];
        [pb declareTypes:types owner:nil];
        bool ok = true;
        if ([names count] > 0) ok = [pb setPropertyList:names forType:NSFilenamesPboardType] && ok;
        if (text != nil) ok = [pb setString:text forType:NSStringPboardType] && ok;
        NSArray* otherTypes = [others allKeys];
        for (NSUInteger i = 0; i < [otherTypes count]; ++i)
            ok = [pb setData:[others objectForKey:[otherTypes objectAtIndex:i]] forType:[otherTypes objectAtIndex:i]] && ok;
        if (general && [names count] > 0) {
            std::string uris;
            for (const std::vector<Flavour>& item : written)
                for (const Flavour& f : item)
                    if (f.type == LPasteboardTypeFileURL) uris += f.data + "\r\n";
            LPlatformXClipboardOfferFiles(uris, text != nil ? [text UTF8String] : "");
        }
        return ok;
    }

    static NSString* LGSText(const Flavour& f)
    {
        if (f.type == LPasteboardTypeUTF16Text)
            return [[[NSString alloc] initWithBytes:f.data.data()
                                             length:f.data.size()
                                           encoding:NSUTF16LittleEndianStringEncoding] autorelease];
        if (f.type == LPasteboardTypeMacText) {
            std::string utf8;
            LPlatformMacRomanToUTF8(f.data.data(), f.data.size(), &utf8);
            return [[[NSString alloc] initWithBytes:utf8.data() length:utf8.size() encoding:NSUTF8StringEncoding]
                autorelease];
        }
        return [[[NSString alloc] initWithBytes:f.data.data() length:f.data.size() encoding:NSUTF8StringEncoding]
            autorelease];
    }

    NSPasteboard* pb;
    bool general;
    std::vector<std::vector<Flavour>> items;    // as read by the last Synchronize
    std::vector<std::vector<Flavour>> written;  // since the last Clear
};

LPlatformPasteboard* gLGeneralOverride = nullptr;
LPlatformPasteboard* gLGeneralGNUstep = nullptr;

}  // namespace

LPlatformPasteboard* LPlatformGeneralPasteboard()
{
    if (gLGeneralOverride != nullptr) return gLGeneralOverride;
    if (gLGeneralGNUstep == nullptr) gLGeneralGNUstep = new LGNUstepPasteboard([NSPasteboard generalPasteboard], true);
    return gLGeneralGNUstep;
}

void LPlatformSetGeneralPasteboard(LPlatformPasteboard* board)
{
    delete gLGeneralOverride;
    gLGeneralOverride = board;
}

namespace {

struct LNamedPasteboard {
    std::string name;
    LPlatformPasteboard* board = nullptr;
};
LNamedPasteboard gLNamedPasteboard;

// A view onto a pasteboard that someone else owns.
class LPasteboardView : public LPlatformPasteboard {
public:
    explicit LPasteboardView(LPlatformPasteboard* b) : board(b) {}
    std::string Name() override { return board->Name(); }
    void Synchronize() override { board->Synchronize(); }
    long ChangeCount() override { return board->ChangeCount(); }
    bool Clear() override { return board->Clear(); }
    size_t ItemCount() override { return board->ItemCount(); }
    std::vector<std::string> ItemTypes(size_t index) override { return board->ItemTypes(index); }
    bool ItemData(size_t index, const char* type, std::string* data) override
    {
        return board->ItemData(index, type, data);
    }
    bool PutItemData(size_t itemId, const char* type, const void* bytes, size_t length) override
    {
        return board->PutItemData(itemId, type, bytes, length);
    }
    bool SetPasteLocation(const char* folder) override { return board->SetPasteLocation(folder); }

private:
    LPlatformPasteboard* board;
};

}  // namespace

void LPlatformSetNamedPasteboard(const char* name, LPlatformPasteboard* board)
{
    gLNamedPasteboard.name = name != nullptr && board != nullptr ? name : "";
    gLNamedPasteboard.board = name != nullptr ? board : nullptr;
}

LPlatformPasteboard* LPlatformOpenPasteboard(const char* name)
{
    if (name == nullptr || name[0] == 0) return nullptr;
    if (gLNamedPasteboard.board != nullptr && gLNamedPasteboard.name == name)
        return new LPasteboardView(gLNamedPasteboard.board);
    if (strcmp(name, LPasteboardGeneralName) == 0) {
        LPlatformPasteboard* g = LPlatformGeneralPasteboard();
        if (g != gLGeneralGNUstep) return nullptr;  // an installed board is not reopened by name
        return new LGNUstepPasteboard([NSPasteboard generalPasteboard], true);
    }
    NSPasteboard* pb = [NSPasteboard pasteboardWithName:[NSString stringWithUTF8String:name]];
    return pb != nil ? new LGNUstepPasteboard(pb, false) : nullptr;
}
