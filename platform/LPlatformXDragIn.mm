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

bool LPlatformXDragSeeEvent(NSEvent* event)
{
    if ([event type] != NSAppKitDefined) return false;
    // The source of the foreign drag whose list is on the drag pasteboard (0 between drags), and
    // whether that drag's enter was seen.
    static unsigned long handled = 0;
    static bool entered = false;
    NSInteger subtype = [event subtype];
    if (subtype == GSAppKitDraggingExit || subtype == GSAppKitDraggingDrop || subtype == GSAppKitDraggingFinished) {
        handled = 0;
        return false;
    }
    if (subtype != GSAppKitDraggingEnter && subtype != GSAppKitDraggingUpdate) return false;
    unsigned long source = (unsigned long)[event data1];
    if (source == 0 || LPlatformOwnXWindow(source)) return false;
    if (source == handled && (subtype == GSAppKitDraggingUpdate || !entered)) {
        // The back end may hand on the drag's first positions before its enter. The enter carries
        // no position (the window's corner): sent after the positions, it would take the drag from
        // the view under the pointer to the view in that corner.
        if (subtype == GSAppKitDraggingUpdate) return false;
        entered = true;
        return true;
    }
    // A new drag (also a second enter of a source whose end never came): whichever event comes
    // first fills the pasteboard, before any view is asked about the drag.
    handled = source;
    entered = subtype == GSAppKitDraggingEnter;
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
        return false;
    }
    [pb declareTypes:[NSArray arrayWithObject:NSFilenamesPboardType] owner:nil];
    [pb setPropertyList:names forType:NSFilenamesPboardType];
    return false;
}
