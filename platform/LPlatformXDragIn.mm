// File lists of drags from other X applications onto the drag pasteboard.
#import <AppKit/AppKit.h>

#include "LPlatformXDragIn.h"

#include <string.h>

#include <string>

#include "LPlatformFileURL.h"
#include "LPlatformXClipboard.h"

namespace {

// Whether the X window is one of this application's (a drag of our own).
bool LPlatformOwnXWindow(unsigned long xid)
{
    for (NSWindow* w in [NSApp windows])
        if ([w windowNumber] != 0 && (unsigned long)(uintptr_t)[w windowRef] == xid) return true;
    return false;
}

}  // namespace

void LPlatformXDragSeeEvent(NSEvent* event)
{
    if ([event type] != NSAppKitDefined || [event subtype] != GSAppKitDraggingEnter) return;
    unsigned long source = (unsigned long)[event data1];
    if (source == 0 || LPlatformOwnXWindow(source)) return;
    // Read before anything is declared: a declaration makes the pasteboard server take the drag's
    // selection from the source.
    std::string list;
    bool read = LPlatformXSelectionRead("XdndSelection", "text/uri-list", &list);
    NSMutableArray* names = [NSMutableArray array];
    size_t at = 0;
    while (read && at < list.size()) {
        size_t end = list.find('\n', at);
        if (end == std::string::npos) end = list.size();
        std::string line = list.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 5, "file:") != 0) continue;  // comments and other URIs
        char path[260];
        if (!LFileURLToPath(line.data(), line.size(), path)) continue;  // refused, as for a paste
        [names addObject:[[NSFileManager defaultManager] stringWithFileSystemRepresentation:path length:strlen(path)]];
    }
    // What an earlier drag left goes in any case: a drag without files offers nothing.
    NSPasteboard* pb = [NSPasteboard pasteboardWithName:NSDragPboard];
    if ([names count] == 0) {
        [pb declareTypes:[NSArray array] owner:nil];
        return;
    }
    [pb declareTypes:[NSArray arrayWithObject:NSFilenamesPboardType] owner:nil];
    [pb setPropertyList:names forType:NSFilenamesPboardType];
}
