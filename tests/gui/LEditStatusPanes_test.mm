// Under Xvfb: a window with edit views (a comment field, a one-line field, digits-only and
// upper-case views), the log pane and a status bar, typed into and clicked with xdotool as a
// user would, and read back through the window object.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#import "cocoa/LCocoaEditViewImpl.h"
#import "cocoa/LCocoaViewCategory.h"
#import "LPlatformDoubleClick.h"
#include "foundation/LLog.h"
#include "gui/LControlFlags.h"
#include "gui/LStatusBar.h"
#include "gui/LStatusWindow.h"
#include "gui/support/GuiTestFocus.h"
#include "net/LFileTransferProtocol.h"
#include "net/LFtpJobs.h"
#include "gui/support/GuiTestWindow.h"
#include "support/FtpTestServer.h"
#include "support/GuiEventPump.h"
#include "support/GuiPasteboardServer.h"
#include "support/TestFileTree.h"

namespace {

enum {
    kComment = 10,
    kSingle = 11,
    kDigits = 12,
    kUpper = 13,
    kLog = 14,
    kMaximumCommand = 90,
    kRightClickCommand = 91,
    kClickCommand = 92,
    kDoubleClickCommand = 93,
    kPartCommand = 95,
};

class PaneWindow : public GuiTestWindow {
public:
    // Records only, with the time of arrival.
    void Command(int id, int code) override
    {
        commands.push_back({id, code});
        times.push_back(LPlatformMonotonicMilliseconds());
    }
    std::vector<uint64_t> times;
    int Count(int id) const
    {
        int n = 0;
        for (const auto& c : commands)
            n += c.id == id;
        return n;
    }
};

void BuildPanes(GuiTestWindow& w)
{
    LEditFlags comment;
    comment.border = 1;
    comment.vertScroll = 1;
    w.AddEdit(kComment, comment, 10, 10, 300, 100);
    LEditFlags single;
    single.singleLine = 1;
    single.border = 1;
    w.AddEdit(kSingle, single, 10, 120, 300, 24);
    LEditFlags digits;
    digits.digitsOnly = 1;
    digits.border = 1;
    w.AddEdit(kDigits, digits, 10, 155, 145, 50);
    LEditFlags upper;
    upper.upperCase = 1;
    upper.border = 1;
    w.AddEdit(kUpper, upper, 165, 155, 145, 50);
    w.AddStatusWindow(kLog);
    w.MoveControlPixels(kLog, 320, 10, 310, 195);
}

class EditStatusPanesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Before anything touches a pasteboard: the text's Cut and Paste use it.
        pasteboard = new GuiPasteboardServer;
        std::string error;
        pasteboardError = pasteboard->Start(&error) ? "" : error;
        GuiTestStartApplication();
    }
    static void TearDownTestSuite()
    {
        delete pasteboard;
        pasteboard = nullptr;
    }
    static inline GuiPasteboardServer* pasteboard = nullptr;
    static inline std::string pasteboardError;
    void SetUp() override
    {
        pool = [[NSAutoreleasePool alloc] init];
        char pattern[] = "/tmp/edit-panes-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        logFolder = pattern;
        gLLog.SetFolder(logFolder.c_str());
        window.onInitDialog = BuildPanes;
        ASSERT_TRUE(window.Create(640, 300));
        window.InitCommon(kLCocoaDialogCenterScreen, true);
        [window.cocoaWindow makeKeyAndOrderFront:nil];
        GuiActivateWindow(window.cocoaWindow);
        ASSERT_TRUE(GuiWaitKeyFocus(window.cocoaWindow)) << GuiDescribeXFocus();
        GuiPumpEvents(200);
        window.commands.clear();
    }
    void TearDown() override
    {
        if (window.contentView) window.DestroyCommon();
        GuiPumpEvents(50);
        gLLog.SetFolder("");
        EXPECT_TRUE(TestRemoveTree(logFolder)) << logFolder;
        [pool drain];
    }
    LCocoaEditViewImpl* Edit(int id) { return (LCocoaEditViewImpl*)window.ControlGetRealControlHandle(id); }
    std::string Text(int id)
    {
        char buf[260];
        window.GetText(id, buf);
        return buf;
    }
    bool Type(const char* text)
    {
        const char* argv[] = {"xdotool", "type", "--delay", "60", text, nullptr};
        return GuiWaitProcessPumping(GuiSpawn(argv)) == 0;
    }
    // A click on the view's centre, then waits until the view holds the keyboard focus.
    void Focus(int id)
    {
        ASSERT_TRUE(GuiClickView(Edit(id)));
        GuiPumpUntil([&] { return window.IsControlFocus(id); }, 2000);
        ASSERT_TRUE(window.IsControlFocus(id));
        GuiPumpEvents(600);  // the deferred single-click report
        window.commands.clear();
    }
    NSAutoreleasePool* pool = nil;
    PaneWindow window;
    std::string logFolder;
};

TEST_F(EditStatusPanesTest, TypingIntoTheFocusedFieldReportsEachChangeWithItsId)
{
    window.SetText(kLog, "set by the program");  // an unfocused read-only pane reports nothing
    EXPECT_TRUE(window.commands.empty());
    Focus(kComment);
    ASSERT_TRUE(Type("ab c"));
    GuiPumpUntil([&] { return Text(kComment) == "ab c"; }, 2000);
    EXPECT_EQ("ab c", Text(kComment));
    EXPECT_EQ(4, window.Count(kComment));  // no command registered: the control id, once per change
    EXPECT_TRUE([Edit(kComment) isTextChanged]);
    [Edit(kComment) setCommandId:77 forKey:&keyCmdTextChanged];
    ASSERT_TRUE(GuiPressKey("Return"));  // a multi-line view takes the line break
    GuiPumpUntil([&] { return window.Count(77) == 1; }, 2000);
    EXPECT_EQ("ab c\n", Text(kComment));
    EXPECT_EQ(1, window.Count(77));
    EXPECT_EQ(4, window.Count(kComment));
    window.SetText(kComment, "replaced");  // set into the focused view: one report
    EXPECT_EQ(2, window.Count(77));
}

TEST_F(EditStatusPanesTest, MaximumLengthTakesTheLastCharacterAndRefusesTheNext)
{
    window.SetTextLimit(kSingle, 5);
    [Edit(kSingle) setCommandId:kMaximumCommand forKey:&keyCmdTextMaximumLength];
    window.SetText(kSingle, "abcd");
    Focus(kSingle);
    [Edit(kSingle) setSelectedRange:NSMakeRange(4, 0)];
    ASSERT_TRUE(Type("ef"));
    GuiPumpUntil([&] { return window.Count(kMaximumCommand) == 1; }, 2000);
    EXPECT_EQ("abcde", Text(kSingle));
    EXPECT_EQ(1, window.Count(kMaximumCommand));
    // Three characters over two selected ones in a four-character text make five: allowed.
    window.SetText(kSingle, "abcd");
    [Edit(kSingle) setSelectedRange:NSMakeRange(1, 2)];
    [Edit(kSingle) insertText:@"XYZ"];
    EXPECT_EQ("aXYZd", Text(kSingle));
    EXPECT_EQ(1, window.Count(kMaximumCommand));
}

TEST_F(EditStatusPanesTest, OneLineViewTakesNoLineBreaksOrTabs)
{
    window.SetText(kSingle, "two\nwords");
    EXPECT_EQ("two words", Text(kSingle));
    Focus(kSingle);
    [Edit(kSingle) setSelectedRange:NSMakeRange(3, 0)];
    ASSERT_TRUE(GuiPressKey("Return"));
    ASSERT_TRUE(GuiPressKey("Tab"));
    GuiPumpEvents(300);
    EXPECT_EQ("two words", Text(kSingle));
    EXPECT_TRUE(window.IsControlFocus(kSingle));  // Tab did not move on either
    [Edit(kSingle) insertText:@"\tand\nmore"];    // pasted breaks become blanks too
    EXPECT_EQ("two and more words", Text(kSingle));
}

TEST_F(EditStatusPanesTest, DigitsOnlyAndUpperCaseConvertWhatIsTypedAndReportIt)
{
    Focus(kDigits);
    ASSERT_TRUE(Type("a1b2"));
    GuiPumpUntil([&] { return Text(kDigits) == "12"; }, 2000);
    EXPECT_EQ("12", Text(kDigits));
    EXPECT_EQ(2, window.Count(kDigits));  // the letters changed nothing and reported nothing
    [Edit(kDigits) insertText:@"x3y4z"];  // a pasted mix keeps its digits
    EXPECT_EQ("1234", Text(kDigits));
    EXPECT_TRUE(NSEqualRanges(NSMakeRange(4, 0), [Edit(kDigits) selectedRange]));
    Focus(kUpper);
    ASSERT_TRUE(Type("ftp"));
    GuiPumpUntil([&] { return Text(kUpper) == "FTP"; }, 2000);
    EXPECT_EQ("FTP", Text(kUpper));
    EXPECT_EQ(3, window.Count(kUpper));  // the converted characters are reported as typed
}

TEST_F(EditStatusPanesTest, DisabledViewTakesNoInput)
{
    window.SetText(kComment, "kept");
    window.EnableControl(kComment, false);
    window.commands.clear();
    EXPECT_FALSE([Edit(kComment) isEnabled]);
    ASSERT_TRUE(GuiClickView(Edit(kComment)));
    GuiPumpEvents(300);
    [window.cocoaWindow makeFirstResponder:Edit(kComment)];
    ASSERT_TRUE(Type("xy"));
    GuiPumpEvents(300);
    EXPECT_EQ("kept", Text(kComment));
    EXPECT_EQ(0, window.Count(kComment));
    window.EnableControl(kComment, true);
    EXPECT_TRUE([Edit(kComment) isEnabled]);
}

TEST_F(EditStatusPanesTest, SelectionIsKeptAcrossFocusChangesWhileItFits)
{
    window.SetText(kComment, "hello world");
    Focus(kComment);
    [Edit(kComment) setSelectedRange:NSMakeRange(6, 5)];
    [window.cocoaWindow makeFirstResponder:Edit(kSingle)];
    EXPECT_TRUE([Edit(kComment) hasSavedSelection]);
    [Edit(kComment) setSelectedRange:NSMakeRange(0, 0)];
    [window.cocoaWindow makeFirstResponder:Edit(kComment)];
    EXPECT_TRUE(NSEqualRanges(NSMakeRange(6, 5), [Edit(kComment) selectedRange]));
    // A caret at 0 comes back too.
    [Edit(kComment) setSelectedRange:NSMakeRange(0, 0)];
    [window.cocoaWindow makeFirstResponder:Edit(kSingle)];
    [Edit(kComment) setSelectedRange:NSMakeRange(11, 0)];
    [window.cocoaWindow makeFirstResponder:Edit(kComment)];
    EXPECT_TRUE(NSEqualRanges(NSMakeRange(0, 0), [Edit(kComment) selectedRange]));
    // A saved selection that no longer fits a shorter text is dropped.
    [Edit(kComment) setSelectedRange:NSMakeRange(6, 5)];
    [window.cocoaWindow makeFirstResponder:Edit(kSingle)];
    window.SetText(kComment, "hi");
    [window.cocoaWindow makeFirstResponder:Edit(kComment)];
    EXPECT_FALSE([Edit(kComment) hasSavedSelection]);
    EXPECT_LE(NSMaxRange([Edit(kComment) selectedRange]), 2u);
}

TEST_F(EditStatusPanesTest, SingleClickReportsAfterTheIntervalDoubleClickAlone)
{
    window.SetText(kComment, "one two three");
    LCocoaEditViewImpl* edit = Edit(kComment);
    [edit setCommandId:kClickCommand forKey:&keyCmdTextClick];
    [edit setCommandId:kDoubleClickCommand forKey:&keyCmdTextDoubleClick];
    window.times.clear();
    uint64_t start = LPlatformMonotonicMilliseconds();
    ASSERT_TRUE(GuiClickView(edit));  // the button goes up 300 ms after the start at the earliest
    GuiPumpUntil([&] { return window.Count(kClickCommand) == 1; }, 3000);
    ASSERT_EQ(1, window.Count(kClickCommand));
    // Not before the double-click interval has passed after the click.
    EXPECT_GE(window.times.back() - start, 300 + (uint64_t)(LPlatformDoubleClickInterval() * 1000));
    window.commands.clear();
    NSPoint p = GuiScreenCentre(edit);
    char x[16], y[16];
    snprintf(x, sizeof x, "%d", (int)p.x);
    snprintf(y, sizeof y, "%d", (int)p.y);
    const char* argv[] = {"xdotool", "mousemove", x, y, "sleep", "0.2", "click", "--repeat", "2", "--delay", "80", "1", nullptr};
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv)));
    GuiPumpEvents((unsigned)(LPlatformDoubleClickInterval() * 1000) + 500);
    EXPECT_EQ(1, window.Count(kDoubleClickCommand));
    EXPECT_EQ(0, window.Count(kClickCommand));
}

TEST_F(EditStatusPanesTest, RightClickWithACommandSendsIt)
{
    [Edit(kComment) setCommandId:kRightClickCommand forKey:&keyCmdCtrlRightClick];
    ASSERT_TRUE(GuiClickView(Edit(kComment), 3));
    GuiPumpUntil([&] { return window.Count(kRightClickCommand) == 1; }, 2000);
    EXPECT_EQ(1, window.Count(kRightClickCommand));
}

// Without a command, a right press opens the text's own menu: Cut and then Paste chosen in it
// as a user does (press, move onto the item, release).
TEST_F(EditStatusPanesTest, RightClickWithoutACommandOpensTheTextMenu)
{
    ASSERT_EQ("", pasteboardError);
    window.SetText(kComment, "cut and pasted");
    Focus(kComment);
    [Edit(kComment) selectAll:nil];
    NSPoint p = GuiScreenCentre(Edit(kComment));
    auto choose = [&](int item, const char* shot) {
        std::string script = "xdotool mousemove " + std::to_string((int)p.x) + " " + std::to_string((int)p.y) +
                             " sleep 0.3 mousedown 3 sleep 0.8; import -window root png:" + GuiArtifactPath(shot) +
                             "; xdotool mousemove_relative 30 " + std::to_string(10 + 20 * item) + " sleep 0.4 mouseup 3";
        const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
        EXPECT_EQ(0, GuiWaitProcessPumping(GuiSpawn(argv)));
        GuiPumpEvents(300);
    };
    choose(0, "edit-context-menu");  // Cut
    EXPECT_EQ("", Text(kComment));
    choose(2, "edit-context-menu-paste");  // Paste
    EXPECT_EQ("cut and pasted", Text(kComment));
}

// The share of pixels of the view (in the window's image) close to light grey.
double LightGreyShare(NSView* view)
{
    NSRect r = [view bounds];
    [view lockFocus];
    NSBitmapImageRep* rep = [[[NSBitmapImageRep alloc] initWithFocusedViewRect:r] autorelease];
    [view unlockFocus];
    if (rep == nil) return -1;
    long grey = 0, all = 0;
    for (NSInteger y = 0; y < [rep pixelsHigh]; y++)
        for (NSInteger x = 0; x < [rep pixelsWide]; x++) {
            NSColor* c = [[rep colorAtX:x y:y] colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
            all++;
            double red = [c redComponent], green = [c greenComponent], blue = [c blueComponent];
            if (fabs(red - 2.0 / 3) < 0.1 && fabs(green - 2.0 / 3) < 0.1 && fabs(blue - 2.0 / 3) < 0.1) grey++;
        }
    return all ? (double)grey / all : 0;
}

TEST_F(EditStatusPanesTest, PromptShowsOnlyWhileEmpty)
{
    window.EditPromptSet(kComment, "Tell us what you think");
    GuiPumpEvents(200);
    double withPrompt = LightGreyShare(Edit(kComment));
    EXPECT_GT(withPrompt, 0.001);
    EXPECT_TRUE(TakeScreenshot("edit-prompt"));
    window.SetText(kComment, "x");
    GuiPumpEvents(200);
    EXPECT_LT(LightGreyShare(Edit(kComment)), withPrompt / 4);
}

TEST_F(EditStatusPanesTest, LogLinesFromAnotherThreadFillThePaneInTheirColours)
{
    LLogWindowTemplate<LStatusWindow> pane;
    LOG("Before the pane was bound");
    pane.Init(window, kLog);
    EXPECT_TRUE([[Edit(kLog) string] hasSuffix:@"\tBefore the pane was bound\n"]);
    std::atomic<bool> done(false);
    std::thread worker([&] {
        LOG("Connecting to 127.0.0.1");
        LOGFTPCOMMAND("USER anonymous");
        LOGFTPCOMMAND("PASS secret");
        LOGFTPRESPONSE("230 Logged on");
        LOGERROR("Transfer failed");
        for (int i = 0; i < 40; i++)
            LOGF("line %d", i);
        done = true;
    });
    NSTextView* view = Edit(kLog);
    GuiPumpUntil([&] { return done && [[view string] hasSuffix:@"line 39\n"]; }, 5000);
    worker.join();
    GuiPumpEvents(100);
    std::string text = [[view string] UTF8String];
    EXPECT_NE(std::string::npos, text.find("\tCommand: PASS ******\n"));
    EXPECT_EQ(std::string::npos, text.find("secret"));
    struct Line {
        const char* text;
        unsigned char type;
    } lines[] = {{"Connecting", 0}, {"Command: USER", 4}, {"Response:", 5}, {"Transfer failed", 1}, {"line 39", 0}};
    for (const Line& l : lines) {
        NSRange r = [[view string] rangeOfString:[NSString stringWithUTF8String:l.text]];
        ASSERT_NE((NSUInteger)NSNotFound, r.location) << l.text;
        NSColor* c = [[[view textStorage] attribute:NSForegroundColorAttributeName atIndex:r.location effectiveRange:NULL]
            colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
        LGuiColorRef want = LStatusWindow::ColourForType(l.type);
        EXPECT_NEAR(LGuiColorComponent(want.red), [c redComponent], 0.01) << l.text;
        EXPECT_NEAR(LGuiColorComponent(want.green), [c greenComponent], 0.01) << l.text;
        EXPECT_NEAR(LGuiColorComponent(want.blue), [c blueComponent], 0.01) << l.text;
    }
    NSColor* back = [[view backgroundColor] colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    EXPECT_NEAR(82 / 255.0, [back greenComponent], 0.01);
    // Scrolled to the end: the last line is in view.
    NSScrollView* scroll = [view enclosingScrollView];
    NSRect visible = [[scroll contentView] documentVisibleRect];
    EXPECT_GT([view frame].size.height, visible.size.height);
    EXPECT_NEAR(NSMaxY([view frame]), NSMaxY(visible), 2.0);
    EXPECT_TRUE(window.commands.empty());  // an unfocused pane reports nothing
    EXPECT_TRUE(TakeScreenshot("log-pane"));
}

// The colour of the text at the start of the first line that holds text.
LGuiColorRef ColourOfLineWith(NSTextView* view, NSString* text)
{
    LGuiColorRef out;
    NSRange r = [[view string] rangeOfString:text];
    if (r.location == NSNotFound) return out;
    NSColor* c = [[[view textStorage] attribute:NSForegroundColorAttributeName atIndex:r.location effectiveRange:NULL]
        colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    return LGuiRGB((uint8_t)lround([c redComponent] * 255), (uint8_t)lround([c greenComponent] * 255),
                   (uint8_t)lround([c blueComponent] * 255));
}

bool SameColour(const LGuiColorRef& a, const LGuiColorRef& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST_F(EditStatusPanesTest, AnFtpSessionOnAWorkerThreadFillsThePane)
{
    FtpTestServer server;
    FtpTestServer::Options options;
    options.kind = FtpTestServer::Kind::Vsftpd;
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    LLogWindowTemplate<LStatusWindow> pane;
    pane.Init(window, kLog);
    const std::string where = server.Host() + ":" + std::to_string(server.Port());
    std::atomic<int> result(-1);
    std::thread worker([&] {
        LFileTransferProtocol protocol;
        LProcessInterfaceVoid job;
        LProcessSecureFtpConnect record{&protocol, where.c_str(), server.User().c_str(), server.Password().c_str()};
        result = Process(job, record);
    });
    NSTextView* view = Edit(kLog);
    GuiPumpUntil([&] { return result >= 0 && [[view string] rangeOfString:@"Response:  230"].location != NSNotFound; }, 20000);
    worker.join();
    GuiPumpEvents(100);
    ASSERT_EQ(0, result.load());
    std::string text = [[view string] UTF8String];
    EXPECT_EQ(std::string::npos, text.find(server.Password())) << text;
    EXPECT_NE(std::string::npos, text.find("Command: PASS *")) << text;
    EXPECT_TRUE(SameColour(LGuiRGB(150, 150, 255), ColourOfLineWith(view, @"Command: USER")));
    EXPECT_TRUE(SameColour(LGuiRGB(150, 255, 150), ColourOfLineWith(view, @"Response:  230")));
    EXPECT_TRUE(TakeScreenshot("log-pane-ftp-session"));
}

TEST_F(EditStatusPanesTest, StatusBarPartsTextsAndClicks)
{
    LStatusBar bar;
    bar.StatusBarInit(window.contentView);
    int w = 0, h = 0;
    window.GetClientSize(w, h);
    NSView* barView = window.GetControlHandle(LStatusBar::kControlId);
    ASSERT_NE(nil, barView);
    double scale = window.GetBackingScaleFactor();
    EXPECT_EQ((int)(30 * scale), window.GetStatusBarHeightPixels());
    EXPECT_EQ(1, bar.partCount);
    EXPECT_EQ(w, bar.parts[0].width);
    // The bar lies along the bottom, as wide as the client area.
    NSRect frame = [barView convertRect:[barView bounds] toView:nil];
    NSRect content = [window.contentView convertRect:[window.contentView bounds] toView:nil];
    EXPECT_NEAR(NSMinY(content), NSMinY(frame), 1.0);
    EXPECT_NEAR(content.size.width, frame.size.width, 1.0);

    const int edges[] = {100, -1, 400};
    bar.StatusBarSetParts(3, edges);
    EXPECT_EQ(3, bar.partCount);
    EXPECT_EQ(100, bar.parts[0].width);
    EXPECT_EQ(w - 100, bar.parts[1].width);
    EXPECT_EQ(0, bar.parts[2].width);
    bar.StatusBarSetText("Ready", 0);
    bar.StatusBarSetText("2 files, 5.1 MB", 1);
    bar.StatusBarSetText("far", 5);
    EXPECT_EQ(6, bar.partCount);
    EXPECT_STREQ("2 files, 5.1 MB", bar.parts[1].text);
    EXPECT_EQ(w - 100, bar.parts[1].width);
    EXPECT_EQ(2000, bar.parts[4].width);
    bar.StatusBarSetText("ignored", 8);
    EXPECT_EQ(6, bar.partCount);
    bar.StatusBarSetIcon([NSImage imageNamed:@"NSApplicationIcon"], 7);  // above the count: nothing
    EXPECT_EQ(nil, bar.parts[7].icon);

    bar.parts[0].command = kPartCommand;
    GuiPumpEvents(200);
    EXPECT_TRUE(TakeScreenshot("status-bar"));
    // A click on part 0 sends its command; on part 1 (no command) nothing.
    NSRect r = [[barView window] convertRectToScreen:frame];
    double screenH = [[NSScreen mainScreen] frame].size.height;
    int y = (int)(screenH - NSMidY(r));
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartClick((int)(NSMinX(r) + 30 / scale), y)));
    GuiPumpUntil([&] { return window.Count(kPartCommand) == 1; }, 2000);
    EXPECT_EQ(1, window.Count(kPartCommand));
    ASSERT_EQ(0, GuiWaitProcessPumping(GuiStartClick((int)(NSMinX(r) + 200 / scale), y)));
    GuiPumpEvents(300);
    EXPECT_EQ(1, (int)window.commands.size());
}

}  // namespace
