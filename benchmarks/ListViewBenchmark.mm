// List view figures with 100,000 three-column rows, run under tests/support/with-xvfb:
// adding them in one event with its coalesced reload, a reload keeping 1,000 rows selected, a
// header sort, select all, and scroll steps (line, page, jump to the end) with the redraw each
// causes. Prints milliseconds.
#import <AppKit/AppKit.h>

#include <objc/runtime.h>
#include <stdio.h>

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

int main()
{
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
        double reloaded = Now();
        printf("add %d rows                %7.1f ms (reload and draw after it %7.1f ms)\n", kRows, reloaded - t0, reloaded - added);

        NSMutableIndexSet* sel = [NSMutableIndexSet indexSet];
        for (int i = 0; i < 1000; i++)
            [sel addIndex:(NSUInteger)(i * 97)];
        [list selectRowIndexes:sel byExtendingSelection:NO];
        t0 = Now();
        [[list manager] reloadAndRestoreSelections];
        [window displayIfNeeded];
        printf("reload, 1000 rows selected %7.1f ms (%lu still selected)\n", Now() - t0, (unsigned long)[list numberOfSelectedRows]);

        t0 = Now();
        [[list manager] sortRowsUsingColumn:0 ascending:NO];
        [window displayIfNeeded];
        printf("header sort                %7.1f ms\n", Now() - t0);

        t0 = Now();
        w.LVSelectAll(kList);
        [window displayIfNeeded];
        printf("select all                 %7.1f ms (%d selected)\n", Now() - t0, w.LVGetSelCount(kList));
        w.LVSelectNone(kList);
        Settle(window);

        NSClipView* clip = [[list enclosingScrollView] contentView];
        CGFloat line = [list rowHeight] + [list intercellSpacing].height;
        Steps* current = nullptr;
        auto step = [&](CGFloat dy) {
            long before = gFieldsDrawn;
            double s = Now();
            NSPoint p = [clip bounds].origin;
            p.y += dy;
            [clip scrollToPoint:[clip constrainScrollPoint:p]];
            [[list enclosingScrollView] reflectScrolledClipView:clip];
            [window displayIfNeeded];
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
        printf("hosted rows in place       %lu\n", (unsigned long)[list lpHostedRowCount]);
        w.LVDestroy(kList);
        w.DestroyCommon();
    }
    return 0;
}
