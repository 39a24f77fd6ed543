#include "gui/LMacProcessInterfaceModal.h"

#import <AppKit/AppKit.h>
#include <poll.h>

#include "LPlatformMainQueue.h"
#import "cocoa/LAssociatedData.h"
#include "gui/LDialog.h"
#include "gui/LMainMenu.h"

// Watches a descriptor from the run loop: its only job is to wake the loop.
@interface LProcessWaitWatcher : NSObject <RunLoopEvents>
@end

@implementation LProcessWaitWatcher
- (void)receivedEvent:(void*)data type:(RunLoopEventType)type extra:(void*)extra forMode:(NSString*)mode
{
}
@end

namespace {

NSArray* WaitModes() { return [NSArray arrayWithObjects:NSDefaultRunLoopMode, NSModalPanelRunLoopMode, nil]; }

// Watches fds from the main run loop while it lives.
class DescriptorWatch {
public:
    DescriptorWatch(const int* fds, size_t count) : fds_(fds), count_(count)
    {
        watcher_ = [[LProcessWaitWatcher alloc] init];
        NSRunLoop* loop = [NSRunLoop currentRunLoop];
        for (NSString* mode in WaitModes())
            for (size_t i = 0; i < count_; i++)
                [loop addEvent:(void*)(intptr_t)fds_[i] type:ET_RDESC watcher:watcher_ forMode:mode];
    }
    ~DescriptorWatch()
    {
        NSRunLoop* loop = [NSRunLoop currentRunLoop];
        for (NSString* mode in WaitModes())
            for (size_t i = 0; i < count_; i++)
                [loop removeEvent:(void*)(intptr_t)fds_[i] type:ET_RDESC forMode:mode all:NO];
        [watcher_ release];
    }

private:
    const int* fds_;
    size_t count_;
    LProcessWaitWatcher* watcher_;
};

// Any of fds readable now (no waiting).
bool AnyReadable(const int* fds, size_t count)
{
    if (count == 0) return false;
    struct pollfd entries[LSignalObjectGroup::kMaxCount];
    for (size_t i = 0; i < count; i++) {
        entries[i].fd = fds[i];
        entries[i].events = POLLIN;
        entries[i].revents = 0;
    }
    int n = poll(entries, (nfds_t)count, 0);
    if (n <= 0) return false;
    for (size_t i = 0; i < count; i++)
        if (entries[i].revents & (POLLIN | POLLHUP | POLLERR)) return true;
    return false;
}

// Runs the run loop in the default mode until one source fired or ms passed. True when it
// returned because the time ran out.
bool RunLoopOnce(unsigned ms)
{
    uint64_t start = LPlatformMonotonicMilliseconds();
    @autoreleasepool {
        NSDate* limit = [NSDate dateWithTimeIntervalSinceNow:ms / 1000.0];
        [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode beforeDate:limit];
    }
    return LPlatformMonotonicMilliseconds() - start >= ms;
}

}  // namespace

LMacProcessInterfaceModal::~LMacProcessInterfaceModal()
{
    if (modalSession) {
        bInSessionRun = false;
        ModalSessionStop();
    }
}

void LMacProcessInterfaceModal::RunSessionOnce()
{
    if (!modalSession) return;
    EvBeforeSessionPass();
    // Runs can nest (a report made from inside the session's own run): only the outermost
    // one may end the session.
    bool nested = bInSessionRun;
    bInSessionRun = true;
    [NSApp runModalSession:(NSModalSession)modalSession];
    bInSessionRun = nested;
    if (!nested && bStopPending) {
        bStopPending = false;
        EndSession();
    }
}

void LMacProcessInterfaceModal::ModalSessionBegin()
{
    bStop = false;
    if (!pModalWindow || !pModalWindow->IsWindowValid()) {
        bStop = true;
        return;
    }
    if (!modalSession) {
        NSWindow* window = [pModalWindow->contentView window];
        if (!window) {
            bStop = true;
            return;
        }
        NSView* holder = [window contentView];
        void* shared = (void*)(uintptr_t)[LAssociatedData getDataForObject:holder withKey:&kLModalSessionKey];
        if (shared) {
            modalSession = shared;
            bOwnsSession = false;
        } else {
            modalSession = [NSApp beginModalSessionForWindow:window];
            bOwnsSession = true;
            [LAssociatedData setData:(uint64_t)(uintptr_t)modalSession forObject:holder withKey:&kLModalSessionKey];
        }
    }
    if (!bMenuDisabled) {
        LMainMenu::DisableMenus();
        bMenuDisabled = true;
    }
    RunSessionOnce();
}

void LMacProcessInterfaceModal::ModalSessionStop()
{
    bStop = true;
    if (bInSessionRun) {
        bStopPending = true;
        return;
    }
    EndSession();
}

void LMacProcessInterfaceModal::EndSession()
{
    bool ended = modalSession != nullptr;
    if (modalSession) {
        if (bOwnsSession) [NSApp endModalSession:(NSModalSession)modalSession];
        if (bOwnsSession && pModalWindow && pModalWindow->contentView) {
            NSWindow* window = [pModalWindow->contentView window];
            if (window) [LAssociatedData setData:0 forObject:[window contentView] withKey:&kLModalSessionKey];
        }
        modalSession = nullptr;
        bOwnsSession = false;
    }
    if (bMenuDisabled) {
        LMainMenu::EnableMenus();
        bMenuDisabled = false;
    }
    if (ended) EvModalSessionEnded();
}

bool LMacProcessInterfaceModal::IsToStop()
{
    if (bStop) return true;
    // A job asks between every piece of work. A pass (events, and the drawing of what the job
    // reported since the last one) costs about a millisecond, during which the job waits; 25 a
    // second are as smooth as the eye sees and answer a click at once.
    uint64_t now = LPlatformMonotonicMilliseconds();
    if (now - uLastStopCheckMs < kStopCheckIntervalMs) return false;
    uLastStopCheckMs = now;
    RunSessionOnce();
    return bStop;
}

int LMacProcessInterfaceModal::ProcessWait(unsigned ms)
{
    uint64_t start = LPlatformMonotonicMilliseconds();
    for (;;) {
        if (bStop) return 1;
        RunSessionOnce();
        uint64_t elapsed = LPlatformMonotonicMilliseconds() - start;
        if (elapsed >= ms) return 0;
        if (RunLoopOnce((unsigned)(ms - elapsed))) return bStop ? 1 : 0;
    }
}

int LMacProcessInterfaceModal::WaitDescriptors(const int* fds, size_t count, unsigned ms, bool stopFirst)
{
    uint64_t start = LPlatformMonotonicMilliseconds();
    DescriptorWatch watch(fds, count);
    if (stopFirst && bStop) return 1;
    for (;;) {
        if (!stopFirst && bStop) return 1;
        RunSessionOnce();
        if (AnyReadable(fds, count)) return 0;
        uint64_t elapsed = LPlatformMonotonicMilliseconds() - start;
        if (ms != LWAIT_FOREVER && elapsed >= ms) return 2;
        unsigned left = ms == LWAIT_FOREVER ? 1000 : (unsigned)(ms - elapsed);
        bool timedOut = RunLoopOnce(left);
        if (AnyReadable(fds, count)) return 0;
        if (timedOut && ms != LWAIT_FOREVER && LPlatformMonotonicMilliseconds() - start >= ms) return 2;
        if (stopFirst && bStop) return 1;
    }
}

int LMacProcessInterfaceModal::ProcessWaitSignal(LSignalObjectRef ref, unsigned ms)
{
    if (ref.fdRead < 0) return 2;
    int fd = ref.fdRead;
    return WaitDescriptors(&fd, 1, ms, false);
}

int LMacProcessInterfaceModal::ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms)
{
    int fds[LSignalObjectGroup::kMaxCount];
    size_t n = group.GetCount();
    for (size_t i = 0; i < n; i++)
        fds[i] = group.entries[i].fd;
    return WaitDescriptors(fds, n, ms, true);
}
