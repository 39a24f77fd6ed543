// Under Xvfb with the test's own gpbs: the clipboard against another X client (xclip).
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LPlatformApplication.h"
#include "LPlatformPasteboard.h"
#include "cocoa/LCocoaFrameworkStandIns.h"
#import "cocoa/LCocoaPasteBoard.h"
#include "gui/LClipboard.h"
#include "gui/LMainWindow.h"
#include "support/GuiEventPump.h"
#include "support/GuiPasteboardServer.h"
#include "support/GuiTestSupport.h"

namespace {

GuiPasteboardServer* gServer = nullptr;

class PasteboardXTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gServer = new GuiPasteboardServer;
        std::string error;
        serverError = gServer->Start(&error) ? "" : error;
        @autoreleasepool {
            [LPlatformApplication sharedApplication];
            [NSApp finishLaunching];
        }
        char t[] = "/tmp/pbtestXXXXXX";
        folder = mkdtemp(t);
    }
    static void TearDownTestSuite()
    {
        delete gServer;
        gServer = nullptr;
        std::string rm = "rm -rf -- \"$1\"";
        const char* args[] = {folder.c_str(), nullptr};
        GuiRunShell(rm.c_str(), args);
    }
    void SetUp() override
    {
        ASSERT_EQ("", serverError);
        pool = [[NSAutoreleasePool alloc] init];
    }
    void TearDown() override { [pool drain]; }

    // What xclip reads from CLIPBOARD as target type.
    static std::string XclipOut(const char* type)
    {
        std::string out = folder + "/xclip.out";
        unlink(out.c_str());
        const char* args[] = {type, out.c_str(), nullptr};
        int rc = GuiRunShell("exec xclip -selection clipboard -t \"$1\" -o > \"$2\"", args);
        return rc == 0 ? GuiReadFile(out) : "<xclip failed>";
    }
    // xclip takes CLIPBOARD with data as target type (it keeps serving it until another client
    // takes the selection or the display ends).
    static bool XclipIn(const char* type, const std::string& data)
    {
        std::string in = folder + "/xclip.in";
        FILE* f = fopen(in.c_str(), "wb");
        fwrite(data.data(), 1, data.size(), f);
        fclose(f);
        const char* args[] = {type, in.c_str(), nullptr};
        return GuiRunShell("exec xclip -selection clipboard -t \"$1\" -i < \"$2\"", args) == 0;
    }

    static std::string serverError;
    static std::string folder;
    NSAutoreleasePool* pool = nil;
};
std::string PasteboardXTest::serverError;
std::string PasteboardXTest::folder;

// The paths the clipboard gives back.
std::vector<std::string> PastedPaths()
{
    LStringListTemplate<char> paths;
    LClipboardPasteFilePaths(paths);
    std::vector<std::string> v;
    for (size_t i = 0; i < paths.GetCount(); ++i)
        v.push_back(paths[i]);
    return v;
}

TEST_F(PasteboardXTest, FilePathsGoThroughTheServerAsSeparateItems)
{
    LStringListTemplate<char> paths;
    paths.Add("/tmp/one two");
    paths.Add("/tmp/\xc3\xbc"
              "ber");
    paths.Add("/tmp/50%#");
    LClipboardCopyFilePaths(paths);
    EXPECT_TRUE(LClipboardHasFilePaths());
    LMacPasteBoard* pb = LClipboardGetOrCreatePasteboard();
    ASSERT_NE(nullptr, pb);
    EXPECT_EQ(3u, pb->itemCount);
    EXPECT_EQ((std::vector<std::string>{"/tmp/one two", "/tmp/\xc3\xbc"
                                                        "ber",
                                        "/tmp/50%#"}),
              PastedPaths());
    // A second copy replaces the first.
    LStringListTemplate<char> one;
    one.Add("/srv/x");
    LClipboardCopyFilePaths(one);
    EXPECT_EQ((std::vector<std::string>{"/srv/x"}), PastedPaths());
}

TEST_F(PasteboardXTest, FilePathsReachOtherClientsAsAUriListAndComeBackFromOne)
{
    LStringListTemplate<char> paths;
    paths.Add("/tmp/one two");
    paths.Add("/tmp/\xc3\xbc"
              "ber");
    paths.Add("/tmp/50%#");
    LClipboardCopyFilePaths(paths);
    EXPECT_EQ("file:///tmp/one%20two\r\nfile:///tmp/%C3%BCber\r\nfile:///tmp/50%25%23\r\n", XclipOut("text/uri-list"));
    std::string targets = XclipOut("TARGETS");
    EXPECT_NE(std::string::npos, targets.find("text/uri-list")) << targets;
    EXPECT_EQ(3u, PastedPaths().size());  // still ours

    ASSERT_TRUE(XclipIn("text/uri-list", "# a comment\r\nfile:///srv/a%20b\r\nfile://localhost/srv/%C3%A9\r\n"));
    std::vector<std::string> pasted;
    GuiPumpUntil([&] { return (pasted = PastedPaths()).size() == 2; }, 5000);
    EXPECT_EQ((std::vector<std::string>{"/srv/a b", "/srv/\xc3\xa9"}), pasted);
}

TEST_F(PasteboardXTest, Utf8TextBothWaysAndAnotherOwnerEndsTheFilePaths)
{
    LStringListTemplate<char> paths;
    paths.Add("/tmp/p");
    LClipboardCopyFilePaths(paths);
    ASSERT_TRUE(LClipboardHasFilePaths());
    ASSERT_TRUE(XclipIn("UTF8_STRING", "gr\xc3\xbc\xc3\x9f dich"));
    std::string text;
    LClipboard clipboard;
    ASSERT_TRUE(GuiPumpUntil([&] { return clipboard.PasteText(text) && !text.empty(); }, 5000));
    EXPECT_EQ("gr\xc3\xbc\xc3\x9f dich", text);
    EXPECT_FALSE(LClipboardHasFilePaths());

    LClipboard out;
    out.StartCopyOperation();
    LMacPasteBoard* pb = LClipboardGetOrCreatePasteboard();
    const char kText[] = "\xc3\xa9t\xc3\xa9 line";
    ASSERT_EQ(sizeof kText - 1, pb->CopyAppleFormat(LPasteboardTypeUTF8Text, kText, sizeof kText - 1));
    GuiPumpEvents(100);
    EXPECT_EQ(kText, XclipOut("UTF8_STRING"));
}

// Each copy of files makes the server take CLIPBOARD and this process take it over. A copy that
// reached the server while it was still answering the last takeover left it waiting on itself
// for data it held (20 s), and every pasteboard call of every client timed out meanwhile.
TEST_F(PasteboardXTest, TheServerStillAnswersAfterCopiesOfFilesInARow)
{
    for (int i = 0; i < 8; ++i) {
        LStringListTemplate<char> paths;
        paths.Add("/tmp/a");
        paths.Add("/tmp/b");
        paths.Add("/tmp/c");
        LClipboardCopyFilePaths(paths);
    }
    // Asked through the server, as another toolkit client asks: it fetches the text from the X
    // owner, this process's serving thread.
    struct timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    NSString* text = [[NSPasteboard generalPasteboard] stringForType:NSStringPboardType];
    clock_gettime(CLOCK_MONOTONIC, &t1);
    long ms = (t1.tv_sec - t0.tv_sec) * 1000 + (t1.tv_nsec - t0.tv_nsec) / 1000000;
    EXPECT_LT(ms, 2000);
    EXPECT_STREQ("file:///tmp/a\r\nfile:///tmp/b\r\nfile:///tmp/c\r\n", text ? [text UTF8String] : "<nil>");
    EXPECT_EQ((std::vector<std::string>{"/tmp/a", "/tmp/b", "/tmp/c"}), PastedPaths());
}

class CountingMainWindow : public LMainWindow {
public:
    int changes = 0;
    void EvClipboardChanged() override { changes++; }
    void CmSettings() override {}
};

TEST_F(PasteboardXTest, PasteBoardWatcherSeesAnotherClientsCopyOnAClickAndNothingAfterItWent)
{
    NSWindow* window = [[NSWindow alloc] initWithContentRect:NSMakeRect(200, 200, 300, 200)
                                                   styleMask:NSTitledWindowMask
                                                     backing:NSBackingStoreBuffered
                                                       defer:NO];
    [window setReleasedWhenClosed:NO];
    [window makeKeyAndOrderFront:nil];
    GuiPumpEvents(300);
    CountingMainWindow main;
    LCocoaPasteBoard* watcher = [[LCocoaPasteBoard alloc] initWithMainWindow:&main];
    [watcher scheduleEventMonitorHandle];
    [watcher scheduleEventMonitorHandle];  // once only
    ASSERT_TRUE(XclipIn("UTF8_STRING", "first"));
    // The server learns of the new owner on its own time: click once it has.
    NSInteger seen = watcher->iLastChangeCount;
    ASSERT_TRUE(GuiPumpUntil([&] { return [watcher currentChangeCount] != seen; }, 5000));
    ASSERT_TRUE(GuiClickView([window contentView]));
    GuiPumpUntil([&] { return main.changes > 0; }, 3000);
    EXPECT_EQ(1, main.changes);
    ASSERT_TRUE(GuiClickView([window contentView]));  // no change since
    GuiPumpEvents(200);
    EXPECT_EQ(1, main.changes);

    [watcher release];
    // A change the watcher would have reported (one X client replacing another as owner does not
    // move the server's count; a copy of this process does).
    long before = LPlatformGeneralPasteboard()->ChangeCount();
    LClipboard clipboard;
    clipboard.StartCopyOperation();
    ASSERT_EQ(6u, LClipboardGetOrCreatePasteboard()->CopyAppleFormat(LPasteboardTypeUTF8Text, "second", 6));
    ASSERT_NE(before, LPlatformGeneralPasteboard()->ChangeCount());
    ASSERT_TRUE(GuiClickView([window contentView]));
    GuiPumpEvents(200);
    EXPECT_EQ(1, main.changes);
    EXPECT_EQ("second", XclipOut("UTF8_STRING"));  // the clipboard is still served
    [window orderOut:nil];
    [window release];
}

}  // namespace
