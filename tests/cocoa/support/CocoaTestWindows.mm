#import "CocoaTestWindows.h"

#import "CocoaTestSupport.h"

bool RecordingWindow::Create(int w, int h, bool panel)
{
    CocoaTestEnsureApp();
    return CreateCocoaWindow(w, h, NSTitledWindowMask | NSClosableWindowMask | NSResizableWindowMask, panel, nil);
}

void RecordingWindow::Show()
{
    [cocoaWindow makeKeyAndOrderFront:nil];
    CocoaTestPumpUntil([&] { return [cocoaWindow isVisible] != NO; }, 3);
    CocoaTestPump(0.2);
}

void RecordingWindow::Command(int cmd, int code)
{
    commands.push_back(std::make_pair(cmd, code));
    if (cmd != actionOn) return;
    if (action == kHide) [cocoaWindow orderOut:nil];
    if (action == kDestroy) DestroyCommon();
}
