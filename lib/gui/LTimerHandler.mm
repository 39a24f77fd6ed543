#include "gui/LTimerHandler.h"

#import <Foundation/Foundation.h>

#include "LPlatformMainQueue.h"
#include "gui/LWindow.h"
#include "gui/LWindowRegistry.h"

namespace {

// Live timer handlers: a timer callback only calls a handler that is still in this table.
struct HandlerTable {
    LLockObject lock;
    LMap<const LTimerHandlerBase*, int> handlers;
};

HandlerTable& Handlers()
{
    static HandlerTable* table = new HandlerTable;
    return *table;
}

bool HandlerLive(const LTimerHandlerBase* h)
{
    HandlerTable& t = Handlers();
    LLockObjectScope scope(t.lock);
    return t.handlers.FindNode(h) != nullptr;
}

}  // namespace

// The target of every platform timer; holds its handler unretained (the handler removes its
// timers before it goes away).
@interface LTimerHandlerTarget : NSObject {
@public
    LTimerHandlerBase* handler;
}
- (void)fire:(NSTimer*)timer;
@end

@implementation LTimerHandlerTarget
- (void)fire:(NSTimer*)timer
{
    if (handler && HandlerLive(handler)) LTimerHandlerBase::TimerAction((void*)timer, handler);
}
@end

namespace {

NSTimer* NewTimer(LTimerHandlerBase* handler, unsigned ms)
{
    LTimerHandlerTarget* target = [[LTimerHandlerTarget alloc] init];
    target->handler = handler;
    NSTimer* timer = [[NSTimer alloc] initWithFireDate:[NSDate dateWithTimeIntervalSinceNow:ms / 1000.0]
                                              interval:0
                                                target:target
                                              selector:@selector(fire:)
                                              userInfo:nil
                                               repeats:NO];
    [target release];
    NSRunLoop* loop = [NSRunLoop currentRunLoop];
    for (NSString* mode in LPlatformRunLoopModes())
        [loop addTimer:timer forMode:mode];
    return timer;  // retained by the caller's table
}

void Drop(void* timer)
{
    NSTimer* t = (NSTimer*)timer;
    [t invalidate];
    [t release];
}

}  // namespace

LTimerHandlerBase::LTimerHandlerBase()
{
    HandlerTable& t = Handlers();
    LLockObjectScope scope(t.lock);
    t.handlers.SetValue(this, 1);
}

LTimerHandlerBase::~LTimerHandlerBase()
{
    {
        HandlerTable& t = Handlers();
        LLockObjectScope scope(t.lock);
        t.handlers.RemoveValue(this);
    }
    TimerDestroy();
}

void LTimerHandlerBase::TimerSet(int id, unsigned ms)
{
    if (id < 0) return;
    if (![NSThread isMainThread]) {
        // Timers live on the main run loop: arm there, if the handler still lives by then.
        LTimerHandlerBase* self = this;
        LPlatformMainQueueAsync(^{
            if (HandlerLive(self)) self->TimerSet(id, ms);
        });
        return;
    }
    LLockObjectScope scope(timerLock);
    // A fired one-shot timer cannot be re-armed in place: the id's timer is replaced, so the id
    // always has exactly one timer, firing once at the last time set.
    if (void** old = timers.GetValue(id)) Drop(*old);
    timers.SetValue(id, (void*)NewTimer(this, ms));
}

void LTimerHandlerBase::TimerReset(int id)
{
    if (id < 0) return;
    LLockObjectScope scope(timerLock);
    if (void** old = timers.GetValue(id)) {
        Drop(*old);
        timers.RemoveValue(id);
    }
}

void LTimerHandlerBase::TimerDestroy()
{
    LLockObjectScope scope(timerLock);
    for (auto* node = timers.nodes.head; node; node = node->next)
        Drop(node->value);
    timers.Clear();
}

bool LTimerHandlerBase::TimerExists(int id)
{
    LLockObjectScope scope(timerLock);
    return timers.FindNode(id) != nullptr;
}

void LTimerHandlerBase::TimerAction(void* timer, void* context)
{
    LTimerHandlerBase* self = static_cast<LTimerHandlerBase*>(context);
    if (!self) return;
    int id = -1;
    bool found = false;
    {
        LLockObjectScope scope(self->timerLock);
        for (auto* node = self->timers.nodes.head; node; node = node->next) {
            if (node->value == timer) {
                id = node->key;
                found = true;
                break;
            }
        }
    }
    if (!found || id == -1) return;
    const LWindow* bound = self->pBoundWindow;
    if (bound && (!LWindowRegistryContains(bound) || !bound->contentView)) return;
    // A one-shot timer is spent before its handler runs: a modal loop inside the handler runs
    // the timer's other run-loop modes, where it would fire again.
    [(NSTimer*)timer invalidate];
    self->EvTimer(id);
}

void LTimerHandler::TimerInit(LWindow& window) { pBoundWindow = &window; }

void LTimerHandler::TimerDestroy(LWindow&)
{
    TimerDestroy();
    pBoundWindow = nullptr;
}
