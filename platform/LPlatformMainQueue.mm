#import "LPlatformMainQueue.h"

#import <AppKit/NSApplication.h>  // the modal-panel and event-tracking mode names

#import "LPlatformThread.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#ifdef __APPLE__
#error "the platform's own main queue is used there"
#endif

namespace {

struct LQueuedBlock {
    LQueuedBlock* next;
    LPlatformBlock block;
};

pthread_mutex_t gQueueLock = PTHREAD_MUTEX_INITIALIZER;
LQueuedBlock* gHead;
LQueuedBlock* gTail;

void InitMonotonicCond(pthread_cond_t* c)
{
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(c, &attr);
    pthread_condattr_destroy(&attr);
}

timespec DeadlineAfter(unsigned ms)
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_sec += ms / 1000;
    t.tv_nsec += (long)(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec++;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

}  // namespace

// The main run loop watches the read end of a pipe in the three modes. A byte sits in the pipe
// while blocks are queued; each time the loop finds it readable one block runs. This wakes the
// loop for posts from any thread, and gives every mode a source (GNUstep does not run another
// thread's performs in a mode that has no input source of its own).
static int gPipe[2] = {-1, -1};
static bool gSignalled;             // the byte is in the pipe (guarded by gQueueLock)
static std::atomic<bool> gWatched;  // the main run loop watches the pipe (set on the main thread)
static bool gWatchRequested;        // a worker asked the main thread to watch (guarded by gQueueLock)

@interface LPlatformMainQueueDrainer : NSObject
+ (void)watch;
+ (void)receivedEvent:(void*)data type:(RunLoopEventType)type extra:(void*)extra forMode:(NSString*)mode;
@end

@implementation LPlatformMainQueueDrainer
+ (void)watch
{
    if (gWatched) return;
    gWatched = true;
    NSRunLoop* loop = [NSRunLoop currentRunLoop];
    for (NSString* mode in LPlatformRunLoopModes())
        [loop addEvent:(void*)(intptr_t)gPipe[0] type:ET_RDESC watcher:(id<RunLoopEvents>)(id)self forMode:mode];
}

+ (void)receivedEvent:(void*)data type:(RunLoopEventType)type extra:(void*)extra forMode:(NSString*)mode
{
    pthread_mutex_lock(&gQueueLock);
    LQueuedBlock* item = gHead;
    if (item) {
        gHead = item->next;
        if (!gHead) gTail = nullptr;
    }
    if (!gHead && gSignalled) {
        char byte;
        while (read(gPipe[0], &byte, 1) == 1) {
        }
        gSignalled = false;
    }
    pthread_mutex_unlock(&gQueueLock);
    // While more blocks wait the byte stays, so a nested run loop inside this block (a modal
    // dialog) runs the ones behind it.
    if (!item) return;
    @autoreleasepool {
        item->block();
    }
    Block_release(item->block);
    delete item;
}
@end

namespace {

void OpenPipe()
{
    if (pipe(gPipe) != 0) abort();
    for (int fd : gPipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

pthread_once_t gPipeOnce = PTHREAD_ONCE_INIT;

}  // namespace

void LPlatformMainQueueInstall(void)
{
    pthread_once(&gPipeOnce, OpenPipe);
    if ([NSThread isMainThread]) {
        [LPlatformMainQueueDrainer watch];
        return;
    }
    pthread_mutex_lock(&gQueueLock);
    bool ask = !gWatchRequested;
    gWatchRequested = true;
    pthread_mutex_unlock(&gQueueLock);
    // Only reached when a worker posts before the main thread ever did: the main thread starts
    // watching the next time it runs its loop in the default mode.
    if (ask)
        [LPlatformMainQueueDrainer performSelectorOnMainThread:@selector(watch)
                                                    withObject:nil
                                                 waitUntilDone:NO
                                                         modes:LPlatformRunLoopModes()];
}

NSArray* LPlatformRunLoopModes(void)
{
    static NSArray* modes = [[NSArray alloc]
        initWithObjects:NSDefaultRunLoopMode, NSModalPanelRunLoopMode, NSEventTrackingRunLoopMode, nil];
    return modes;
}

void LPlatformMainQueueAsync(LPlatformBlock block)
{
    if (!block) return;
    LPlatformRegisterCurrentThread();
    if (!gWatched) LPlatformMainQueueInstall();
    LQueuedBlock* item = new LQueuedBlock{nullptr, Block_copy(block)};
    pthread_mutex_lock(&gQueueLock);
    if (gTail)
        gTail->next = item;
    else
        gHead = item;
    gTail = item;
    bool signal = !gSignalled;
    gSignalled = true;
    pthread_mutex_unlock(&gQueueLock);
    if (signal) {
        char byte = 1;
        while (write(gPipe[1], &byte, 1) < 0 && errno == EINTR) {
        }
    }
}

// Holds a delayed block for its one-shot timer (the timer retains its target).
@interface LPlatformDelayedBlock : NSObject {
@public
    LPlatformBlock block;
}
- (void)fire:(NSTimer*)timer;
@end

@implementation LPlatformDelayedBlock
- (void)fire:(NSTimer*)timer
{
    // The timer is in several modes and GNUstep invalidates it only after this returns: a block
    // that runs a nested loop (a modal panel) would otherwise fire again from inside it.
    LPlatformBlock b = block;
    block = nullptr;
    [timer invalidate];
    if (!b) return;
    [self retain];
    b();
    Block_release(b);
    [self release];
}
- (void)dealloc
{
    if (block) Block_release(block);
    [super dealloc];
}
@end

void LPlatformMainQueueAfter(unsigned ms, LPlatformBlock block)
{
    if (!block) return;
    LPlatformRegisterCurrentThread();
    LPlatformDelayedBlock* holder = [[LPlatformDelayedBlock alloc] init];
    holder->block = Block_copy(block);
    uint64_t due = LPlatformMonotonicMilliseconds() + ms;
    LPlatformBlock arm = ^{
        // The hop to the main thread may itself have taken time: arm for what is left.
        uint64_t now = LPlatformMonotonicMilliseconds();
        double left = due > now ? (double)(due - now) / 1000.0 : 0.0;
        NSTimer* timer = [NSTimer timerWithTimeInterval:left
                                                 target:holder
                                               selector:@selector(fire:)
                                               userInfo:nil
                                                repeats:NO];
        NSRunLoop* loop = [NSRunLoop currentRunLoop];
        for (NSString* mode in LPlatformRunLoopModes())
            [loop addTimer:timer forMode:mode];
        [holder release];
    };
    if ([NSThread isMainThread])
        arm();
    else
        LPlatformMainQueueAsync(arm);
}

void LPlatformMainQueueSync(LPlatformBlock block)
{
    if (!block) return;
    LPlatformRegisterCurrentThread();
    if ([NSThread isMainThread]) {
        block();
        return;
    }
    struct SyncState {
        pthread_mutex_t lock;
        pthread_cond_t cond;
        bool done;
    } state;
    pthread_mutex_init(&state.lock, nullptr);
    pthread_cond_init(&state.cond, nullptr);
    state.done = false;
    SyncState* st = &state;  // lives until the wait below is over
    LPlatformMainQueueAsync(^{
        block();
        pthread_mutex_lock(&st->lock);
        st->done = true;
        pthread_cond_broadcast(&st->cond);
        pthread_mutex_unlock(&st->lock);
    });
    pthread_mutex_lock(&state.lock);
    while (!state.done)
        pthread_cond_wait(&state.cond, &state.lock);
    pthread_mutex_unlock(&state.lock);
    pthread_cond_destroy(&state.cond);
    pthread_mutex_destroy(&state.lock);
}

uint64_t LPlatformMonotonicMilliseconds(void)
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000u + (uint64_t)(t.tv_nsec / 1000000L);
}

BOOL LPlatformRunLoopRunOnce(NSString* mode, unsigned ms)
{
    @autoreleasepool {
        return [[NSRunLoop currentRunLoop] runMode:mode
                                        beforeDate:[NSDate dateWithTimeIntervalSinceNow:(double)ms / 1000.0]];
    }
}

namespace {

struct LGroupState {
    pthread_mutex_t lock;
    pthread_cond_t cond;
    unsigned long pending;
    LQueuedBlock* notifyHead;
    LQueuedBlock* notifyTail;
};

}  // namespace

@implementation LPlatformMainQueueGroup
- (id)init
{
    if ((self = [super init])) {
        LGroupState* s = new LGroupState();
        pthread_mutex_init(&s->lock, nullptr);
        InitMonotonicCond(&s->cond);
        _state = s;
    }
    return self;
}

- (void)dealloc
{
    LGroupState* s = (LGroupState*)_state;
    // Notify blocks still held can only exist while items are pending, and pending items hold
    // the group: nothing is left here but the synchronisation objects.
    pthread_cond_destroy(&s->cond);
    pthread_mutex_destroy(&s->lock);
    delete s;
    [super dealloc];
}

- (void)leave
{
    LGroupState* s = (LGroupState*)_state;
    LQueuedBlock* notify = nullptr;
    pthread_mutex_lock(&s->lock);
    if (s->pending > 0 && --s->pending == 0) {
        notify = s->notifyHead;
        s->notifyHead = s->notifyTail = nullptr;
        pthread_cond_broadcast(&s->cond);
    }
    pthread_mutex_unlock(&s->lock);
    while (notify) {
        LQueuedBlock* next = notify->next;
        LPlatformMainQueueAsync(notify->block);
        Block_release(notify->block);
        delete notify;
        notify = next;
    }
}

- (void)async:(LPlatformBlock)block
{
    if (!block) return;
    LGroupState* s = (LGroupState*)_state;
    pthread_mutex_lock(&s->lock);
    s->pending++;
    pthread_mutex_unlock(&s->lock);
    LPlatformMainQueueGroup* group = self;
    LPlatformMainQueueAsync(^{
        block();
        [group leave];
    });
}

- (void)notify:(LPlatformBlock)block
{
    if (!block) return;
    LGroupState* s = (LGroupState*)_state;
    pthread_mutex_lock(&s->lock);
    if (s->pending == 0) {
        pthread_mutex_unlock(&s->lock);
        LPlatformMainQueueAsync(block);
        return;
    }
    LQueuedBlock* item = new LQueuedBlock{nullptr, Block_copy(block)};
    if (s->notifyTail)
        s->notifyTail->next = item;
    else
        s->notifyHead = item;
    s->notifyTail = item;
    pthread_mutex_unlock(&s->lock);
}

- (unsigned long)pendingCount
{
    LGroupState* s = (LGroupState*)_state;
    pthread_mutex_lock(&s->lock);
    unsigned long n = s->pending;
    pthread_mutex_unlock(&s->lock);
    return n;
}

- (BOOL)waitMilliseconds:(unsigned)ms
{
    LGroupState* s = (LGroupState*)_state;
    LPlatformRegisterCurrentThread();
    if ([NSThread isMainThread]) {
        uint64_t due = LPlatformMonotonicMilliseconds() + ms;
        NSString* mode = [[NSRunLoop currentRunLoop] currentMode];
        if (!mode) mode = NSDefaultRunLoopMode;
        for (;;) {
            if ([self pendingCount] == 0) return YES;
            uint64_t now = LPlatformMonotonicMilliseconds();
            if (now >= due) return NO;
            LPlatformRunLoopRunOnce(mode, (unsigned)(due - now < 50 ? due - now : 50));
        }
    }
    timespec deadline = DeadlineAfter(ms);
    pthread_mutex_lock(&s->lock);
    int rc = 0;
    while (s->pending != 0 && rc == 0)
        rc = pthread_cond_timedwait(&s->cond, &s->lock, &deadline);
    BOOL empty = s->pending == 0;
    pthread_mutex_unlock(&s->lock);
    return empty;
}
@end
