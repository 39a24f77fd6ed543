#include "services/LThanksForTheWeekTimerHelper.h"

#import <Foundation/Foundation.h>

#include "LPlatformMainQueue.h"
#include "gui/LMainWindow.h"

// The armed timer; the helper and a firing block share it, so a fire after the helper went
// finds it detached.
struct LThanksForTheWeekTimerHelper::Timer {
    NSTimer* nsTimer = nil;  // retained while armed
    LThanksForTheWeekTimerHelper* owner = nullptr;
};

@interface LThanksForTheWeekTimerTarget : NSObject {
@public
    std::shared_ptr<LThanksForTheWeekTimerHelper::Timer>* state;
}
- (void)fire:(NSTimer*)timer;
@end

@implementation LThanksForTheWeekTimerTarget
- (void)fire:(NSTimer*)t
{
    std::shared_ptr<LThanksForTheWeekTimerHelper::Timer> keep = *state;
    LThanksForTheWeekTimerHelper* owner = keep->owner;
    if (!owner) return;
    {
        std::lock_guard<std::recursive_mutex> hold(owner->mutex);
        if (keep->nsTimer != t) return;
        [keep->nsTimer release];
        keep->nsTimer = nil;
        owner->uArmedMs = 0;
    }
    owner->TimerFired();
}
- (void)dealloc
{
    delete state;
    [super dealloc];
}
@end

LThanksForTheWeekTimerHelper::LThanksForTheWeekTimerHelper(LMainWindow& window) : pMainWindow(&window) {}

LThanksForTheWeekTimerHelper::~LThanksForTheWeekTimerHelper()
{
    TimerRemove();
    std::lock_guard<std::recursive_mutex> hold(mutex);
    if (timer) timer->owner = nullptr;
}

void LThanksForTheWeekTimerHelper::TimerSet(unsigned ms)
{
    std::lock_guard<std::recursive_mutex> hold(mutex);
    if (ms < 2) ms = 2;
    if (!timer) {
        timer = std::make_shared<Timer>();
        timer->owner = this;
    }
    if (timer->nsTimer) {
        [timer->nsTimer invalidate];
        [timer->nsTimer release];
        timer->nsTimer = nil;
    }
    LThanksForTheWeekTimerTarget* target = [[LThanksForTheWeekTimerTarget alloc] init];
    target->state = new std::shared_ptr<Timer>(timer);
    NSTimer* t = [NSTimer timerWithTimeInterval:ms / 1000.0 target:target selector:@selector(fire:) userInfo:nil repeats:NO];
    [target release];  // the timer holds it
    for (NSString* mode in LPlatformRunLoopModes())
        [[NSRunLoop mainRunLoop] addTimer:t forMode:mode];
    timer->nsTimer = [t retain];
    uArmedMs = ms;
}

void LThanksForTheWeekTimerHelper::TimerRemove()
{
    std::lock_guard<std::recursive_mutex> hold(mutex);
    uArmedMs = 0;
    if (!timer || !timer->nsTimer) return;
    [timer->nsTimer invalidate];
    [timer->nsTimer release];
    timer->nsTimer = nil;
}

void LThanksForTheWeekTimerHelper::TimerFired()
{
    if (pMainWindow) pMainWindow->utilBase.ThanksForTheWeekCheck();
}
