// Prints how many IsToStop calls per second an idle progress window answers, and how many of
// them ran the window's modal session. Run under tests/support/with-xvfb.
#import <AppKit/AppKit.h>
#include <stdio.h>

#include "LPlatformMainQueue.h"
#import "LPlatformApplication.h"
#include "gui/LProgressDialog.h"

extern "C" void LCocoaBackEndLinkAll(void);

namespace {

struct IdleJob {
    unsigned ms = 3000;
    unsigned long long calls = 0, passes = 0;
};

int Process(LProcessInterface& job, IdleJob& record)
{
    LMacProcessInterfaceModal& window = static_cast<LMacProcessInterfaceModal&>(job);
    uint64_t end = LPlatformMonotonicMilliseconds() + record.ms;
    while (LPlatformMonotonicMilliseconds() < end) {
        uint64_t before = window.uLastStopCheckMs;
        if (job.IsToStop()) return 1;
        record.calls++;
        record.passes += window.uLastStopCheckMs != before;
    }
    return 0;
}

}  // namespace

int main()
{
    @autoreleasepool {
        LCocoaBackEndLinkAll();
        [LPlatformApplication sharedApplication];
        [NSApp finishLaunching];
        IdleJob record;
        LProcessDialog<IdleJob> dialog("Benchmark", record);
        dialog.Open(nil);
        printf("IsToStop calls per second in an idle progress window: %.0f, of which %.0f ran its session\n",
               record.calls * 1000.0 / record.ms, record.passes * 1000.0 / record.ms);
        return dialog.iResult == 0 ? 0 : 1;
    }
}
