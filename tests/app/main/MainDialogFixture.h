// The main window's test fixture under Xvfb: a private store and home with a Documents folder, the
// command driver (the window opened as start-up makes it, the new-site sheet of a first start
// cancelled; its controls, rows and log by id), and helpers that select rows, choose menu-bar items
// and answer modal windows.
#pragma once

#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <libgen.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#import "cocoa/LCocoaToolbarImpl.h"
#import "cocoa/LCocoaToolbarItemImpl.h"
#include "LFTPAccountSettings.h"
#include "FolderBookmarks.h"
#include "LFtpSiteList.h"
#include "DlgGendlgBOOKMARKADDER.h"
#include "DlgGendlgSITEMANAGER.h"
#include "DlgGendlgSITEPROP.h"
#include "SitePropertiesDlg.h"
#include "LFtpTransferSession.h"
#include "LQuickConnectDlg.h"
#include "LRemoteClipboard.h"
#include "DlgGendlgQUICKCONNECT.h"
#include "MainDialog.h"
#include "app/support/AppStoreTest.h"
#include "foundation/LSettings.h"
#include "gui/LClipboard.h"
#include "gui/LMainMenu.h"
#include "gui/LModalAnswerer.h"
#include "gui/support/GuiTestFocus.h"
#include "gui/support/GuiTestWindow.h"
#include "support/FtpTestServer.h"
#include "support/GuiEventPump.h"
#include "app/remote/support/RemotePaneTest.h"
#import "app/main/support/MainDialogDriver.h"

namespace {

int gTerminations = 0;
void CountTermination() { gTerminations++; }

inline std::string ReadAll(const std::string& path)
{
    std::string out;
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return "<missing>";
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        out.append(buf, (size_t)n);
    close(fd);
    return out;
}

void WriteSized(const std::string& path, size_t size)
{
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    std::string data(size, 'x');
    ASSERT_EQ((ssize_t)size, write(fd, data.data(), size));
    close(fd);
}

using Frame = MainDialogFrame;

class MainDialogTest : public AppStoreTest {
protected:
    static void SetUpTestSuite() { GuiTestStartApplication(); }
    void SetUp() override
    {
        AppStoreTest::SetUp();
        pool = [[NSAutoreleasePool alloc] init];
        LMainWindow::pfnTerminate = CountTermination;
        documents = home + "/Documents";
        mkdir(documents.c_str(), 0700);
        mkdir((documents + "/Archive").c_str(), 0700);
        WriteSized(documents + "/notes.txt", 10 * 1024);
        WriteSized(documents + "/photo.jpg", 100 * 1024);
        WriteSized(documents + "/.hidden", 1);
    }
    void TearDown() override
    {
        Close();
        [pool drain];
        AppStoreTest::TearDown();
    }
    void Open()
    {
        std::string why;
        ASSERT_TRUE(driver.Open(&why)) << why;
    }
    void Close() { driver.Close(); }
    std::string Log() { return driver.Log(); }
    int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            n++;
        return n;
    }
    Frame FrameOf(int id) { return driver.Frame(id); }
    std::vector<std::string> LocalNames() { return driver.LocalRows(); }
    // A stored site of server under label (the connect menu's first site when it is the only one).
    void SaveSite(const char* label, const FtpTestServer& server)
    {
        LFTPAccountSettings site(label, server.User().c_str());
        snprintf(site.label, sizeof site.label, "%s", label);
        snprintf(site.server, sizeof site.server, "%s:%u", server.Host().c_str(), server.Port());
        snprintf(site.userName, sizeof site.userName, "%s", server.User().c_str());
        snprintf(site.password, sizeof site.password, "%s", server.Password().c_str());
        site.rememberPassword = true;
        ASSERT_TRUE(site.Save());
    }
    void StartPyftpdlib(FtpTestServer& server)
    {
        FtpTestServer::Options options;
        options.kind = FtpTestServer::Kind::Pyftpdlib;
        std::string error;
        ASSERT_TRUE(server.Start(options, &error)) << error;
    }
    // A step that fills "Quick Connect" with server's address and log-on, then presses OK.
    void AnswerQuickConnect(const FtpTestServer& server)
    {
        driver.AnswerDialog("Quick Connect", {{kIdQuickServer, server.Host()},
                                              {kIdQuickPort, std::to_string(server.Port())},
                                              {kIdQuickUser, server.User()},
                                              {kIdQuickPassword, server.Password()}});
    }
    // The window opened with server as its stored site "Files", and connected to it.
    void OpenConnectedTo(const FtpTestServer& server)
    {
        SaveSite("Files", server);
        Open();
        window->Command(kCmdConnectSiteFirst + 1, 0);
        ASSERT_TRUE(window->remote.IsConnected()) << Log();
    }
    int RemoteLine(const std::string& name) { return driver.RemoteRow(name); }
    int LocalLine(const std::string& name) { return driver.LocalRow(name); }
    void SelectRemote(const std::string& name)
    {
        int line = RemoteLine(name);
        ASSERT_GE(line, 0) << name;
        window->LVSetCurSel(kIdRemoteList, line);
        window->EnableControls();
    }
    void SelectLocal(const std::string& name)
    {
        int line = LocalLine(name);
        ASSERT_GE(line, 0) << name;
        window->local.LVSetCurSel(kIdLocalList, line);
        window->local.bHasSelection = true;
        window->EnableControls();
    }
    // The menu bar's item of command id under the top menu titled menuTitle, chosen.
    bool ChooseMenuItem(NSString* menuTitle, int id)
    {
        for (NSMenuItem* item in [[NSApp mainMenu] itemArray])
            if ([[item title] isEqualToString:menuTitle]) {
                NSInteger at = [[item submenu] indexOfItemWithTag:id];
                if (at < 0) return false;
                [[item submenu] performActionForItemAtIndex:at];
                return true;
            }
        return false;
    }
    // The menu bar's item of command id, wherever it is, chosen.
    static bool ChooseMenuTag(NSMenu* menu, int id)
    {
        for (NSMenuItem* item in [menu itemArray]) {
            if ([item tag] == id && ![item hasSubmenu]) {
                [menu performActionForItemAtIndex:[menu indexOfItem:item]];
                return true;
            }
            if ([item hasSubmenu] && ChooseMenuTag([item submenu], id)) return true;
        }
        return false;
    }
    // A step that closes the modal window titled title with its Cancel button (counted in closed).
    void CancelWindowTitled(const char* title, int& closed)
    {
        script.Add([title, &closed] {
            LWindow* d = MainDialogDriver::DialogTitled(title);
            NSView* cancel = d ? d->GetControlHandle(kCmdCancel) : nil;
            if (!cancel) return false;
            closed++;
            [(NSButton*)cancel performClick:nil];
            return true;
        });
    }
    std::vector<std::string> Bookmarks(bool local)
    {
        std::vector<std::string> out;
        LUserSettingsRecord record;
        if (LBookmarksCurrentRecord(record, local) == LBOOKMARK_SITE_OK) LBookmarksRead(record, out);
        return out;
    }
    // New Bookmark (309 local, 207 remote) with path typed into "Add Bookmark" and OK.
    void AddBookmark(int command, const std::string& path)
    {
        script.Add([path] {
            LWindow* d = MainDialogDriver::DialogTitled("Add Bookmark");
            if (!d) return false;
            d->SetText(kIdBookmarkAddPath, path.c_str());
            d->PostCommand(kCmdOk);
            return true;
        });
        script.Start(20000);
        window->Command(command, 0);
        GuiPumpUntil([&] { return script.Done(); }, 20000);
        EXPECT_TRUE(script.Done()) << script.failure;
    }
    bool MenuEnabled(int id) { return driver.MenuEnabled(id); }
    bool ToolBarEnabled(int id) { return driver.ToolBarEnabled(id); }
    bool PaneButtonEnabled(int id) { return driver.Enabled(id); }
    std::string BoxItems(int id) { return driver.BoxItems(id); }
    bool WaitKeyFocus()
    {
        if (GuiPumpUntil([&] { return [window->cocoaWindow isKeyWindow] && GuiWindowHasInputFocus(window->cocoaWindow); },
                         2000))
            return true;
        GuiActivateWindow(window->cocoaWindow);
        return GuiWaitKeyFocus(window->cocoaWindow, 5000);
    }
    bool Key(const char* key)
    {
        const char* argv[] = {"xdotool", "key", "--clearmodifiers", key, nullptr};
        bool ok = GuiWaitProcessPumping(GuiSpawn(argv)) == 0;
        GuiPumpEvents(400);
        return ok;
    }

    NSAutoreleasePool* pool = nil;
    std::string documents;
    MainDialogDriver driver;
    std::unique_ptr<MainDialog>& window = driver.window;
    UiScript& script = driver.script;  // steps for the modal dialogs, run from the run loop
    int& wizardsShown = driver.wizardsShown;
    std::function<void()>& beforeInit = driver.beforeInit;
};

}  // namespace
