// Drop handlers, dropped-file walks and drop targets.
#include "gui/LDragDrop.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <vector>

#include "LPlatformFileURL.h"
#include "cocoa/LCocoaFrameworkCalls.h"
#include "cocoa/LCocoaViewBase.h"
#include "foundation/LLog.h"
#include "gui/LMacWindow.h"
#include "gui/LWindow.h"

void LDragDropHandler::DragDropInit(LWindow* window)
{
    if (window == nullptr || ![window->contentView isKindOfClass:[LCocoaViewBase class]]) return;
    [(LCocoaViewBase*)window->contentView setDragDropHandler:this];
}

void LDragDropHandler::DragDropDestroy(LWindow* window)
{
    if (window == nullptr || ![window->contentView isKindOfClass:[LCocoaViewBase class]]) return;
    if ([(LCocoaViewBase*)window->contentView dragDropHandler] == this)
        [(LCocoaViewBase*)window->contentView setDragDropHandler:nullptr];
}

LPlatformPasteboard* LOpenDraggingPasteboard(id<NSDraggingInfo> info)
{
    if (info == nil) return nullptr;
    NSPasteboard* pb = [info draggingPasteboard];
    if (pb == nil) return nullptr;
    LPlatformPasteboard* board = LPlatformOpenPasteboard([[pb name] UTF8String]);
    if (board != nullptr) board->Synchronize();
    return board;
}

LDroppedFilesIterator::LDroppedFilesIterator(LDroppedFileData& data, bool /*flag*/)
{
    LPlatformPasteboard* board = LOpenDraggingPasteboard(data.info);
    if (board == nullptr) return;
    Walk(*board, data.info, data.view);
    delete board;
}

LDroppedFilesIterator::LDroppedFilesIterator(LPlatformPasteboard& board, id<NSDraggingInfo> info, NSView* view)
{
    Walk(board, info, view);
}

void LDroppedFilesIterator::Walk(LPlatformPasteboard& board, id<NSDraggingInfo> info, NSView* view)
{
    for (size_t i = 1; i <= board.ItemCount(); ++i) {
        if (board.ItemData(i, LPasteboardTypePromisedFileURL, nullptr)) {
            if (LMacPasteBoardGetPromisedFilePaths(info, view, true, paths) != 0) paths.Clear();
            break;
        }
        std::string url;
        if (!board.ItemData(i, LPasteboardTypeFileURL, &url)) continue;
        char p[260];
        if (LFileURLToPath(url.data(), url.size(), p))
            paths.Add(p);
        else
            LOGERRORF("Drop: file URL refused: %.300s", url.c_str());
    }
    if (paths.GetCount() > 0) Next();
}

void LDroppedFilesIterator::Next()
{
    position++;
    if (IsCurrent()) {
        strncpy(path, paths[position - 1], sizeof path - 1);
        path[sizeof path - 1] = 0;
    } else {
        path[0] = 0;
    }
}

LDropDataFilePathList::~LDropDataFilePathList()
{
    while (first != nullptr) {
        LDropDataFilePathNode* n = first->next;
        delete first;
        first = n;
    }
}

LDropTarget::~LDropTarget() { delete board; }

NSDragOperation LDropTarget::EvDraggingEntered(id<NSDraggingInfo> info, NSView* view)
{
    EvDraggingEnded();
    board = LOpenDraggingPasteboard(info);
    if (board == nullptr) return NSDragOperationNone;
    Negotiate(*board, info, view);
    LPoint p = GetWindowMousePosition(info);
    EvDraggingOver(p.x, p.y);
    return format != 0 ? NSDragOperationCopy : NSDragOperationNone;
}

void LDropTarget::Negotiate(LPlatformPasteboard& b, id<NSDraggingInfo> info, NSView* view)
{
    dropView = view;
    format = 0;
    item = 0;
    for (size_t i = 1; i <= b.ItemCount() && format == 0; ++i)
        for (const std::string& type : b.ItemTypes(i)) {
            uint32_t f = type == LPasteboardTypeFileURL ? (uint32_t)kLDragFormatFileURL : GetDragFormatIdFromString(type.c_str());
            if (EvAcceptFormat(f)) {
                format = f;
                item = i;
                break;
            }
        }
    if (format == 0) {
        promised.Clear();
        if (LMacPasteBoardGetPromisedFilePaths(info, view, true, promised) == 0) format = kLDragFormatFileURL;
    }
}

bool LDropTarget::HandOn(int x, int y)
{
    if (format == 0) return false;
    if (format == kLDragFormatFileURL) {
        std::vector<std::string> list;
        if (promised.GetCount() > 0) {
            for (size_t i = 0; i < promised.GetCount(); ++i)
                list.push_back(promised[i]);
        } else if (board != nullptr) {
            for (size_t i = 1; i <= board->ItemCount(); ++i) {
                std::string url;
                char p[260];
                if (board->ItemData(i, LPasteboardTypeFileURL, &url) && LFileURLToPath(url.data(), url.size(), p))
                    list.push_back(p);
            }
        }
        std::stable_sort(list.begin(), list.end(),
                         [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
        LDropDataFilePathList files;
        LDropDataFilePathNode** tail = &files.first;
        for (const std::string& p : list) {
            LDropDataFilePathNode* n = new LDropDataFilePathNode;
            strncpy(n->path, p.c_str(), sizeof n->path - 1);
            *tail = n;
            tail = &n->next;
        }
        return EvDropFilePaths(files, format, x, y);
    }
    std::string data;
    if (board == nullptr || !board->ItemData(item, GetStringFromDragFormatId(format).c_str(), &data)) return false;
    LDropDataByteArray bytes;
    bytes.bytes = (unsigned char*)malloc(data.size() ? data.size() : 1);
    if (bytes.bytes == nullptr) return false;
    memcpy(bytes.bytes, data.data(), data.size());
    bytes.length = data.size();
    return EvDropBytes(bytes, format, x, y);
}

bool LDropTarget::EvPerformDragOperation(id<NSDraggingInfo> info, NSView* view)
{
    if (board == nullptr) EvDraggingEntered(info, view);
    LPoint p = GetWindowMousePosition(info);
    return HandOn(p.x, p.y);
}

void LDropTarget::EvDraggingEnded()
{
    delete board;
    board = nullptr;
    format = 0;
    item = 0;
    promised.Clear();
}

LPoint LDropTarget::GetWindowMousePosition(id<NSDraggingInfo> info)
{
    LPoint p;
    NSView* view = dropView;
    NSPoint q = [info draggingLocation];
    if (view != nil) q = [view convertPoint:q fromView:nil];
    double s = view != nil ? LMacWindow::GetBackingScaleFactor(view) : 1.0;
    if (s <= 1) s = 1;
    p.x = (int)(q.x * s);
    p.y = (int)(q.y * s);
    // A content view's coordinates begin that many pixels below the top of the client area.
    if (view != nil && [view isKindOfClass:[LCocoaViewBase class]] && [[view window] contentView] == view) {
        LMacWindow* window = [(LCocoaViewBase*)view llibWindow];
        if (LCocoaWindowExists(window)) p.y += window->GetToolBarHeightPixels();
    }
    return p;
}

@implementation LDragSourceDataProvider
- (id)initWithBytes:(const void*)bytes length:(size_t)length
{
    if ((self = [super init])) data = [[NSData alloc] initWithBytes:bytes length:length];
    return self;
}
- (void)dealloc
{
    [data release];
    [super dealloc];
}
- (void)pasteboard:(NSPasteboard*)sender provideDataForType:(NSString*)type
{
    [sender setData:data forType:type];
}
@end
