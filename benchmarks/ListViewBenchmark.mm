// List view figures with 100,000 three-column rows, run under tests/support/with-xvfb:
// adding them in one event with its coalesced reload, a reload keeping 1,000 rows selected, a
// header sort, select all, and scroll steps (line, page, jump to the end) with the redraw each
// causes, and the page step's cost after 0, 100 and 300 earlier page redraws in the same window
// (paging down and up in turn), so a redraw cost that grows with the window's age shows. Prints
// milliseconds. "-one-pool" runs everything in the program's one autorelease pool instead of one
// per event, which makes every redraw slower than the one before.
#import <AppKit/AppKit.h>

#include <objc/runtime.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#import "LPlatformApplication.h"
#import "LPlatformMainQueue.h"
#import "cocoa/LCocoaListViewImpl.h"
#import "cocoa/LCocoaListViewManager.h"
#import "cocoa/LCocoaOutlineViewTextField.h"
#include "gui/LMacWindow.h"
#include "gui/LWindow.h"

namespace {

const int kList = 10;
const short kStepEvent = 77;
const int kRows = 100000;
const LVColDynamicGlobal kColumns[] = {
    {"Name", 30, 0, true},
    {"Size", 10, 1, false},
    {"Date", 14, 0, false},
    {nullptr, -1, 4, false}};

class BenchWindow : public LWindow {};

// Counts the cell text fields drawn.
long gFieldsDrawn = 0;
IMP gFieldDraw = nullptr;
void CountingFieldDraw(id self, SEL cmd, NSRect rect)
{
    gFieldsDrawn++;
    ((void (*)(id, SEL, NSRect))gFieldDraw)(self, cmd, rect);
}

NSEvent* AppEvent(short subtype)
{
    return [NSEvent otherEventWithType:NSApplicationDefined
                              location:NSZeroPoint
                         modifierFlags:0
                             timestamp:0
                          windowNumber:0
                               context:nil
                               subtype:subtype
                                 data1:0
                                 data2:0];
}

double Now() { return (double)LPlatformMonotonicMilliseconds(); }

// Runs the run loop until the queue and the pending drawing are done.
void Settle(NSWindow* window)
{
    for (int i = 0; i < 3; i++)
        LPlatformRunLoopRunOnce(NSDefaultRunLoopMode, 1);
    [window displayIfNeeded];
}

struct Steps {
    std::vector<double> ms;
    long fields = 0;
    void Print(const char* name)
    {
        std::sort(ms.begin(), ms.end());
        printf("%-26s min %7.1f  median %7.1f  max %7.1f ms (%zu steps, %.1f cell fields drawn a step)\n", name, ms.front(),
               ms[ms.size() / 2], ms.back(), ms.size(), (double)fields / ms.size());
    }
};

}  // namespace

int main(int argc, char** argv)
{
    bool onePool = argc > 1 && strcmp(argv[1], "-one-pool") == 0;
    @autoreleasepool {
        LCocoaBackEndLinkAll();
        Method m = class_getInstanceMethod([LCocoaOutlineViewTextField class], @selector(drawRect:));
        gFieldDraw = method_getImplementation(m);
        class_replaceMethod([LCocoaOutlineViewTextField class], @selector(drawRect:), (IMP)CountingFieldDraw, method_getTypeEncoding(m));
        [LPlatformApplication sharedApplication];
        [NSApp finishLaunching];
        BenchWindow w;
        if (!w.CreateCocoaWindow(800, 600, NSTitledWindowMask | NSResizableWindowMask, false, nil)) return 1;
        w.InitCommon(kLCocoaDialogCenterScreen, true);
        LListFlags flags;
        flags.sortableHeader = true;
        w.AddList(kList, flags, 0, 0, 800, 600);
        w.LVInit(kList, kColumns);
        LCocoaListViewImpl* list = w.ListViewImpl(kList);
        NSWindow* window = [list window];
        Settle(window);

        // Each phase below is one event of the application, with the pool an event gets (-one-pool:
        // none of their own).
        NSAutoreleasePool* phase = onePool ? nil : [NSAutoreleasePool new];
        double t0 = Now();
        char name[64], size[32];
        for (int i = 0; i < kRows; i++) {
            snprintf(name, sizeof name, "file%06d.dat", (i * 7919) % kRows);
            snprintf(size, sizeof size, "%d", i * 13 % 100000);
            int row = w.LVAddString(kList, name, -1, (uintptr_t)i);
            w.LVSetColumnString(kList, row, 1, size);
            w.LVSetColumnString(kList, row, 2, "2026-12-19 05:00");
        }
        double added = Now();
        Settle(window);
        [phase drain];
        double reloaded = Now();
        printf("add %d rows                %7.1f ms (reload and draw after it %7.1f ms)\n", kRows, reloaded - t0, reloaded - added);

        phase = onePool ? nil : [NSAutoreleasePool new];
        NSMutableIndexSet* sel = [NSMutableIndexSet indexSet];
        for (int i = 0; i < 1000; i++)
            [sel addIndex:(NSUInteger)(i * 97)];
        [list selectRowIndexes:sel byExtendingSelection:NO];
        t0 = Now();
        [[list manager] reloadAndRestoreSelections];
        [window displayIfNeeded];
        [phase drain];
        printf("reload, 1000 rows selected %7.1f ms (%lu still selected)\n", Now() - t0, (unsigned long)[list numberOfSelectedRows]);

        t0 = Now();
        phase = onePool ? nil : [NSAutoreleasePool new];
        [[list manager] sortRowsUsingColumn:0 ascending:NO];
        [window displayIfNeeded];
        [phase drain];
        printf("header sort                %7.1f ms\n", Now() - t0);

        t0 = Now();
        phase = onePool ? nil : [NSAutoreleasePool new];
        w.LVSelectAll(kList);
        [window displayIfNeeded];
        [phase drain];
        printf("select all                 %7.1f ms (%d selected)\n", Now() - t0, w.LVGetSelCount(kList));
        w.LVSelectNone(kList);
        Settle(window);

        NSClipView* clip = [[list enclosingScrollView] contentView];
        CGFloat line = [list rowHeight] + [list intercellSpacing].height;
        Steps* current = nullptr;
        auto step = [&](CGFloat dy) {
            long before = gFieldsDrawn;
            double s = Now();
            // Each step its own pool, as each event gets one.
            NSAutoreleasePool* pool = onePool ? nil : [NSAutoreleasePool new];
            NSPoint p = [clip bounds].origin;
            p.y += dy;
            [clip scrollToPoint:[clip constrainScrollPoint:p]];
            [[list enclosingScrollView] reflectScrolledClipView:clip];
            [window displayIfNeeded];
            [pool drain];
            double ms = Now() - s;
            current->fields += gFieldsDrawn - before;
            return ms;
        };
        Steps lines, pages, jumps;
        current = &lines;
        for (int i = 0; i < 100; i++)
            lines.ms.push_back(step(line));
        current = &pages;
        for (int i = 0; i < 50; i++)
            pages.ms.push_back(step([clip bounds].size.height));
        current = &jumps;
        for (int i = 0; i < 10; i++) {
            jumps.ms.push_back(step([list frame].size.height));
            jumps.ms.push_back(step(-[list frame].size.height));
        }
        lines.Print("scroll one line");
        pages.Print("scroll one page");
        jumps.Print("jump to end / start");

        // Back to the top, then page down and up in turn, each step an event handled by the
        // application's own loop (which gives every event its autorelease pool); ten steps are
        // kept from each mark. With -one-pool the steps run here instead, all in one pool, as a
        // loop without its own pool would: the autoreleased drawing states of every redraw stay
        // alive and each later redraw walks them.
        step(-[list frame].size.height);
        Steps aged[3], skipped;
        const int kMarks[] = {0, 100, 300};
        int done = 0;
        auto agedStep = [&]() {
            int m = -1;
            for (int k = 0; k < 3; k++)
                if (done >= kMarks[k] && done < kMarks[k] + 10) m = k;
            current = m < 0 ? &skipped : &aged[m];
            double ms = step((done++ % 2 ? -1 : 1) * [clip bounds].size.height);
            if (m >= 0) aged[m].ms.push_back(ms);
            return done < kMarks[2] + 10;
        };
        if (onePool) {
            while (agedStep()) {
            }
        } else {
            LPlatformEventMonitorHandler handler = ^NSEvent*(NSEvent* e)
            {
                if ([e subtype] != kStepEvent) return e;
                if (agedStep()) {
                    [NSApp postEvent:AppEvent(kStepEvent) atStart:NO];
                } else {
                    [NSApp stop:nil];
                    [NSApp postEvent:AppEvent(0) atStart:NO];  // wakes the loop to notice the stop
                }
                return nil;
            };
            id monitor = [NSEvent lpAddLocalMonitorForEventsMatchingMask:NSApplicationDefinedMask handler:handler];
            [NSApp postEvent:AppEvent(kStepEvent) atStart:NO];
            [NSApp run];
            [NSEvent lpRemoveMonitor:monitor];
        }
        aged[0].Print(onePool ? "page after 0, one pool" : "page step after 0 pages");
        aged[1].Print(onePool ? "page after 100, one pool" : "page step after 100 pages");
        aged[2].Print(onePool ? "page after 300, one pool" : "page step after 300 pages");
        printf("hosted rows in place       %lu\n", (unsigned long)[list lpHostedRowCount]);
        w.LVDestroy(kList);
        w.DestroyCommon();
    }
    return 0;
}
