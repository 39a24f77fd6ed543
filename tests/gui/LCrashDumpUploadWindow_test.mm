// Under Xvfb: the crash report goes up in the "Uploading Crash Dump File" progress window.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#import "LPlatformMainQueue.h"
#include "gui/support/GuiTestWindow.h"
#include "services/LBugReport.h"
#include "services/LServicesEndpoints.h"
#include "support/GuiEventPump.h"
#include "support/GuiTestSupport.h"
#include "support/HttpTestServer.h"

// Looks at the windows on screen while the upload runs in its modal session.
@interface CrashUploadWatcher : NSObject {
@public
    std::string title, status;
    int looks;
    bool screenshot;
}
- (void)look:(NSTimer*)timer;
@end

@implementation CrashUploadWatcher
- (void)look:(NSTimer*)timer
{
    (void)timer;
    for (NSWindow* w in [NSApp windows]) {
        if (![w isVisible] || ![[w title] isEqualToString:@"Uploading Crash Dump File"]) continue;
        title = [[w title] UTF8String];
        for (NSView* v in [[w contentView] subviews])
            if ([v isKindOfClass:[NSTextField class]] && [[(NSTextField*)v stringValue] length] > 0)
                status = [[(NSTextField*)v stringValue] UTF8String];
        if (++looks == 5) screenshot = TakeScreenshot("crash-dump-upload");  // drawn by then
    }
}
@end

namespace {

class CrashDumpUploadWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        memcpy(savedUpload, LServicesEndpoints::szCrashUploadURL, 260);
        char dir[] = "/tmp/crashupload.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(dir));
        folder = dir;
        report = folder + "/RavelinFTP_2026-12-19-050000.crash";
    }
    void TearDown() override
    {
        memcpy(LServicesEndpoints::szCrashUploadURL, savedUpload, 260);
        unlink(report.c_str());
        rmdir(folder.c_str());
    }
    char savedUpload[260];
    std::string folder, report;
};

TEST_F(CrashDumpUploadWindowTest, TheWindowShowsWhileTheReportGoesUpAndTheReportGoesAfterA2xx)
{
    HttpTestServer* server = HttpTestServer::Shared();
    ASSERT_NE(nullptr, server);
    FILE* f = fopen(report.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fputs("Process: RavelinFTP [1]\n", f);
    fclose(f);
    // The server answers 200 after 1.5 s: the window is up meanwhile.
    snprintf(LServicesEndpoints::szCrashUploadURL, 260, "%s", server->Https("/slow/1500").c_str());
    CrashUploadWatcher* watcher = [[CrashUploadWatcher alloc] init];
    NSTimer* timer = [NSTimer timerWithTimeInterval:0.1 target:watcher selector:@selector(look:) userInfo:nil repeats:YES];
    for (NSString* mode in LPlatformRunLoopModes())
        [[NSRunLoop currentRunLoop] addTimer:timer forMode:mode];
    EXPECT_TRUE(LDebugUploadCrashReportInProgressWindow(report.c_str(), "Mac_RavelinFTP_x.crash", nil));
    [timer invalidate];
    EXPECT_EQ("Uploading Crash Dump File", watcher->title);
    EXPECT_EQ("Uploading crash dump file", watcher->status);
    EXPECT_TRUE(watcher->screenshot);
    EXPECT_NE(0, access(report.c_str(), F_OK)) << "uploaded: the report is deleted";
    GuiPumpEvents(100);
    for (NSWindow* w in [NSApp windows])
        EXPECT_FALSE([w isVisible] && [[w title] isEqualToString:@"Uploading Crash Dump File"]) << "closed after";

    // A server error keeps the report.
    f = fopen(report.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fclose(f);
    snprintf(LServicesEndpoints::szCrashUploadURL, 260, "%s", server->Https("/status/500").c_str());
    EXPECT_FALSE(LDebugUploadCrashReportInProgressWindow(report.c_str(), "Mac_RavelinFTP_x.crash", nil));
    EXPECT_EQ(0, access(report.c_str(), F_OK));
    [watcher release];
}

}  // namespace
