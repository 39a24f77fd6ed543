// Under Xvfb, as a user: the folder browser over vsftpd and proftpd, driven by keys and clicks
// (xdotool): Escape ends a new folder's edit and not the browser, Ctrl+N and a typed name create
// a folder, F2 renames it, Ctrl+BackSpace deletes it
// after the confirmation, Return opens a folder and Ctrl+U goes up, and a click on a folder and
// on "Select" returns its path. A screenshot of the window is kept as an artifact.
#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string.h>

#include <memory>

#import "cocoa/LCocoaListViewImpl.h"
#include "gui/LCommandCodes.h"
#include "support/BrowserTest.h"
#include "support/GuiTestSupport.h"

namespace {

class BrowserUserTest : public BrowserTest, public ::testing::WithParamInterface<FtpTestServer::Kind> {};

NSWindow* BrowserWindow() { return LFtpExplorer::pOpen ? LFtpExplorer::pOpen->cocoaWindow : nil; }

// The X screen point of a row's name cell.
NSPoint RowPoint(LFtpExplorer& e, int line)
{
    LCocoaListViewImpl* list = e.ListViewImpl(kLFtpExplorerList);
    NSRect r = [list frameOfCellAtColumn:0 row:line];
    NSRect s = [[list window] convertRectToScreen:[list convertRect:r toView:nil]];
    return NSMakePoint(NSMinX(s) + 30, [[NSScreen mainScreen] frame].size.height - NSMidY(s));
}

TEST_P(BrowserUserTest, KeysCreateRenameAndDeleteAFolderAndSelectReturnsOne)
{
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    MakeFolder("upload/pick");
    char path[260] = "/upload";
    std::string title;
    auto ready = [] { return LFtpExplorer::pOpen && BrowserTest::Ready(*LFtpExplorer::pOpen); };
    auto listed = [ready](const char* name, bool present) {
        return [ready, name, present] {
            return ready() && (BrowserTest::Find(*LFtpExplorer::pOpen, name) >= 0) == present;
        };
    };
    auto clickRow = [this](const char* name) {
        auto pid = std::make_shared<pid_t>(-1);
        script.Add([name, pid] {
            LFtpExplorer* e = LFtpExplorer::pOpen;
            if (!e) return false;
            if (*pid < 0) {
                int line = BrowserTest::Find(*e, name);
                if (line < 0) return false;
                NSPoint p = RowPoint(*e, line);
                *pid = GuiStartClick((int)p.x, (int)p.y);
                return false;
            }
            int status = 0;
            return GuiPollProcess(*pid, status);
        });
        script.Add([name] {
            LFtpExplorer* e = LFtpExplorer::pOpen;
            int line = e ? BrowserTest::Find(*e, name) : -1;
            return line >= 0 && e->LVGetSelCount(kLFtpExplorerList) == 1 && e->LVGetFirstSel(kLFtpExplorerList) == line;
        });
    };
    script.steps.clear();
    script.at = 0;
    script.Add(ready);
    script.WaitKey(BrowserWindow);
    script.Add([&] {
        title = [[BrowserWindow() title] UTF8String];
        return true;
    });
    // Escape in the new row's edit ends the edit, not the browser.
    script.Key("ctrl+n");
    script.Add([] { return LFtpExplorer::pOpen && LFtpExplorer::pOpen->editing; });
    script.Key("Escape");
    script.Add([ready] {
        return ready() && !LFtpExplorer::pOpen->editing && LFtpExplorer::pOpen->LVGetCount(kLFtpExplorerList) == 1;
    });
    script.Key("ctrl+n");
    script.Add([] { return LFtpExplorer::pOpen && LFtpExplorer::pOpen->editing; });
    script.Type("fresh");
    script.Key("Return");
    script.Add(listed("fresh", true));
    clickRow("fresh");
    script.Key("F2");
    script.Add([] { return LFtpExplorer::pOpen && LFtpExplorer::pOpen->editing; });
    script.Type("renamed");
    script.Key("Return");
    script.Add(listed("renamed", true));
    script.Add([] { return TakeScreenshot("ftp-explorer"); });
    clickRow("renamed");
    script.Key("ctrl+BackSpace");  // Command+Delete: the key that deletes backwards
    script.Add(listed("renamed", false));
    // Return opens the selected folder, Ctrl+U goes back up.
    clickRow("pick");
    script.Key("Return");
    script.Add([ready] { return ready() && !strcmp(LFtpExplorer::pOpen->path, "/upload/pick"); });
    script.Key("ctrl+u");
    script.Add([ready] { return ready() && !strcmp(LFtpExplorer::pOpen->path, "/upload"); });
    clickRow("pick");
    script.Click([] { return LFtpExplorer::pOpen ? LFtpExplorer::pOpen->GetControlHandle(kCmdOk) : nil; });
    script.Start(90000);
    bool ok = LFtpBrowseDirectory(nil, address.c_str(), server.User().c_str(), server.Password().c_str(), path, false,
                                  false);
    EXPECT_EQ("", script.failure);
    EXPECT_TRUE(ok);
    EXPECT_STREQ("/upload/pick", path);
    EXPECT_EQ("FTP Explorer - " + address, title);
    EXPECT_TRUE(log.Has("Command: MKD fresh"));
    EXPECT_TRUE(log.Has("Command: RNFR fresh"));
    EXPECT_TRUE(log.Has("Command: RNTO renamed"));
    struct stat st;
    EXPECT_NE(0, lstat(Root("upload/renamed").c_str(), &st));
    EXPECT_NE(0, lstat(Root("upload/fresh").c_str(), &st));
    ASSERT_EQ(1u, answerer.log.size());
    EXPECT_EQ("FTP Explorer - Confirm Delete", answerer.log[0].caption);
}

INSTANTIATE_TEST_SUITE_P(Servers, BrowserUserTest,
                         ::testing::Values(FtpTestServer::Kind::Vsftpd, FtpTestServer::Kind::Proftpd),
                         [](const ::testing::TestParamInfo<FtpTestServer::Kind>& info) {
                             return std::string(FtpTestServer::KindName(info.param));
                         });

}  // namespace
