#import "CocoaToolbarTestWindow.h"

#import "CocoaTestSupport.h"
#import "LPlatformMainQueue.h"
#import "cocoa/LMacWindowManager.h"

ToolbarTestWindow::~ToolbarTestWindow()
{
    if (windowManager) [windowManager setResizableHandler:nullptr];
}

@interface ToolbarTestNudge : NSObject
+ (void)nudge:(NSTimer*)timer;
@end
@implementation ToolbarTestNudge
+ (void)nudge:(NSTimer*)timer
{
}
@end

bool ToolbarTestWindow::Create(int w, int h)
{
    CocoaTestEnsureApp();
    // As the program's application object does (LPlatformApplication): the run loop turns now
    // and then, so a button's mouse tracking takes X events that drawing read ahead.
    static NSTimer* nudge = nil;
    if (nudge == nil) {
        nudge = [[NSTimer timerWithTimeInterval:0.05
                                         target:[ToolbarTestNudge class]
                                       selector:@selector(nudge:)
                                       userInfo:nil
                                        repeats:YES] retain];
        for (NSString* mode in LPlatformRunLoopModes())
            [[NSRunLoop currentRunLoop] addTimer:nudge forMode:mode];
    }
    if (!CreateCocoaWindow(w, h, NSTitledWindowMask | NSClosableWindowMask | NSResizableWindowMask, false, nil))
        return false;
    LResizable::pWindow = this;
    [windowManager setResizableHandler:this];
    bInitialised = true;
    bTopLevel = true;
    [cocoaWindow makeKeyAndOrderFront:nil];
    CocoaTestPumpUntil([&] { return [cocoaWindow isVisible] != NO; }, 3);
    CocoaTestPump(0.2);
    return true;
}

void ToolbarTestWindow::Command(int id, int code)
{
    commands.push_back(std::make_pair(id, code));
    NSResponder* r = [cocoaWindow firstResponder];
    responders.push_back(r ? [NSStringFromClass([r class]) UTF8String] : "");
}

bool ToolbarTestWindow::LayoutControls(int, int)
{
    layoutToolbarHeights.push_back(LToolBar::GetToolBarHeight(contentView));
    return true;
}

bool ToolbarTestClick(int x, int y)
{
    std::string sx = std::to_string(x), sy = std::to_string(y);
    const char* argv[] = {"xdotool", "mousemove", sx.c_str(), sy.c_str(), "sleep", "0.2", "mousedown", "1", "sleep", "0.1", "mouseup", "1", nullptr};
    bool ok = CocoaTestRun(argv);
    CocoaTestPump(0.3);
    return ok;
}

bool ToolbarTestDrag(int x, int y, int mx, int my, int x2, int y2)
{
    std::string a = std::to_string(x), b = std::to_string(y), c = std::to_string(mx), d = std::to_string(my),
                e = std::to_string(x2), f = std::to_string(y2);
    const char* argv[] = {"xdotool", "mousemove", a.c_str(), b.c_str(), "sleep", "0.2", "mousedown", "1",
                          "sleep", "0.2", "mousemove", c.c_str(), d.c_str(), "sleep", "0.2", "mousemove",
                          e.c_str(), f.c_str(), "sleep", "0.2", "mouseup", "1", nullptr};
    bool ok = CocoaTestRun(argv);
    CocoaTestPump(0.3);
    return ok;
}

void ToolbarTestPoint(NSView* view, double x, double y, int& sx, int& sy)
{
    CocoaTestViewScreenPoint(view, NSMakePoint(x, y), sx, sy);
}
