#include "GuiTestWindow.h"

#import "LPlatformApplication.h"

void GuiTestStartApplication()
{
    static bool started = false;
    if (started) return;
    started = true;
    @autoreleasepool {
        LCocoaBackEndLinkAll();
        [LPlatformApplication sharedApplication];
        [NSApp finishLaunching];
    }
}

bool GuiTestWindow::Create(int w, int h)
{
    return CreateCocoaWindow(w, h, NSTitledWindowMask | NSClosableWindowMask | NSResizableWindowMask | NSMiniaturizableWindowMask,
                             false, nil);
}

void GuiTestWindow::InitDialog()
{
    initDialogCount++;
    if (onInitDialog) onInitDialog(*this);
}

void GuiTestWindow::Command(int id, int code)
{
    commands.push_back({id, code});
    if (onCommand) onCommand(*this, id);
    LWindow::Command(id, code);
}

void GuiTestWindow::EvTimer(int id)
{
    timers.push_back(id);
    if (onTimer) onTimer(*this, id);
}

void GuiTestWindow::EvInterWinMessage(int id, long data1, long data2)
{
    (void)data2;
    messageOnMainThread = [NSThread isMainThread];
    messages.push_back(id * 1000 + data1);
}

bool GuiTestWindow::Received(int id) const
{
    for (const auto& c : commands)
        if (c.id == id) return true;
    return false;
}
