#include "gui/LIOSEventHandler.h"

#import <AppKit/AppKit.h>

#include "LPlatformMainQueue.h"
#include "gui/LCommandCodes.h"
#include "gui/LWindow.h"
#include "gui/LWindowRegistry.h"

LIOSEventHandlerList gIOSEventHandlerList;

namespace {

bool IsLive(const LWindow* window) { return LWindowRegistryContains(window) && window->IsWindowValid(); }

}  // namespace

bool LDeliverWindowCommand(LWindow* window, int id, int code)
{
    if (!IsLive(window)) return false;
    window->Command(id, code);
    // Command may have closed or even deleted the window object. Help never refreshes.
    if (id != kCmdHelp && IsLive(window) && window->IsWindowVisible()) window->EnableControls();
    return true;
}

@implementation LCommandData
- (id)initWithCommand:(int)aCommand extraDetail:(int)anExtraDetail view:(NSView*)aView
{
    if ((self = [super init])) {
        command = aCommand;
        extraDetail = anExtraDetail;
        view = [aView retain];
    }
    return self;
}
- (void)dealloc
{
    [view release];
    [super dealloc];
}
@end

@implementation NSView (LIOSEventHandler)
- (void)postCommand:(int)command extraDetail:(int)extra toWindow:(LWindow*)window
{
    if (!window || !window->contentView) return;
    LCommandData* data = [[LCommandData alloc] initWithCommand:command extraDetail:extra view:window->contentView];
    LPlatformMainQueueAsync(^{
        [data->view handlePostCommand:data];
    });
}

- (void)sendCommand:(int)command extraDetail:(int)extra toWindow:(LWindow*)window
{
    LDeliverWindowCommand(window, command, extra);
}

- (void)handlePostCommand:(LCommandData*)data
{
    LWindow* window = LMacWindow::GetWindowFromView(data->view);
    if (window && window->contentView == data->view) LDeliverWindowCommand(window, data->command, data->extraDetail);
    [data release];
}
@end

// ---- Records ----

LIOSEventHandlerList::~LIOSEventHandlerList()
{
    while (head) {
        LIOSEventHandlerRecord* r = head;
        head = r->next;
        delete r;
    }
}

LIOSEventHandlerRecord* LIOSEventHandlerList::FindOrInstallEventHandlerRecord(LWindow* window)
{
    if (!window) return nullptr;
    for (LIOSEventHandlerRecord* r = head; r; r = r->next)
        if (r->window == window) return r;
    LIOSEventHandlerRecord* r = new LIOSEventHandlerRecord;
    r->window = window;
    r->next = head;
    head = r;
    return r;
}

LIOSEventHandlerRecord* LIOSEventHandlerList::FindRecordForView(NSView* view) const
{
    if (!view) return nullptr;
    for (LIOSEventHandlerRecord* r = head; r; r = r->next)
        if (LWindowRegistryContains(r->window) && r->window->contentView == view) return r;
    return nullptr;
}

bool LIOSEventHandlerList::Contains(const LIOSEventHandlerRecord* record) const
{
    for (LIOSEventHandlerRecord* r = head; r; r = r->next)
        if (r == record) return true;
    return false;
}

void LIOSEventHandlerList::RemoveEventHandlerRecord(LWindow* window)
{
    for (LIOSEventHandlerRecord** link = &head; *link; link = &(*link)->next) {
        if ((*link)->window == window) {
            LIOSEventHandlerRecord* r = *link;
            *link = r->next;
            delete r;
            return;
        }
    }
}

void LIOSEventHandlerRecord::ProcessEventInt(int id, long data1, long data2)
{
    if (id == -1 || !handler || !IsLive(window)) return;
    handler->EvInterWinMessage(id, data1, data2);
}

void LIOSEventHandlerRecord::ProcessEvent(int id, long data1, long data2, bool wait, bool delayed)
{
    if ([NSThread isMainThread] && !delayed) {
        ProcessEventInt(id, data1, data2);
        return;
    }
    LIOSEventHandlerRecord* record = this;
    LPlatformBlock block = ^{
        // The record may have been removed while the message was on its way.
        if (gIOSEventHandlerList.Contains(record)) record->ProcessEventInt(id, data1, data2);
    };
    if (wait && ![NSThread isMainThread])
        LPlatformMainQueueSync(block);
    else
        LPlatformMainQueueAsync(block);
}

namespace {

bool SendOnMainThread(NSView* view, int id, long data1, long data2)
{
    if (id == -1) {
        LWindow* window = LMacWindow::GetWindowFromView(view);
        if (!window) return false;
        [view sendCommand:static_cast<int>(data1) extraDetail:static_cast<int>(data2) toWindow:window];
        return true;
    }
    LIOSEventHandlerRecord* record = gIOSEventHandlerList.FindRecordForView(view);
    if (!record) return false;
    record->ProcessEvent(id, data1, data2, true, false);
    return true;
}

}  // namespace

bool LIOSEventHandler::Send(NSView* view, int id, long data1, long data2)
{
    if (!view) return false;
    if ([NSThread isMainThread]) return SendOnMainThread(view, id, data1, data2);
    // From another thread the list and the window are looked at on the main thread only; the
    // caller waits until the message was delivered (or found no target).
    __block bool result = false;
    LPlatformMainQueueSync(^{
        result = SendOnMainThread(view, id, data1, data2);
    });
    return result;
}

bool LIOSEventHandler::Remove(LWindow* window)
{
    if (!window) return true;
    for (LIOSEventHandlerRecord* r = gIOSEventHandlerList.head; r; r = r->next)
        if (r->window == window) r->handler = nullptr;
    gIOSEventHandlerList.RemoveEventHandlerRecord(window);
    return true;
}
