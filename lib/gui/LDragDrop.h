// Drop handlers, dropped-file walks, drop targets and the data provider of outgoing drags.
//
// A window's drop handler gets EvDropFiles for every drop on its content view and walks the
// dropped files with LDroppedFilesIterator: the file URLs of the dragged items, or the files a
// source promised, received into a folder first (LMacPasteBoardGetPromisedFilePaths).
#pragma once

#import <AppKit/AppKit.h>

#include <stdint.h>
#include <string>

#include "LPlatformPasteboard.h"
#include "foundation/LStringListTemplate.h"
#include "gui/LDragFormats.h"
#include "gui/LGuiGeometry.h"

class LWindow;

struct LDroppedFileData {
    id<NSDraggingInfo> info = nil;
    NSView* view = nullptr;
};

class LDragDropHandler {
public:
    virtual bool EvDropFiles(LDroppedFileData&) { return false; }
    virtual ~LDragDropHandler() {}
    // Makes this handler the drop handler of the window's content view; Destroy removes it.
    void DragDropInit(LWindow* window);
    void DragDropDestroy(LWindow* window);
};

// The drag pasteboard of a drop, through the pasteboard layer; null when it cannot be opened.
LPlatformPasteboard* LOpenDraggingPasteboard(id<NSDraggingInfo> info);

class LDroppedFilesIterator {
public:
    char path[260] = {0};
    size_t position = 0;
    LStringListTemplate<char> paths;

    LDroppedFilesIterator(LDroppedFileData& data, bool flag = false);
    // The walk over an open drag pasteboard (info and view serve the promised-file receiving).
    LDroppedFilesIterator(LPlatformPasteboard& board, id<NSDraggingInfo> info, NSView* view);
    bool IsCurrent() const { return position >= 1 && position <= paths.GetCount(); }
    void Next();

private:
    void Walk(LPlatformPasteboard& board, id<NSDraggingInfo> info, NSView* view);
};

// Received promised files: 0 paths holds them, 1 the user cancelled, 2 failure.
int LMacPasteBoardGetPromisedFilePaths(id<NSDraggingInfo> draggingInfo, NSView* view, bool receive,
                                       LStringListTemplate<char>& paths);

// The two kinds of data a drop target hands on.
struct LDropDataFilePathNode {
    LDropDataFilePathNode* next = nullptr;
    char path[260] = {0};
};
struct LDropDataFilePathList {
    LDropDataFilePathNode* first = nullptr;
    LDropDataFilePathList() = default;
    LDropDataFilePathList(const LDropDataFilePathList&) = delete;
    LDropDataFilePathList& operator=(const LDropDataFilePathList&) = delete;
    ~LDropDataFilePathList();
};
struct LDropDataByteArray {
    unsigned char* bytes = nullptr;
    size_t length = 0;
    LDropDataByteArray() = default;
    LDropDataByteArray(const LDropDataByteArray&) = delete;
    LDropDataByteArray& operator=(const LDropDataByteArray&) = delete;
    ~LDropDataByteArray() { free(bytes); }
};

// A view's drop target: format negotiation on enter, the data on drop.
class LDropTarget {
public:
    virtual ~LDropTarget();
    // Whether the target takes data of this format.
    virtual bool EvAcceptFormat(uint32_t /*format*/) { return false; }
    virtual void EvDraggingOver(int /*x*/, int /*y*/) {}
    virtual void EvDraggingLeave() {}
    // The dropped data: files (format 'hfs ') or bytes.
    virtual bool EvDropFilePaths(LDropDataFilePathList&, uint32_t /*format*/, int /*x*/, int /*y*/) { return false; }
    virtual bool EvDropBytes(LDropDataByteArray&, uint32_t /*format*/, int /*x*/, int /*y*/) { return false; }

    NSDragOperation EvDraggingEntered(id<NSDraggingInfo> info, NSView* view);
    bool EvPerformDragOperation(id<NSDraggingInfo> info, NSView* view);
    void EvDraggingEnded();
    // The drag position in window pixels: in the view, times the backing scale, and for a
    // window's content view below the window's toolbar.
    LPoint GetWindowMousePosition(id<NSDraggingInfo> info);

    // Negotiation over an open pasteboard (the enter step without the platform drag).
    void Negotiate(LPlatformPasteboard& board, id<NSDraggingInfo> info, NSView* view);
    // The data for the negotiated format, sorted file paths for 'hfs '.
    bool HandOn(int x, int y);

    // Set up by the owner: 'hfs ' also takes drags of other applications (their files). Drags of
    // this application reach the target whatever it holds. Never changed by a drag.
    uint32_t acceptedFormat = 0;
    // Negotiated on enter for the drag inside; 0 when nothing was taken and between drags.
    uint32_t format = 0;
    size_t item = 0;
    LStringListTemplate<char> promised;
    LPlatformPasteboard* board = nullptr;  // owned while a drag is inside
    NSView* dropView = nullptr;
};

class LDragSource {
public:
    id draggingSession = nil;  // current dragging session, not retained
};

// Hands one block of bytes over for any type asked of it (GNUstep's lazy provision).
@interface LDragSourceDataProvider : NSObject {
    NSData* data;
}
- (id)initWithBytes:(const void*)bytes length:(size_t)length;
- (void)pasteboard:(NSPasteboard*)sender provideDataForType:(NSString*)type;
@end
