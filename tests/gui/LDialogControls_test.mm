// Under Xvfb: a dialog with every control, driven by xdotool as a user would: clicks, typing,
// Return and Escape, picks from lists, links, tips; and the controls' get/set by id.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>
#include <objc/runtime.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#import "cocoa/LCocoaButtonImpl.h"
#import "cocoa/LCocoaComboBoxImpl.h"
#import "cocoa/LCocoaProgressBarImpl.h"
#import "cocoa/LCocoaPullDownListImpl.h"
#import "cocoa/LCocoaTooltipImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "cocoa/LNumberValueFormatter.h"
#include "gui/LControlFlags.h"
#include "gui/support/GuiTestWindow.h"
#include "support/GuiEventPump.h"

namespace {

enum {
    kName = 1,
    kEntry = 2,
    kNumber = 3,
    kPassword = 4,
    kFiltered = 5,
    kPasteField = 6,
    kCheck = 7,
    kGroup = 8,
    kRadioA = 9,
    kRadioB = 10,
    kSecurity = 11,
    kFolder = 12,
    kBar = 13,
    kLinkWeb = 14,
    kLinkFile = 15,
    kLinkCommand = 16,
    kPress = 17,
    kDisabled = 18,
    kPlain = 19,
    kLine = 20,
    kPressCommand = 70,
    kPasteCommand = 60,
    kDropDown = 80,
    kDropDownClosed = 81,
};

bool NoLetterX(LWindow&, const char* text) { return strchr(text, 'x') == nullptr; }

// Records commands and refreshes in one trace: a command as its id, a refresh as 0.
class DialogWindow : public GuiTestWindow {
public:
    std::vector<int> trace;
    void EnableControls() override
    {
        GuiTestWindow::EnableControls();
        trace.push_back(0);
    }
    // Records only (the default command handling would close the dialog on OK).
    void Command(int id, int code) override
    {
        trace.push_back(id);
        commands.push_back({id, code});
    }
    std::vector<int> CommandsOnly() const
    {
        std::vector<int> out;
        for (int t : trace)
            if (t != 0) out.push_back(t);
        return out;
    }
};

void BuildDialog(GuiTestWindow& base)
{
    LWindow& w = base;
    LStaticFlags sflags;
    w.AddStatic(kName, "Site name:", sflags, 10, 12, 80, 20);
    LInputFlags plain;
    w.AddInput(kEntry, plain, 100, 10, 200);
    LInputFlags number;
    number.numberOnly = 1;
    w.AddInput(kNumber, number, 100, 40, 200);
    LInputFlags password;
    password.password = 1;
    w.AddInput(kPassword, password, 100, 70, 200);
    w.AddInput(kFiltered, plain, 100, 100, 200);
    w.HandleEditControlFilter(kFiltered, NoLetterX);
    w.AddInput(kPasteField, plain, 100, 130, 200);
    w.HandleEditTextPaste(kPasteField, kPasteCommand);
    w.AddCheckBox(kCheck, "Passive mode", 10, 160, 200, 22);
    w.AddGroup(kGroup, "Transfer", 320, 10, 260, 90);
    w.AddRadioButton(kRadioA, "Binary", 335, 35, 200, 22);
    w.AddRadioButton(kRadioB, "ASCII", 335, 62, 200, 22);
    w.AddPullDownList(kSecurity, 320, 115, 260, 21);
    w.PDLAddString(kSecurity, "Use standard FTP");
    w.PDLAddString(kSecurity, "Use explict SSL/TLS FTP");
    w.PDLAddString(kSecurity, "Use implicit SSL/TLS FTP");
    w.PDLSetCurSel(kSecurity, 0);
    [w.GetControlHandle(kSecurity) setCommandId:kDropDown forKey:&keyCmdPDLDropDown];
    [w.GetControlHandle(kSecurity) setCommandId:kDropDownClosed forKey:&keyCmdPDLDropDownClosed];
    w.AddComboBoxExtend(kFolder);
    w.MoveControlPixels(kFolder, 320, 150, 260, 26);
    w.CBPromptSet(kFolder, "Not Connected");
    w.AddProgressBar(kBar, 320, 195, 260);
    w.AddHyperLink(kLinkWeb, "Web site", "http://127.0.0.1:9/ravelin", 10, 200, 150, 20);
    w.AddHyperLink(kLinkFile, "Local file", "file:///etc/passwd", 10, 225, 150, 20);
    w.AddHyperLink(kLinkCommand, "Show log", "", 10, 250, 150, 20);
    w.AddPushButton(kPress, "Hold", 10, 290, 100, 21);
    [(LCocoaButtonImpl*)w.GetControlHandle(kPress) setCommandDown:kPressCommand];
    w.AddPushButton(kDisabled, "Disabled", 120, 290, 100, 21);
    w.EnableControl(kDisabled, false);
    w.AddPushButton(kPlain, "Plain", 230, 290, 100, 21);
    w.AddHLine(kLine, 10, 330, 570);
    w.AddOk(370, 345, 100);
    w.AddCancel(480, 345, 100);
}

class DialogControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        window.onInitDialog = BuildDialog;
        ASSERT_TRUE(window.Create(600, 390));
        window.InitCommon(kLCocoaDialogCenterScreen, true);
        [window.cocoaWindow makeKeyAndOrderFront:nil];
        GuiPumpUntil([&] { return [window.cocoaWindow isKeyWindow]; }, 3000);
        GuiPumpEvents(300);
        window.trace.clear();
        window.commands.clear();
    }
    void TearDown() override
    {
        window.BubbleTipHide(window.bubbleTip);
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(50);
        [pool drain];
    }
    NSView* View(int id) { return window.GetControlHandle(id); }
    bool Click(int id) { return GuiClickView(View(id)); }
    // Types text with xdotool into whatever has the keyboard focus.
    bool Type(const char* text)
    {
        const char* argv[] = {"xdotool", "type", "--delay", "60", text, nullptr};
        return GuiWaitProcessPumping(GuiSpawn(argv)) == 0;
    }
    void FocusField(int id)
    {
        ASSERT_TRUE(Click(id));
        GuiPumpUntil([&] { return window.IsControlFocus(id); }, 2000);
        ASSERT_TRUE(window.IsControlFocus(id));
    }
    std::string Text(int id)
    {
        char buf[260];
        window.GetText(id, buf);
        return buf;
    }
    NSAutoreleasePool* pool = nil;
    DialogWindow window;
};

TEST_F(DialogControlsTest, ClickRefreshesAtThePressThenSendsItsIdOnce)
{
    ASSERT_TRUE(Click(kPlain));
    GuiPumpUntil([&] { return window.Received(kPlain); }, 2000);
    // The press (no press command) refreshes; the click sends the id, then refreshes.
    EXPECT_EQ((std::vector<int>{0, kPlain, 0}), window.trace);
    EXPECT_EQ(0, window.commands[0].code);
    EXPECT_TRUE(TakeScreenshot("dialog-controls"));
}

TEST_F(DialogControlsTest, PressCommandAtDownClickAtReleaseOutside)
{
    NSPoint p = GuiScreenCentre(View(kPress));
    char x[16], y[16], x2[16], y2[16];
    snprintf(x, sizeof x, "%d", (int)p.x);
    snprintf(y, sizeof y, "%d", (int)p.y);
    snprintf(x2, sizeof x2, "%d", (int)p.x);
    snprintf(y2, sizeof y2, "%d", (int)p.y + 80);
    const char* argv[] = {"xdotool", "mousemove", x, y, "sleep", "0.2", "mousedown", "1", "sleep", "0.3",
                          "mousemove", x2, y2, "sleep", "0.3", "mouseup", "1", nullptr};
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv)));
    GuiPumpUntil([&] { return window.Received(kPress); }, 2000);
    EXPECT_EQ((std::vector<int>{kPressCommand, kPress}), window.CommandsOnly());
}

TEST_F(DialogControlsTest, DisabledButtonSendsNothing)
{
    ASSERT_TRUE(Click(kDisabled));
    GuiPumpEvents(300);
    EXPECT_TRUE(window.commands.empty());
}

TEST_F(DialogControlsTest, ReturnIsOkAndEscapeIsCancel)
{
    ASSERT_TRUE(Click(kName));  // the window manager gives the keyboard to a clicked window
    [window.cocoaWindow makeFirstResponder:window.cocoaWindow];
    ASSERT_TRUE(GuiPressKey("Return"));
    GuiPumpUntil([&] { return window.Received('ok  '); }, 2000);
    EXPECT_TRUE(window.Received('ok  '));
    ASSERT_TRUE(GuiPressKey("Escape"));
    GuiPumpUntil([&] { return window.Received('not!'); }, 2000);
    EXPECT_TRUE(window.Received('not!'));
    EXPECT_EQ(2u, window.commands.size());  // each key once
}

// A user typing into a single-line field and pressing Return expects the default button.
TEST_F(DialogControlsTest, ReturnInATextFieldPressesOk)
{
    for (int id : {kEntry, kNumber, kPassword}) {
        FocusField(id);
        window.commands.clear();
        ASSERT_TRUE(Type("21"));
        ASSERT_TRUE(GuiPressKey("Return"));
        GuiPumpUntil([&] { return window.Received('ok  '); }, 2000);
        EXPECT_TRUE(window.Received('ok  ')) << id;
        EXPECT_EQ(1, std::count_if(window.commands.begin(), window.commands.end(),
                                   [](const auto& c) { return c.id == 'ok  '; }))
            << id;
        EXPECT_EQ("21", Text(id)) << id;  // Return adds nothing to the text
    }
}

TEST_F(DialogControlsTest, RadiosAfterAGroupBoxFormOneGroup)
{
    ASSERT_TRUE(Click(kRadioA));
    GuiPumpUntil([&] { return window.GetRadioCheck(kRadioA); }, 2000);
    EXPECT_TRUE(window.GetRadioCheck(kRadioA));
    ASSERT_TRUE(Click(kRadioB));
    GuiPumpUntil([&] { return window.GetRadioCheck(kRadioB); }, 2000);
    EXPECT_TRUE(window.GetRadioCheck(kRadioB));
    EXPECT_FALSE(window.GetRadioCheck(kRadioA));
    EXPECT_EQ([View(kRadioA) superview], [View(kRadioB) superview]);
    EXPECT_TRUE(window.Received(kRadioA));
    EXPECT_TRUE(window.Received(kRadioB));
}

TEST_F(DialogControlsTest, GetAndSetByIdRoundTripEveryControl)
{
    for (int id : {kEntry, kNumber, kPassword, kFiltered}) {
        window.SetText(id, id == kNumber ? "2121" : "ftp.example.org");
        EXPECT_EQ(id == kNumber ? "2121" : "ftp.example.org", Text(id)) << id;
    }
    window.SetCheck(kCheck, true);
    EXPECT_TRUE(window.GetCheck(kCheck));
    window.SetRadioCheck(kRadioB, true);
    EXPECT_TRUE(window.GetRadioCheck(kRadioB));
    window.PDLSetCurSel(kSecurity, 2);
    EXPECT_EQ(2, window.PDLGetCurSel(kSecurity));
    EXPECT_STREQ("Use implicit SSL/TLS FTP", [[[(NSPopUpButton*)View(kSecurity) itemAtIndex:0] title] UTF8String]);
    window.CBSetText(kFolder, "/pub");
    char buf[260];
    EXPECT_STREQ("/pub", window.CBGetText(kFolder, buf));
    window.SetStaticText(kName, "Host:");
    window.GetStaticText(kName, buf);
    EXPECT_STREQ("Host:", buf);
    window.SetButtonText(kPlain, "Connect");
    window.GetStaticText(kPlain, buf);  // a button answers its title
    EXPECT_STREQ("Connect", buf);
    window.GetStaticText(kCheck, buf);
    EXPECT_STREQ("Passive mode", buf);
    window.PBSetProgress(kBar, 0.5);
    EXPECT_DOUBLE_EQ(50.0, [(NSProgressIndicator*)View(kBar) doubleValue]);
    // Wrong kinds leave things alone and answer empty.
    window.GetStaticText(kEntry, buf);
    EXPECT_STREQ("", buf);
    EXPECT_EQ(-1, window.PDLGetCurSel(kFolder));
    EXPECT_EQ(-1, window.CBAddString(kSecurity, "x"));
}

TEST_F(DialogControlsTest, LetterInNumberFieldIsRefusedWithABubble)
{
    FocusField(kNumber);
    ASSERT_TRUE(Type("1a"));
    GuiPumpUntil([&] { return window.bubbleTip.control != nullptr; }, 2000);
    EXPECT_EQ("1", std::string([[[(NSTextField*)View(kNumber) currentEditor] string] UTF8String]));
    ASSERT_EQ(View(kNumber), window.bubbleTip.control);
    LCocoaTooltipImpl* tip = window.bubbleTip.tipView;
    EXPECT_STREQ("You can only type a number here.", [[tip text] UTF8String]);
    EXPECT_TRUE([tip isVisible]);
    // The bubble points at the field: its top edge at the field's bottom, centred below it.
    NSRect field = [window.cocoaWindow convertRectToScreen:[View(kNumber) convertRect:[View(kNumber) bounds] toView:nil]];
    EXPECT_NEAR(NSMinY(field), NSMaxY([tip frame]), 1.0);
    EXPECT_NEAR(NSMidX(field), NSMidX([tip frame]), 1.0);
    GuiPumpEvents(300);
    EXPECT_TRUE(TakeScreenshot("dialog-number-bubble"));
    // Typing on in the same field keeps its bubble; a click elsewhere hides it.
    ASSERT_TRUE(Type("2"));
    GuiPumpEvents(200);
    EXPECT_EQ("12", std::string([[[(NSTextField*)View(kNumber) currentEditor] string] UTF8String]));
    EXPECT_TRUE([tip isVisible]);
    ASSERT_TRUE(Click(kName));
    GuiPumpUntil([&] { return ![tip isVisible]; }, 2000);
    EXPECT_FALSE([tip isVisible]);
}

TEST_F(DialogControlsTest, RefusingFilterKeepsTheOldText)
{
    FocusField(kFiltered);
    ASSERT_TRUE(Type("abxc"));
    GuiPumpEvents(200);
    EXPECT_EQ("abc", std::string([[[(NSTextField*)View(kFiltered) currentEditor] string] UTF8String]));
}

TEST_F(DialogControlsTest, TypingSendsTheIdAndTabMovesTheFocus)
{
    FocusField(kEntry);
    window.trace.clear();
    window.commands.clear();
    ASSERT_TRUE(Type("q"));
    GuiPumpUntil([&] { return window.Received(kEntry); }, 2000);
    EXPECT_EQ((std::vector<int>{kEntry}), window.CommandsOnly());
    ASSERT_TRUE(GuiPressKey("Tab"));
    GuiPumpUntil([&] { return !window.IsControlFocus(kEntry); }, 2000);
    EXPECT_FALSE(window.IsControlFocus(kEntry));
    EXPECT_EQ("q", Text(kEntry));  // no tab character
    NSView* focus = LMacWindow::GetFocus();
    EXPECT_TRUE(focus != nil && focus != View(kEntry));
}

TEST_F(DialogControlsTest, PasteWithAPasteCommandSendsItAndLeavesTheText)
{
    window.SetText(kPasteField, "kept");
    FocusField(kPasteField);
    window.commands.clear();
    [NSApp sendAction:@selector(paste:) to:nil from:nil];
    GuiPumpEvents(100);
    EXPECT_TRUE(window.Received(kPasteCommand));
    EXPECT_EQ("kept", std::string([[[(NSTextField*)View(kPasteField) currentEditor] string] UTF8String]));
}

}  // namespace

// Releases the held mouse button over the choice at index once the pull-down's menu is open
// on screen (the menu runs its own tracking loop inside the button's mouse-down).
@interface LTestMenuPicker : NSObject {
@public
    NSPopUpButton* list;
    int index;
    BOOL clicked;
    pid_t pid;
}
- (void)tick:(NSTimer*)t;
@end

@implementation LTestMenuPicker
- (void)tick:(NSTimer*)t
{
    if (clicked) return;
    NSMenu* menu = [list menu];
    NSWindow* menuWindow = [[menu menuRepresentation] window];
    if (![menuWindow isVisible]) return;
    NSInteger position = [list indexOfItemWithTag:index];
    id rep = [menu menuRepresentation];
    NSRect r = [rep rectOfItemAtIndex:position];
    NSRect screen = [menuWindow convertRectToScreen:[rep convertRect:r toView:nil]];
    int x = (int)NSMidX(screen), y = (int)([[NSScreen mainScreen] frame].size.height - NSMidY(screen));
    clicked = YES;
    [t invalidate];
    // The button is still held: drag to the choice and release there.
    char xs[16], ys[16];
    snprintf(xs, sizeof xs, "%d", x);
    snprintf(ys, sizeof ys, "%d", y);
    const char* argv[] = {"xdotool", "mousemove", xs, ys, "sleep", "0.3", "mouseup", "1", nullptr};
    pid = GuiSpawn(argv);
}
@end

namespace {

TEST_F(DialogControlsTest, PullDownPickSendsOneCommandBetweenTheDropDownKeys)
{
    LTestMenuPicker* picker = [[LTestMenuPicker alloc] init];
    picker->list = (NSPopUpButton*)View(kSecurity);
    picker->index = 1;
    NSTimer* timer = [NSTimer timerWithTimeInterval:0.1 target:picker selector:@selector(tick:) userInfo:nil repeats:YES];
    for (NSString* mode in LPlatformRunLoopModes())
        [[NSRunLoop currentRunLoop] addTimer:timer forMode:mode];
    NSPoint p = GuiScreenCentre(View(kSecurity));
    char x[16], y[16];
    snprintf(x, sizeof x, "%d", (int)p.x);
    snprintf(y, sizeof y, "%d", (int)p.y);
    const char* press[] = {"xdotool", "mousemove", x, y, "sleep", "0.2", "mousedown", "1", nullptr};
    pid_t pressing = GuiSpawn(press);
    ASSERT_GT(pressing, 0);
    GuiPumpUntil([&] { return window.Received(kDropDownClosed); }, 8000);
    [timer invalidate];
    EXPECT_EQ(0, GuiWaitProcess(pressing, 5000));
    EXPECT_TRUE(picker->clicked);
    if (picker->clicked) EXPECT_EQ(0, GuiWaitProcessPumping(picker->pid, 5000));
    [picker release];
    EXPECT_EQ((std::vector<int>{kDropDown, kSecurity, kDropDownClosed}), window.CommandsOnly());
    EXPECT_EQ(1, window.PDLGetCurSel(kSecurity));
    EXPECT_STREQ("Use explict SSL/TLS FTP", [[[(NSPopUpButton*)View(kSecurity) itemAtIndex:0] title] UTF8String]);
    EXPECT_EQ(NSOnState, [[(NSPopUpButton*)View(kSecurity) itemAtIndex:2] state]);
    EXPECT_EQ(NSOffState, [[(NSPopUpButton*)View(kSecurity) itemAtIndex:1] state]);
}

TEST_F(DialogControlsTest, ComboEditAddsHistory)
{
    LCocoaComboBoxImpl* box = (LCocoaComboBoxImpl*)View(kFolder);
    NSRect b = [box bounds];
    NSRect r = [window.cocoaWindow convertRectToScreen:[box convertRect:NSMakeRect(10, 0, 40, b.size.height) toView:nil]];
    int x = (int)NSMidX(r), y = (int)([[NSScreen mainScreen] frame].size.height - NSMidY(r));
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartClick(x, y)));
    GuiPumpUntil([&] { return window.IsControlFocus(kFolder); }, 2000);
    ASSERT_TRUE(Type("/pub/incoming"));
    ASSERT_TRUE(GuiPressKey("Tab"));
    GuiPumpUntil([&] { return window.CBGetCount(kFolder) == 1; }, 2000);
    char buf[260];
    EXPECT_EQ(1, window.CBGetCount(kFolder));
    EXPECT_STREQ("/pub/incoming", window.CBGetItemText(kFolder, 0, buf));
    EXPECT_EQ(0, window.CBFindString(kFolder, "/pub/incoming"));
}

TEST_F(DialogControlsTest, LinksOpenOnlyWebAddressesThroughXdgOpen)
{
    char dir[] = "/tmp/ravelin-xdg-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string record = std::string(dir) + "/opened";
    std::string script = std::string(dir) + "/xdg-open";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"${0%/*}/opened\"\n";  // record, beside the script
    }
    chmod(script.c_str(), 0755);
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (std::string(dir) + ":" + oldPath).c_str(), 1);
    auto opened = [&] {
        std::ifstream in(record);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    ASSERT_TRUE(Click(kLinkWeb));
    GuiPumpUntil([&] { return !opened().empty(); }, 3000);
    EXPECT_EQ("http://127.0.0.1:9/ravelin\n", opened());
    ASSERT_TRUE(Click(kLinkFile));
    ASSERT_TRUE(Click(kLinkCommand));
    GuiPumpUntil([&] { return window.Received(kLinkCommand); }, 2000);
    GuiPumpEvents(500);
    EXPECT_EQ("http://127.0.0.1:9/ravelin\n", opened());  // the file: link ran nothing
    EXPECT_EQ((std::vector<int>{kLinkCommand}), window.CommandsOnly());
    setenv("PATH", oldPath.c_str(), 1);
    unlink(record.c_str());
    unlink(script.c_str());
    rmdir(dir);
}

int gAnimateSteps = 0;
IMP gAnimateSuper = nullptr;
void CountingAnimate(id self, SEL sel, id sender)
{
    gAnimateSteps++;
    ((void (*)(id, SEL, id))gAnimateSuper)(self, sel, sender);
}

TEST_F(DialogControlsTest, IndeterminateBarMovesInAModalSession)
{
    gAnimateSuper = method_getImplementation(class_getInstanceMethod([LCocoaProgressBarImpl class], @selector(animate:)));
    class_replaceMethod([LCocoaProgressBarImpl class], @selector(animate:), (IMP)CountingAnimate, "v@:@");
    window.PBSetProgressIndeterminateOn(kBar);
    gAnimateSteps = 0;
    NSModalSession session = [NSApp beginModalSessionForWindow:window.cocoaWindow];
    uint64_t due = LPlatformMonotonicMilliseconds() + 1000;
    while (LPlatformMonotonicMilliseconds() < due) {
        [NSApp runModalSession:session];
        usleep(10000);
    }
    [NSApp endModalSession:session];
    EXPECT_GE(gAnimateSteps, 3);
    window.PBSetProgressIndeterminateOff(kBar);
    int after = gAnimateSteps;
    GuiPumpEvents(400);
    EXPECT_EQ(after, gAnimateSteps);  // stopped
}

TEST_F(DialogControlsTest, BubbleHidesOnAClickAndOnResignKey)
{
    window.BubbleTipShow(window.bubbleTip, kEntry, "Enter the server name.", 0, nullptr);
    LCocoaTooltipImpl* tip = window.bubbleTip.tipView;
    ASSERT_TRUE([tip isVisible]);
    ASSERT_TRUE(Click(kPlain));
    GuiPumpUntil([&] { return ![tip isVisible]; }, 2000);
    EXPECT_FALSE([tip isVisible]);

    window.BubbleTipShow(window.bubbleTip, kEntry, "Enter the server name.", 0, nullptr);
    ASSERT_TRUE([tip isVisible]);
    NSWindow* other = [[NSWindow alloc] initWithContentRect:NSMakeRect(50, 50, 200, 100)
                                                  styleMask:NSTitledWindowMask
                                                    backing:NSBackingStoreBuffered
                                                      defer:NO];
    [other setReleasedWhenClosed:NO];
    [other makeKeyAndOrderFront:nil];
    GuiPumpUntil([&] { return ![tip isVisible]; }, 3000);
    EXPECT_FALSE([tip isVisible]);
    [other close];
    [other release];

    // No control with the id: the bubble stays hidden, and a later move does nothing.
    window.BubbleTipShow(window.bubbleTip, 999, "nowhere", 0, nullptr);
    EXPECT_FALSE([tip isVisible]);
    window.BubbleTipMove(window.bubbleTip);
    EXPECT_FALSE([tip isVisible]);
}

TEST_F(DialogControlsTest, BubbleHidesByItselfAfterTenSeconds)
{
    window.BubbleTipShow(window.bubbleTip, kEntry, "Enter the server name.", 0, nullptr);
    LCocoaTooltipImpl* tip = window.bubbleTip.tipView;
    ASSERT_TRUE([tip isVisible]);
    GuiPumpEvents(9000);
    EXPECT_TRUE([tip isVisible]);
    GuiPumpUntil([&] { return ![tip isVisible]; }, 2500);
    EXPECT_FALSE([tip isVisible]);
}

}  // namespace

namespace {

TEST_F(DialogControlsTest, TrackableTipFollowsAClientPoint)
{
    LMacWindow::TrackableTip tip;
    window.TrackableTipShowDialog(tip, 0, "Drop here", 100, 50, nullptr);
    ASSERT_TRUE(tip.tipView != nil);
    EXPECT_TRUE([tip.tipView isVisible]);
    // The tip's top-left corner is the point: place 0, below and to the right.
    NSPoint inWindow = [window.contentView convertPoint:NSMakePoint(100, 50) toView:nil];
    NSRect onScreen = [window.cocoaWindow convertRectToScreen:NSMakeRect(inWindow.x, inWindow.y, 0, 0)];
    EXPECT_NEAR(onScreen.origin.x, NSMinX([tip.tipView frame]), 1.0);
    EXPECT_NEAR(onScreen.origin.y, NSMaxY([tip.tipView frame]), 1.0);
    EXPECT_STREQ("Drop here", [[tip.tipView text] UTF8String]);
    GuiPumpEvents(200);
    GuiPumpEvents(200);
    EXPECT_TRUE(TakeScreenshot("dialog-trackable-tip"));
    window.TrackableTipMove(tip, 400, 300);
    EXPECT_NEAR(400, NSMinX([tip.tipView frame]), 1.0);
    window.ShowWindow(false);
    window.TrackableTipMove(tip, 410, 300);  // a hidden window hides its tip
    EXPECT_FALSE([tip.tipView isVisible]);
    LMacWindow::TrackableTipRelease(tip);
    EXPECT_EQ(nil, tip.tipView);
}

}  // namespace
